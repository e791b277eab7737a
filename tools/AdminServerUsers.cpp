// `ligovka-admin server grant`, `server revoke`, `server users`: who may change what in a league
// on a server. The server itself enforces it; these commands only set it.
#include "core/records/Rights.h"
#include "core/store/Database.h"
#include "core/util/Password.h"
#include "tools/Admin.h"

#include <QTextStream>

namespace {

// Grants, revokes and lists league rights on a server by checking the command line and handing the
// work to ServerRights. The three commands run in the same order: parse the arguments, refuse bad
// options, open the server, then make the ServerRights calls and print what they return. Grant and
// revoke also turn competition names into ids first, through openWithCompetitions. Missing or
// wrong options are thrown as AdminUsageError before any connection is opened, while failures
// after that are printed where they happen and end the command with an exit code.
QCommandLineOption userOption()
{
    return QCommandLineOption(QStringLiteral("user"),
                              QStringLiteral("Prihlasovacie meno používateľa na serveri."),
                              QStringLiteral("POUŽÍVATEĽ"));
}

// The option has the same name in grant and revoke, but the help text comes from the caller
// because leaving it out means something different in each: every competition for an editor being
// granted, all rights for a user being revoked.
QCommandLineOption competitionsOption(const QString& what)
{
    return QCommandLineOption(QStringLiteral("competition"), what, QStringLiteral("NÁZOV"));
}

QString requiredUser(const QCommandLineParser& parser)
{
    // Trimming makes a name of spaces only count as missing, and " jana " the same login as
    // "jana".
    QString user = parser.value(QStringLiteral("user")).trimmed();
    if (user.isEmpty())
        throw AdminUsageError(QStringLiteral("Chýba --user POUŽÍVATEĽ."));
    return user;
}

// The keys of the named competitions; nothing after printing why one cannot be found.
std::optional<QList<qint64>> competitionIds(Connection& c, const QStringList& names)
{
    QList<qint64> ids;
    for (const QString& name : names) {
        const int id = competitionIdByName(c, name);
        // One unknown name gives up the whole list. Skipping it could leave the list empty, and an
        // empty list means no restriction to the callers: a mistyped name would then grant every
        // competition or revoke every right.
        if (id == 0)
            return std::nullopt;
        ids.append(id);
    }
    return ids;
}

bool openServer(Connection& c, const QCommandLineParser& parser)
{
    // Only the opening below is inside the try, so an AppError raised while working out the server
    // or the folder goes on to the caller.
    const QString server = adminServer(parser, adminFolder(parser));
    try {
        c.openServer(server);
    } catch (const AppError& e) {
        // The message is printed here, so callers just return their exit code and print nothing
        // more.
        adminFail(e.message());
        return false;
    }
    return true;
}

// Opens the server and finds the competitions the option names; nothing after printing why
// either failed.
std::optional<QList<qint64>> openWithCompetitions(Connection& c, const QCommandLineParser& parser,
                                                  const QCommandLineOption& competitions)
{
    if (!openServer(c, parser))
        return std::nullopt;
    // Without the option `values` is empty and so is the returned list. That is a success: callers
    // must test the optional itself, not whether the list has entries.
    return competitionIds(c, parser.values(competitions));
}

} // namespace

int adminServerGrant(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Udelí používateľovi práva v lige na serveri: správca (admin) smie všetko, editor mení výsledky, "
        "korekcie a rozpisy svojich súťaží (všetkých, ak nie je menovaná žiadna) a pridáva mužstvá, čitateľ "
        "(reader) len číta. Ak používateľ na serveri ešte nie je, vytvorí ho; jeho heslo sa prečíta z "
        "prvého riadku štandardného vstupu.\n\nPríklad: ligovka-admin server grant --server "
        "\"host=server.zvaz.sk dbname=liga\" --user jana --role editor --competition \"Krajská liga "
        "mužov\""));
    const QCommandLineOption user = userOption();
    const QCommandLineOption role(QStringLiteral("role"),
                                  QStringLiteral("Rola: admin (správca), editor alebo reader (čitateľ)."),
                                  QStringLiteral("ROLA"));
    const QCommandLineOption competitions = competitionsOption(
        QStringLiteral("Súťaž, ktorú editor smie meniť; voľba sa môže opakovať. Bez nej smie všetky."));
    parser.addOptions({user, role, competitions, serverOption(), folderOption()});
    // A code of zero or more ends the command with that code; a negative one means the arguments
    // were parsed and the command goes on.
    if (const int code = parseAdminArguments(parser, QStringLiteral("server grant"), args); code >= 0)
        return code;
    const QString name = requiredUser(parser);
    if (!parser.isSet(role))
        throw AdminUsageError(QStringLiteral("Chýba --role admin|editor|reader."));
    const std::optional<Role> given = roleFromKey(parser.value(role));
    if (!given)
        throw AdminUsageError(
            QStringLiteral("--role: „%1“ nie je admin, editor ani reader.").arg(parser.value(role)));
    // Only an editor can be limited to competitions, so `--role reader --competition X` is refused
    // rather than having its competition ignored.
    if (*given != Role::Editor && parser.isSet(competitions))
        throw AdminUsageError(QStringLiteral("--competition patrí len k role editor: %1 smie všetky súťaže.")
                                  .arg(roleWord(*given)));
    Connection c;
    const std::optional<QList<qint64>> ids = openWithCompetitions(c, parser, competitions);
    if (!ids)
        return 1;
    // Refused before a password is asked for a new login.
    ServerRights::checkGrantee(c, name);
    // Stays empty for a login that already exists: nothing is read from standard input then, and
    // `grant` receives an empty password.
    QByteArray password;
    if (!ServerRights::loginExists(c, name)) {
        const bool read = readPassword(QStringLiteral("Heslo nového používateľa %1: ").arg(name), password);
        // A failed read and an empty first line are treated alike. The buffer is wiped in both
        // cases, since a failed read may still have left something in it.
        if (!read || password.isEmpty()) {
            wipeSecret(password);
            return adminFail(
                QStringLiteral("Používateľ %1 na serveri ešte nie je: jeho heslo zadajte na prvom "
                               "riadku štandardného vstupu.")
                    .arg(name));
        }
    }
    QTextStream(stdout) << ServerRights::grant(c, name, *given, *ids, std::move(password)) << "\n";
    return 0;
}

int adminServerRevoke(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Odoberie používateľovi práva v lige na serveri, alebo len menované súťaže editora. Prihlasovacie "
        "meno na serveri zostáva.\n\nPríklad: ligovka-admin server revoke --server \"host=server.zvaz.sk "
        "dbname=liga\" --user jana --competition \"Krajská liga mužov\""));
    const QCommandLineOption competitions = competitionsOption(
        QStringLiteral("Len táto súťaž editora; voľba sa môže opakovať. Bez nej všetky práva."));
    parser.addOptions({userOption(), competitions, serverOption(), folderOption()});
    if (const int code = parseAdminArguments(parser, QStringLiteral("server revoke"), args); code >= 0)
        return code;
    const QString name = requiredUser(parser);
    Connection c;
    // An empty list here means all the rights of the user, so the command must stop when a name
    // was not found instead of going on with fewer ids.
    const std::optional<QList<qint64>> ids = openWithCompetitions(c, parser, competitions);
    if (!ids)
        return 1;
    QTextStream(stdout) << ServerRights::revoke(c, name, *ids) << "\n";
    return 0;
}

int adminServerUsers(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vypíše, kto má v lige na serveri akú rolu a ktoré súťaže smie meniť.\n\nPríklad: "
                       "ligovka-admin server users --server \"host=server.zvaz.sk dbname=liga\""));
    parser.addOptions({serverOption(), folderOption()});
    if (const int code = parseAdminArguments(parser, QStringLiteral("server users"), args); code >= 0)
        return code;
    Connection c;
    if (!openServer(c, parser))
        return 1;
    QTextStream out(stdout);
    out << "Používateľ\tRola\tSúťaže\n";
    for (const ServerRights::User& u : ServerRights::users(c)) {
        QString which;
        // The order of the tests matters. `known` comes first because the competition fields say
        // nothing useful without it, and the reader comes before `everyCompetition` because that
        // role changes nothing, whatever the field holds. An empty list gets its own word, as
        // joining it would leave the column blank.
        if (!u.known)
            which = QStringLiteral("neznáme (vidí ich len správca)");
        else if (u.role == Role::Reader)
            which = QStringLiteral("žiadne (len číta)");
        else if (u.everyCompetition)
            which = QStringLiteral("všetky");
        else if (u.competitions.isEmpty())
            which = QStringLiteral("žiadne");
        else
            which = u.competitions.join(QStringLiteral(", "));
        // Ownership replaces the role in the second column, so an owner's role is not shown. Tabs
        // separate the columns, while competitions inside the last one are joined by a comma and a
        // space.
        out << u.name << '\t' << (u.owner ? QStringLiteral("vlastník") : roleWord(u.role)) << '\t' << which
            << '\n';
    }
    return 0;
}
