/*
 * Gives a test its own installation, in a temporary folder or in a schema of a PostgreSQL server,
 * and points the shared dm and ProgramFolder at it. The environment decides which store is used;
 * the constructor prepares it, opens dm when asked, and the destructor takes dm away again. Tests
 * write their SQL in SQLite's form, and exec passes it through portable, which rewrites it for the
 * server. A setup step that fails ends the whole program through qFatal, since no test could run
 * on a half-made store.
 */
#include "tests/common/TestFolder.h"

#include "core/planning/Demo.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/util/Error.h"
#include "core/util/IniFile.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QtTest>

namespace {

// One database of the test cluster per test program, one schema in it per folder: folders alive
// at once and the programs ctest runs side by side never meet.
QString serverDatabase()
{
    // Filled at the first call, so later folders of this process share the database and add just a
    // schema.
    static QString name;
    if (!name.isEmpty())
        return name;
    const QString base = TestFolder::testServer();
    name = QStringLiteral("ligovka_%1").arg(QCoreApplication::applicationPid());
    Connection c;
    c.connectServer(base);
    // Process ids come round again, so a database left under the same name has to go first.
    c.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    // PostgreSQL accepts an encoding that differs from the template's when the template is
    // template0.
    c.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name));
    return name;
}

// The index of the parenthesis that closes the one at `open`.
qsizetype closing(const QString& s, qsizetype open)
{
    // Nested pairs raise and lower the depth: in A(b(c)) with open = 1 the result is 6, not 5. The
    // result is -1 when the parenthesis is not closed.
    int depth = 0;
    for (qsizetype i = open; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('('))
            ++depth;
        else if (s[i] == QLatin1Char(')') && --depth == 0)
            return i;
    }
    return -1;
}

// The arguments of a call, split at the commas outside parentheses and quotes.
QStringList arguments(const QString& inner)
{
    // Starts with one empty argument, so last() is valid from the first character. The text
    // NAZOV,', ' gives NAZOV and ', ' because the quoted comma does not split; a doubled quote
    // toggles twice and changes nothing.
    QStringList out{QString()};
    int depth = 0;
    bool quoted = false;
    for (QChar ch : inner) {
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && ch == QLatin1Char('('))
            ++depth;
        if (!quoted && ch == QLatin1Char(')'))
            --depth;
        if (!quoted && depth == 0 && ch == QLatin1Char(','))
            out.append(QString());
        else
            out.last().append(ch);
    }
    return out;
}

// A folder as `ligovka-admin create` leaves it, made once per test program for each kind and
// copied for every test folder: making one spends most of its time deriving the key from the
// password and filling the demo season, the same for every copy.
QString preparedInstallation(bool demo)
{
    static QTemporaryDir prepared[2];
    QTemporaryDir& dir = prepared[demo ? 1 : 0];
    if (!dir.isValid())
        qFatal("cannot create a temporary folder");
    // The install file serves as the mark that this kind has been made; the static folders last
    // until the program ends.
    if (!QFileInfo::exists(dir.filePath(kInstallFile)))
        createInstallation(dir.path(), TestFolder::password(), demo);
    return dir.path();
}

} // namespace

QString TestFolder::portable(const QString& sql)
{
    // SQLite takes the text as it is, and so does a call made while no dm exists.
    if (!dm || !dm->ADOConnection1.isServer())
        return sql;
    QString s = sql;
    for (const QString& fn : {QStringLiteral("GROUP_CONCAT("), QStringLiteral("IFNULL(")}) {
        qsizetype at;
        // Searching from the start again after each replacement also catches a call nested in an
        // argument. It ends because neither new name contains the old one.
        while ((at = s.indexOf(fn, 0, Qt::CaseInsensitive)) >= 0) {
            const qsizetype open = at + fn.size() - 1;
            const qsizetype close = closing(s, open);
            const QStringList args = arguments(s.mid(open + 1, close - open - 1));
            // The cast to text is there because STRING_AGG does not take numbers. GROUP_CONCAT(ID)
            // becomes STRING_AGG((ID)::text, ','), with SQLite's default comma, and
            // IFNULL(DATUM,'-') becomes COALESCE((DATUM)::text, '-').
            const QString first = QStringLiteral("(%1)::text").arg(args.value(0));
            const QString call = fn.startsWith(QLatin1String("GROUP"))
                                     ? QStringLiteral("STRING_AGG(%1, %2)")
                                           .arg(first, args.size() > 1 ? args.at(1) : QStringLiteral("','"))
                                     : QStringLiteral("COALESCE(%1, %2)").arg(first, args.value(1));
            s.replace(at, close - at + 1, call);
        }
    }
    qsizetype at = 0;
    int n = 0;
    while ((at = s.indexOf(QLatin1String("FROM ("), at, Qt::CaseInsensitive)) >= 0) {
        // The opening parenthesis is 5 characters into the match. FROM (SELECT 1) becomes FROM
        // (SELECT 1) AS sub1, as PostgreSQL may insist on a name for a subquery here.
        const qsizetype close = closing(s, at + 5);
        s.insert(close + 1, QStringLiteral(" AS sub%1").arg(++n));
        at = close;
    }
    // ctid is the row's physical place: it tells rows apart, but an update of the row changes it.
    s.replace(QRegularExpression(QStringLiteral("\\browid\\b"), QRegularExpression::CaseInsensitiveOption),
              QStringLiteral("ctid"));
    // The underscore counts as a word character, so a pg_typeof( already in the text is not
    // matched again.
    s.replace(QRegularExpression(QStringLiteral("\\btypeof\\(")), QStringLiteral("pg_typeof("));
    return s;
}

bool TestFolder::onServer()
{
    return qEnvironmentVariable("LIGOVKA_TEST_STORE") == QLatin1String("server");
}

QString TestFolder::testServer()
{
    const QString server = qEnvironmentVariable("LIGOVKA_TEST_SERVER");
    if (server.isEmpty())
        qFatal("LIGOVKA_TEST_SERVER is not set: run the tests through scripts/with-server.sh");
    return server;
}

QString TestFolder::newServerSchema()
{
    static int made = 0;
    // The counter is enough for a unique name, because the database belongs to this process alone.
    const QString schema = QStringLiteral("t%1").arg(++made);
    const QString db = serverDatabase();
    const QString withDb = testServer() + QStringLiteral(" dbname=%1").arg(db);
    Connection c;
    c.connectServer(withDb);
    c.execute(QStringLiteral("CREATE SCHEMA %1").arg(schema));
    // The search path travels in the connection text, so whoever connects with it finds
    // unqualified table names in this schema.
    return withDb + QStringLiteral(" options='-csearch_path=%1'").arg(schema);
}

void TestFolder::install(const QString& folder, bool demo)
{
    const QDir from(preparedInstallation(demo));
    for (const QString& name : {kDatabaseFile, kInstallFile}) {
        // QFile::copy does not overwrite, so the folder must not hold either file yet.
        if (!QFile::copy(from.filePath(name), QDir(folder).filePath(name)))
            qFatal("cannot copy the prepared installation into %s", qPrintable(folder));
    }
}

TestFolder::TestFolder(bool demo, bool openDm) : m_ownsDm(openDm)
{
    if (!m_dir.isValid())
        qFatal("cannot create a temporary folder");
    if (onServer()) {
        m_server = newServerSchema();
        try {
            Connection c;
            c.connectServer(m_server);
            initServerDatabase(c, demo);
        } catch (const AppError& e) {
            qFatal("the test schema on the server cannot be made: %s", e.what());
        }
        // On a server the folder gets no database file, just settings that name the server and
        // schema to connect to.
        IniFile ini = IniFile::fromText(QByteArray());
        ini.writeString(QStringLiteral("Databaza"), QStringLiteral("Server"), m_server);
        ini.writeString(QStringLiteral("Web"), QStringLiteral("Autor"), kDefaultAuthorUrl);
        QFile f(m_dir.filePath(kInstallFile));
        if (!f.open(QIODevice::WriteOnly) || f.write(ini.text()) < 0)
            qFatal("cannot write the test settings");
    } else {
        install(m_dir.path(), demo);
    }
    if (openDm) {
        // There is one dm for the whole program, so a folder that opens its own replaces the one
        // before.
        delete dm;
        dm = new Tdm;
        // thrownMessage turns an AppError into its text; an empty text means the database opened.
        if (const QString why = thrownMessage([this] { openInstallation(dm->ADOConnection1, m_dir.path()); });
            !why.isEmpty())
            qFatal("the test database does not open: %s", qPrintable(why));
        ProgramFolder = QDir(m_dir.path()).absolutePath() + QLatin1Char('/');
    }
}

TestFolder::~TestFolder()
{
    // Runs before the members are destroyed, so the database is closed by the time the temporary
    // folder is removed. The null pointer lets later checks of dm see that it is gone.
    if (m_ownsDm) {
        delete dm;
        dm = nullptr;
    }
}

void TestFolder::exec(const QString& sql, const QVariantList& params)
{
    dm->ADOConnection1.execute(portable(sql), params);
}

void TestFolder::addRefusal(const QString& name, const QString& event, const QString& table,
                            const QString& condition)
{
    // The condition may name columns of NEW or OLD; without one each affected row is refused. Both
    // triggers work by row, so a statement that touches no row still succeeds.
    const QString when = condition.isEmpty() ? QStringLiteral("TRUE") : condition;
    if (dm->ADOConnection1.isServer()) {
        // A row the condition lets through must be returned: NEW is null in a DELETE trigger, and
        // returning null would silently skip the deletion, hence OLD there.
        exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN "
                            "IF %2 THEN RAISE EXCEPTION 'refused'; END IF; RETURN %3; END $f$;"
                            "CREATE TRIGGER %1 BEFORE %4 ON %5 FOR EACH ROW EXECUTE FUNCTION %1()")
                 .arg(name, when,
                      event == QLatin1String("DELETE") ? QStringLiteral("OLD") : QStringLiteral("NEW"), event,
                      table));
    } else {
        exec(QStringLiteral(
                 "CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                 .arg(name, event, table, when));
    }
}

void TestFolder::dropRefusal(const QString& name, const QString& table)
{
    // The trigger goes first because it depends on the function. PostgreSQL also needs the table's
    // name; SQLite does not.
    if (dm->ADOConnection1.isServer())
        exec(QStringLiteral("DROP TRIGGER %1 ON %2; DROP FUNCTION %1()").arg(name, table));
    else
        exec(QStringLiteral("DROP TRIGGER %1").arg(name));
}

qint64 TestFolder::insertTeam(const QString& name)
{
    exec(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES (?)"), {name});
    return dm->ADOConnection1.lastInsertId();
}

qint64 TestFolder::insertCompetition(const QString& name, const QList<qint64>& members)
{
    exec(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES (?, ?)"), {name, members.size()});
    // Read before the membership rows go in, as those inserts could change the last id.
    const qint64 id = dm->ADOConnection1.lastInsertId();
    for (qint64 m : members)
        exec(QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO) VALUES (?, ?)"), {id, m});
    return id;
}

qint64 TestFolder::insertMatch(qint64 competition, const QString& isoDate, qint64 home, qint64 away,
                               const QVariant& homeGoals, const QVariant& awayGoals, bool forfeit)
{
    // Null goals are stored as NULL, which is how a match not yet played is entered.
    exec(
        QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, KONTUMACIA) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {competition, isoDate, home, away, homeGoals, awayGoals, forfeit ? 1 : 0});
    return dm->ADOConnection1.lastInsertId();
}

QString thrownMessage(const std::function<void()>& work)
{
    // An exception of another type passes through to the caller, so it cannot be mistaken for
    // success.
    try {
        work();
    } catch (const AppError& e) {
        return e.message();
    }
    return {};
}
