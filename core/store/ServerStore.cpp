#include "core/store/ServerStore.h"

#include "core/store/ServerSchema.h"

#include "core/util/Error.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtGlobal>
#include <libpq-fe.h>
#include <openssl/crypto.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <netdb.h>
#include <poll.h>
#include <thread>
#include <vector>

namespace {

// Type numbers of the server's built-in types (pg_type.oid), fixed since the first releases.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700;

QString unreachable(const QString& host)
{
    return QStringLiteral("Server %1 je nedostupný. Údaje sa neuložili; skúste to znova, keď bude server "
                          "dostupný.")
        .arg(host);
}

// libpq words its failures in English; the user gets the cause in Slovak. The original goes to
// the program's log for whoever runs the server.
QString connectFailure(const QByteArray& english)
{
    qWarning("server: %s", english.trimmed().constData());
    struct Cause
    {
        const char* says;
        const char* meaning;
    };
    static const Cause causes[] = {
        {"password authentication failed", "meno alebo heslo nesedí"},
        {"no password supplied", "server žiada heslo"},
        {"root certificate file", "chýba certifikát certifikačnej autority, ktorým sa overí server "
                                  "(~/.postgresql/root.crt alebo sslrootcert v nastavení)"},
        {"certificate verify failed", "certifikát servera sa nedá overiť (nepodpísala ho známa autorita)"},
        {"does not match host name", "certifikát servera patrí inému počítaču"},
        {"server does not support SSL", "server nepodporuje šifrované spojenie (TLS)"},
        {"SSL", "šifrované spojenie sa nepodarilo nadviazať"},
        {"could not translate host name", "taký počítač sa nedá nájsť"},
        {"Connection refused", "server neprijíma spojenia (nebeží alebo čaká na inom porte)"},
        {"No such file or directory", "server na tomto počítači nebeží"},
        {"timeout expired", "server neodpovedá"},
        {"Network is unreachable", "sieť je nedostupná"},
        {"No route to host", "sieť je nedostupná"},
        {"no pg_hba.conf entry", "server toto pripojenie nepovoľuje"},
        {"does not exist", "databáza alebo používateľ na serveri neexistuje"},
        {"too many connections", "server už má priveľa spojení"},
        {"the database system is starting up", "server sa práve spúšťa"},
        {"the database system is shutting down", "server sa práve vypína"},
        {"invalid connection option", "nastavenie servera je chybné"},
        {"missing \"=\"", "nastavenie servera je chybné"},
        {"definition of service", "taká služba nie je v súbore služieb"},
    };
    for (const Cause& c : causes) {
        if (english.contains(c.says))
            return QString::fromUtf8(c.meaning);
    }
    return QStringLiteral("spojenie sa nepodarilo");
}

// Whether the setting itself gives `keyword`; a bare database name gives none.
bool settingGives(const QByteArray& conninfo, const char* keyword)
{
    char* error = nullptr;
    PQconninfoOption* given = PQconninfoParse(conninfo.constData(), &error);
    PQfreemem(error);
    bool found = false;
    for (PQconninfoOption* o = given; o && o->keyword; ++o)
        found = found || (qstrcmp(o->keyword, keyword) == 0 && o->val);
    PQconninfoFree(given);
    return found;
}

// What every connection of the program sets first. A statement waits at most this long for a
// lock another connection holds (a row being saved, a table an admin locked by hand) and then
// says so, instead of freezing the window without a word.
constexpr int kLockWaitSeconds = 5;
const QByteArray kSessionSetup =
    "SET DateStyle = ISO; SET client_min_messages = warning; SET lock_timeout = '" +
    QByteArray::number(kLockWaitSeconds) + "s'";

// A statement unanswered this long shows the windows' waiter.
constexpr int kPatienceMs = 1000;

ServerWaiter& serverWaiter()
{
    static ServerWaiter waiter;
    return waiter;
}

// The rules the server keeps by itself (schema step 7), by the names its refusals carry.
QString brokenRule(const char* constraint)
{
    static const std::pair<const char*, const char*> rules[] = {
        {"vysledky_dve_muzstva", "mužstvo nemôže hrať samo so sebou"},
        {"vysledky_goly", "počet gólov nemôže byť záporný"},
        {"odkaz_muzstvo", "také mužstvo v databáze nie je"},
        {"odkaz_sutaz", "taká súťaž v databáze nie je"},
        {"muzstva_nazov_znaky", "názov mužstva nesmie obsahovať riadiace ani neviditeľné znaky"},
        {"sutaz_nazov_znaky", "názov súťaže nesmie obsahovať riadiace ani neviditeľné znaky"},
    };
    for (const auto& [name, meaning] : rules) {
        if (constraint && qstrcmp(constraint, name) == 0)
            return QString::fromUtf8(meaning);
    }
    return {};
}

QString shownHost(PGconn* c)
{
    const char* h = c ? PQhost(c) : nullptr;
    if (!h || !*h || h[0] == '/' || h[0] == '@')
        return QStringLiteral("localhost");
    return QString::fromUtf8(h);
}

QVariant fieldValue(const PGresult* r, int row, int col, Oid type)
{
    if (PQgetisnull(r, row, col))
        return {};
    const char* text = PQgetvalue(r, row, col);
    const int len = PQgetlength(r, row, col);
    switch (type) {
    case kBool:
        return QVariant(qint64(text[0] == 't' ? 1 : 0));
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: {
        qint64 n = 0;
        std::from_chars(text, text + len, n);
        return QVariant(n);
    }
    case kFloat4:
    case kFloat8:
        return QVariant(QByteArray::fromRawData(text, len).toDouble());
    case kNumeric: {
        // A sum of whole numbers comes back as numeric; the file gives an integer there.
        const QByteArray n = QByteArray::fromRawData(text, len);
        bool ok = false;
        const qint64 whole = n.contains('.') ? 0 : n.toLongLong(&ok);
        return ok ? QVariant(whole) : QVariant(n.toDouble());
    }
    default: // text, and days in ISO order (DateStyle is set at the connect)
        return QVariant(QString::fromUtf8(text, len));
    }
}

bool isText(Oid type)
{
    switch (type) {
    case kBool:
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return false;
    default:
        return true;
    }
}

// The type a value is sent as; text goes as "unknown" so the server reads it as the column
// it is compared with or written to (a day, a name).
Oid parameterType(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return kInt8;
    case QMetaType::Double:
    case QMetaType::Float:
        return kFloat8;
    default:
        return 0;
    }
}

QByteArray parameterText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? "1" : "0";
    case QMetaType::Double:
    case QMetaType::Float:
        return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate).toUtf8();
    default:
        return v.toString().toUtf8();
    }
}

// The COMMIT went out and no answer came back: the server may have kept the work or not.
QString uncertain(const QString& host)
{
    return QStringLiteral("Spojenie so serverom %1 sa prerušilo pri ukladaní, takže nie je isté, či sa údaje "
                          "uložili. Skúste to znova, keď bude server dostupný.")
        .arg(host);
}

void ignoreNotice(void*, const char*) {}

// A statement that only reads: a refused right is then no refused change.
bool onlyReads(const QString& sql)
{
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The server's own functions that change records are called by a SELECT too.
    static const QRegularExpression writes(
        QStringLiteral("\\b(setval|nextval|%1|FOR\\s+(NO\\s+KEY\\s+)?(UPDATE|SHARE|KEY\\s+SHARE))\\b")
            .arg(QLatin1String(ServerRights::kDeleteMatch)),
        QRegularExpression::CaseInsensitiveOption);
    return select.match(sql).hasMatch() && !writes.match(sql).hasMatch();
}

} // namespace

// Outside the unnamed namespace: a member of the store's own class may not have a type that only
// this file can name.
struct ResultDeleter
{
    void operator()(PGresult* r) const { PQclear(r); }
};

struct ServerStore::Result
{
    std::unique_ptr<PGresult, ResultDeleter> r;
};

ServerStore::~ServerStore()
{
    close();
}

void ServerStore::close()
{
    if (m_conn) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
    m_transaction = false;
    m_lostInTransaction = false;
    m_insertTable.clear();
    m_keyCounters.clear();
    m_listening.clear();
    m_resetting = false;
    m_lookup.reset();
}

void ServerStore::open(const QString& conninfo, const ServerLoginPrompt& prompt)
{
    close();
    // The server's certificate is checked unless the setting itself says otherwise. libpq takes
    // a keyword given here first, then the service file, then PGSSLMODE (or PGREQUIRESSL): a
    // variable left in the environment, or a service that PGSERVICE picks, would switch the check
    // off without a word. So the check is given as a keyword, which the setting's own words
    // (read after it) may change; a setting that names its service leaves the choice to that
    // service, and the environment then says only what is set here. A Unix socket ignores it.
    qputenv("PGSSLMODE", "verify-full");
    const QByteArray info = conninfo.trimmed().toUtf8();
    const bool ownService = settingGives(info, "service");
    ServerLogin login;
    QString why;
    for (;;) {
        const QByteArray user = login.user.toUtf8();
        std::vector<const char*> keys, values;
        const auto add = [&keys, &values](const char* key, const char* value) {
            keys.push_back(key);
            values.push_back(value);
        };
        if (!ownService)
            add("sslmode", "verify-full");
        add("dbname", info.constData());
        add("application_name", "Ligovka");
        add("client_encoding", "UTF8");
        add("connect_timeout", "10");
        if (!login.password.isEmpty()) {
            add("user", user.constData());
            add("password", login.password.constData());
        }
        add(nullptr, nullptr);
        PGconn* c = PQconnectdbParams(keys.data(), values.data(), 1);
        if (c && PQstatus(c) == CONNECTION_OK) {
            m_conn = c;
            ++m_connectionNumber;
            break;
        }
        const QString host = shownHost(c);
        const QByteArray english = c ? QByteArray(PQerrorMessage(c)) : QByteArray("out of memory");
        // A password the user typed and the server refused is asked again, with the reason;
        // libpq counts only a missing one as needed.
        const bool typedRefused =
            !login.password.isEmpty() && english.contains("password authentication failed");
        const bool wantsPassword = c && (PQconnectionNeedsPassword(c) || typedRefused);
        if (wantsPassword && login.user.isEmpty())
            login.user = QString::fromUtf8(PQuser(c));
        PQfinish(c);
        if (wantsPassword && prompt) {
            OPENSSL_cleanse(login.password.data(), size_t(login.password.size()));
            login.password.clear();
            if (!prompt(host, why, login) || login.password.isEmpty())
                throw AppError(QStringLiteral("Prihlásenie na server %1 bolo zrušené.").arg(host));
            why = QStringLiteral("Meno alebo heslo nesedí.");
            continue;
        }
        OPENSSL_cleanse(login.password.data(), size_t(login.password.size()));
        throw AppError(QStringLiteral("Server %1 je nedostupný: %2.").arg(host, connectFailure(english)));
    }
    OPENSSL_cleanse(login.password.data(), size_t(login.password.size()));
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
    try {
        execute(QString::fromLatin1(kSessionSetup), {});
        if (QByteArray(PQparameterStatus(m_conn, "server_encoding")) != "UTF8")
            throw AppError(
                QStringLiteral("Databáza na serveri %1 nemá kódovanie UTF8; Ligovka potrebuje UTF8.")
                    .arg(host()));
    } catch (const AppError&) {
        close();
        throw;
    }
}

QByteArray ServerStore::serverText(const QString& sql)
{
    const QByteArray in = sql.toUtf8();
    QByteArray out;
    out.reserve(in.size() + 16);
    int n = 0;
    char quote = 0;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char ch = in.at(i);
        if (quote) {
            out.append(ch);
            if (ch == quote)
                quote = 0;
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
            out.append(ch);
        } else if (ch == '-' && i + 1 < in.size() && in.at(i + 1) == '-') {
            const qsizetype end = in.indexOf('\n', i);
            const qsizetype stop = end < 0 ? in.size() : end;
            out.append(in.mid(i, stop - i));
            i = stop - 1;
        } else if (ch == '?') {
            out.append('$').append(QByteArray::number(++n));
        } else {
            out.append(ch);
        }
    }
    return out;
}

void ServerStore::ensureConnected()
{
    if (!m_conn)
        throw AppError(QStringLiteral("Databáza nie je pripojená."));
    if (m_lostInTransaction)
        throw ServerUnreachable(unreachable(host()));
    if (PQstatus(m_conn) == CONNECTION_OK)
        return;
    // Outside a transaction a lost connection is made again: nothing of a save was sent yet. A
    // reconnection under way without waiting is started over, waiting.
    m_resetting = false;
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw ServerUnreachable(unreachable(host()));
    madeAgain();
}

void ServerStore::madeAgain()
{
    m_lookup.reset();
    ++m_connectionNumber;
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
    QByteArray setup = kSessionSetup;
    if (!m_listening.isEmpty())
        setup += "; LISTEN " + quoted(m_listening, true).toUtf8();
    Result r{std::unique_ptr<PGresult, ResultDeleter>(PQexec(m_conn, setup.constData()))};
    if (PQresultStatus(r.r.get()) != PGRES_COMMAND_OK)
        fail(r);
}

void ServerStore::setWaiter(ServerWaiter waiter)
{
    serverWaiter() = std::move(waiter);
}

ServerStore::Result ServerStore::answer()
{
    m_waiting = true;
    const auto done = qScopeGuard([this] { m_waiting = false; });
    const auto answered = [this] { return !PQconsumeInput(m_conn) || !PQisBusy(m_conn); };
    QDeadlineTimer patience(kPatienceMs);
    bool shown = false;
    while (!answered()) {
        if (!shown && patience.hasExpired() && serverWaiter()) {
            shown = true;
            serverWaiter()(answered, [this] {
                if (PGcancel* cancel = PQgetCancel(m_conn)) {
                    char error[256];
                    PQcancel(cancel, error, int(sizeof error));
                    PQfreeCancel(cancel);
                }
            });
            continue;
        }
        pollfd socket{PQsocket(m_conn), POLLIN, 0};
        const int wait = shown || !serverWaiter() ? -1 : int(std::max<qint64>(1, patience.remainingTime()));
        if (::poll(&socket, 1, wait) < 0 && errno != EINTR)
            break;
    }
    // Several statements give one answer each; as PQexec, the last one counts, or the one that failed.
    Result result;
    while (PGresult* r = PQgetResult(m_conn)) {
        if (result.r && PQresultStatus(result.r.get()) == PGRES_FATAL_ERROR)
            PQclear(r);
        else
            result.r.reset(r);
    }
    return result;
}

ServerStore::Result ServerStore::run(const QString& sql, const QVariantList& params)
{
    if (m_waiting)
        throw AppError(QStringLiteral("Program ešte čaká na odpoveď servera; skúste to o chvíľu."));
    ensureConnected();
    const QByteArray text = serverText(sql);
    Result result;
    if (params.isEmpty()) {
        if (PQsendQuery(m_conn, text.constData()))
            result = answer();
    } else {
        const int n = int(params.size());
        std::vector<Oid> types(size_t(n), 0);
        std::vector<QByteArray> texts(static_cast<size_t>(n));
        std::vector<const char*> values(size_t(n), nullptr);
        for (int i = 0; i < n; ++i) {
            const QVariant& v = params.at(i);
            if (v.isNull() || !v.isValid())
                continue;
            types[size_t(i)] = parameterType(v);
            texts[size_t(i)] = parameterText(v);
            // libpq takes a value up to its first NUL, and the server's text holds none: the
            // rest would be lost without a word.
            if (texts[size_t(i)].contains('\0'))
                throw AppError(QStringLiteral("Text obsahuje znak NUL, ktorý server neuloží."));
            values[size_t(i)] = texts[size_t(i)].constData();
        }
        if (PQsendQueryParams(m_conn, text.constData(), n, types.data(), values.data(), nullptr, nullptr, 0))
            result = answer();
    }
    const ExecStatusType status = PQresultStatus(result.r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(result, onlyReads(sql));
    if (status == PGRES_COMMAND_OK) {
        m_changes = QByteArray(PQcmdTuples(result.r.get())).toLongLong();
        static const QRegularExpression insert(
            QStringLiteral("^\\s*INSERT\\s+INTO\\s+([A-Za-z_][A-Za-z0-9_]*)"),
            QRegularExpression::CaseInsensitiveOption);
        if (const auto m = insert.match(sql); m.hasMatch())
            m_insertTable = m.captured(1).toLower();
    }
    return result;
}

void ServerStore::fail(const Result& r, bool reading)
{
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        if (m_transaction)
            m_lostInTransaction = true;
        throw ServerUnreachable(unreachable(host()));
    }
    const char* state = r.r ? PQresultErrorField(r.r.get(), PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray code = state ? QByteArray(state) : QByteArray();
    const char* primary = r.r ? PQresultErrorField(r.r.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    qWarning("server: %s %s", code.constData(), primary ? primary : PQerrorMessage(m_conn));
    if (code.startsWith("08") || code.startsWith("57P")) {
        if (m_transaction)
            m_lostInTransaction = true;
        throw ServerUnreachable(unreachable(host()));
    }
    if (code == "42501")
        throw ServerRefused(reading ? QStringLiteral("Na čítanie týchto údajov nemáte na serveri právo.")
                                    : QStringLiteral("Na túto zmenu nemáte na serveri právo."),
                            code);
    if (code == "53100")
        throw ServerRefused(QStringLiteral("Serveru %1 došlo miesto na disku; nič sa neuložilo.").arg(host()),
                            code);
    if (code == "55P03")
        throw ServerRefused(
            QStringLiteral("Server %1 čakal na záznamy, ktoré práve drží iné spojenie, dlhšie ako "
                           "%2 sekúnd; nič sa nezmenilo. Skúste to znova o chvíľu.")
                .arg(host(), QString::number(kLockWaitSeconds)),
            code);
    if (code == "57014")
        throw ServerRefused(QStringLiteral("Čakanie na server ste zrušili; nič sa nezmenilo."), code);
    if (code == "40001" || code == "40P01")
        throw ServerRefused(QStringLiteral("Tie isté záznamy práve mení niekto iný; skúste to znova."), code);
    if (const QString rule =
            brokenRule(r.r ? PQresultErrorField(r.r.get(), PG_DIAG_CONSTRAINT_NAME) : nullptr);
        !rule.isEmpty())
        throw ServerRefused(QStringLiteral("Server zmenu odmietol: %1.").arg(rule), code);
    if (code.startsWith("23"))
        throw ServerRefused(QStringLiteral("Server zmenu odmietol: porušila by pravidlá databázy (kód %1).")
                                .arg(QString::fromLatin1(code)),
                            code);
    throw ServerRefused(
        QStringLiteral("Server odmietol príkaz databázy (kód %1).").arg(QString::fromLatin1(code)), code);
}

void ServerStore::execute(const QString& sql, const QVariantList& params)
{
    run(sql, params);
}

void ServerStore::query(const QString& sql, const QVariantList& params, QStringList& names,
                        QVector<QVector<QVariant>>& rows)
{
    const Result result = run(sql, params);
    const PGresult* r = result.r.get();
    const int columns = PQnfields(r);
    names.clear();
    std::vector<Oid> types;
    for (int c = 0; c < columns; ++c) {
        names.append(QString::fromUtf8(PQfname(r, c)).toUpper());
        types.push_back(PQftype(r, c));
    }
    const int count = PQntuples(r);
    rows.clear();
    rows.reserve(count);
    // A list repeats the same few names, days and scores down its rows: each distinct text is
    // made once per column and shared, instead of one allocation per cell.
    std::vector<QHash<QByteArray, QVariant>> seen(static_cast<size_t>(columns));
    constexpr qsizetype kMaxShared = 4096;
    for (int i = 0; i < count; ++i) {
        QVector<QVariant> row(columns);
        for (int c = 0; c < columns; ++c) {
            if (!isText(types[size_t(c)]) || PQgetisnull(r, i, c)) {
                row[c] = fieldValue(r, i, c, types[size_t(c)]);
                continue;
            }
            QHash<QByteArray, QVariant>& known = seen[size_t(c)];
            const QByteArray bytes = QByteArray::fromRawData(PQgetvalue(r, i, c), PQgetlength(r, i, c));
            const auto it = known.constFind(bytes);
            if (it != known.cend()) {
                row[c] = *it;
                continue;
            }
            row[c] = fieldValue(r, i, c, types[size_t(c)]);
            if (known.size() < kMaxShared)
                known.insert(QByteArray(bytes.constData(), bytes.size()), row[c]);
        }
        rows.append(std::move(row));
    }
}

qint64 ServerStore::lastInsertId()
{
    QStringList names;
    QVector<QVector<QVariant>> rows;
    if (m_insertTable.isEmpty()) {
        query(QStringLiteral("SELECT lastval()"), {}, names, rows);
        return rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
    }
    QString counter = m_keyCounters.value(m_insertTable);
    if (counter.isEmpty()) {
        query(
            QStringLiteral(
                "SELECT pg_get_serial_sequence(quote_ident(table_schema) || '.' || quote_ident(table_name), "
                "column_name) FROM information_schema.columns WHERE table_schema = current_schema() "
                "AND table_name = ? AND is_identity = 'YES'"),
            {m_insertTable}, names, rows);
        if (rows.isEmpty())
            throw AppError(QStringLiteral("Tabuľka %1 nemá kľúč, ktorý by dával server.").arg(m_insertTable));
        counter = rows.first().value(0).toString();
        m_keyCounters.insert(m_insertTable, counter);
    }
    query(QStringLiteral("SELECT currval(?::regclass)"), {counter}, names, rows);
    return rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
}

void ServerStore::begin()
{
    run(QStringLiteral("BEGIN"), {});
    m_transaction = true;
}

void ServerStore::commit()
{
    // Once the COMMIT has gone out, a lost connection no longer means that nothing was kept.
    const bool sent = m_conn && !m_lostInTransaction && PQstatus(m_conn) == CONNECTION_OK;
    Result r;
    try {
        r = run(QStringLiteral("COMMIT"), {});
    } catch (const ServerUnreachable&) {
        if (!sent)
            throw;
        throw ServerUnreachable(uncertain(host()));
    }
    m_transaction = false;
    // A transaction that failed on the way ends as a roll-back, and the server says so quietly.
    if (qstrcmp(PQcmdStatus(r.r.get()), "ROLLBACK") == 0)
        throw AppError(QStringLiteral("Zmena sa na serveri neuložila."));
}

void ServerStore::rollback()
{
    if (m_lostInTransaction) {
        // The server rolled it back when the connection broke.
        m_lostInTransaction = false;
        m_transaction = false;
        return;
    }
    m_transaction = false;
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK)
        return;
    const PGTransactionStatusType t = PQtransactionStatus(m_conn);
    if (t == PQTRANS_INTRANS || t == PQTRANS_INERROR)
        run(QStringLiteral("ROLLBACK"), {});
}

void ServerStore::listen(const QString& channel)
{
    ensureConnected();
    run(QStringLiteral("LISTEN ") + quoted(channel, true), {});
    m_listening = channel;
}

struct ServerStore::HostLookup
{
    std::atomic<bool> done{false};
};

namespace {

// The names of the connection's hosts that the resolver is asked for; none when it connects by
// address or over a socket.
QList<QByteArray> hostNames(PGconn* c)
{
    QByteArray host, hostaddr;
    PQconninfoOption* options = PQconninfo(c);
    for (PQconninfoOption* o = options; o && o->keyword; ++o) {
        if (qstrcmp(o->keyword, "host") == 0 && o->val)
            host = o->val;
        else if (qstrcmp(o->keyword, "hostaddr") == 0 && o->val)
            hostaddr = o->val;
    }
    PQconninfoFree(options);
    if (!hostaddr.isEmpty())
        return {};
    QList<QByteArray> names;
    for (const QByteArray& part : host.split(',')) {
        const QByteArray name = part.trimmed();
        in6_addr v6{};
        in_addr v4{};
        if (name.isEmpty() || name.startsWith('/') || name.startsWith('@') ||
            ::inet_pton(AF_INET, name.constData(), &v4) == 1 ||
            ::inet_pton(AF_INET6, name.constData(), &v6) == 1)
            continue;
        names.append(name);
    }
    return names;
}

} // namespace

bool ServerStore::resolverAnswered()
{
    if (!m_lookup) {
        const QList<QByteArray> names = hostNames(m_conn);
        if (names.isEmpty())
            return true;
        // A resolver that does not answer holds this thread only; it ends with the program.
        auto lookup = std::make_shared<HostLookup>();
        std::thread([lookup, names] {
            for (const QByteArray& name : names) {
                addrinfo hints{};
                hints.ai_socktype = SOCK_STREAM;
                addrinfo* found = nullptr;
                if (::getaddrinfo(name.constData(), nullptr, &hints, &found) == 0)
                    ::freeaddrinfo(found);
            }
            lookup->done = true;
        }).detach();
        m_lookup = std::move(lookup);
    }
    QElapsedTimer spent;
    spent.start();
    while (!m_lookup->done && !spent.hasExpired(kReconnectStepMs))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!m_lookup->done)
        return false;
    m_lookup.reset();
    return true;
}

bool ServerStore::reconnectWithoutWaiting()
{
    if (!m_conn || m_transaction || m_lostInTransaction)
        return false;
    if (!m_resetting) {
        if (PQstatus(m_conn) == CONNECTION_OK)
            return true;
        if (!resolverAnswered() || !PQresetStart(m_conn))
            return false;
        m_resetting = true;
        m_resetWants = PGRES_POLLING_WRITING; // as libpq's documentation starts the loop
        m_resetSince.start();
    }
    // A server that never answers holds an attempt no longer than a connection waits for it.
    if (m_resetSince.hasExpired(kConnectTimeoutMs)) {
        m_resetting = false;
        return false;
    }
    QElapsedTimer spent;
    spent.start();
    for (;;) {
        pollfd p{PQsocket(m_conn), short(m_resetWants == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (p.fd < 0) {
            m_resetting = false;
            return false;
        }
        // What a nearby server answers at once is taken now; a slower one at the next call.
        const int ready = ::poll(&p, 1, int(qMax<qint64>(0, kReconnectStepMs - spent.elapsed())));
        if (ready <= 0)
            return false;
        m_resetWants = PQresetPoll(m_conn);
        if (m_resetWants == PGRES_POLLING_FAILED) {
            m_resetting = false;
            return false;
        }
        if (m_resetWants == PGRES_POLLING_OK) {
            m_resetting = false;
            madeAgain();
            return true;
        }
    }
}

int ServerStore::socket() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK ? PQsocket(m_conn) : -1;
}

bool ServerStore::takeNotices(QList<QByteArray>& payloads)
{
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK)
        return false;
    // Notices that came in with the rows of a statement wait in libpq already; the rest are read
    // from the socket here.
    if (!PQconsumeInput(m_conn) || PQstatus(m_conn) != CONNECTION_OK) {
        if (m_transaction)
            m_lostInTransaction = true;
        return false;
    }
    const int self = PQbackendPID(m_conn);
    while (PGnotify* n = PQnotifies(m_conn)) {
        if (n->be_pid != self)
            payloads.append(QByteArray(n->extra));
        PQfreemem(n);
    }
    return true;
}

bool ServerStore::inTransaction() const
{
    return m_transaction;
}

QString ServerStore::quoted(const QString& text, bool identifier) const
{
    if (!m_conn)
        throw AppError(QStringLiteral("Databáza nie je pripojená."));
    const QByteArray utf8 = text.toUtf8();
    char* out = identifier ? PQescapeIdentifier(m_conn, utf8.constData(), size_t(utf8.size()))
                           : PQescapeLiteral(m_conn, utf8.constData(), size_t(utf8.size()));
    if (!out)
        throw AppError(QStringLiteral("Text „%1“ sa nedá použiť na serveri.").arg(text));
    QString result = QString::fromUtf8(out);
    PQfreemem(out);
    return result;
}

QString ServerStore::passwordVerifier(const QByteArray& password, const QString& user) const
{
    if (!m_conn)
        throw AppError(QStringLiteral("Databáza nie je pripojená."));
    const QByteArray name = user.toUtf8();
    char* out = PQencryptPasswordConn(m_conn, password.constData(), name.constData(), nullptr);
    if (!out)
        throw AppError(QStringLiteral("Heslo sa nepodarilo pripraviť pre server."));
    QString verifier = QString::fromLatin1(out);
    OPENSSL_cleanse(out, qstrlen(out));
    PQfreemem(out);
    return verifier;
}

QString ServerStore::host() const
{
    return shownHost(m_conn);
}

QString ServerStore::location() const
{
    if (!m_conn)
        return {};
    return QStringLiteral("%1@%2/%3")
        .arg(QString::fromUtf8(PQuser(m_conn)), host(), QString::fromUtf8(PQdb(m_conn)));
}

QString ServerStore::describe(const QString& conninfo)
{
    char* error = nullptr;
    PQconninfoOption* given = PQconninfoParse(conninfo.trimmed().toUtf8().constData(), &error);
    if (!given) {
        PQfreemem(error);
        return QStringLiteral("chybné nastavenie servera");
    }
    PQconninfoOption* defaults = PQconndefaults();
    const auto value = [&](const char* key) {
        for (PQconninfoOption* list : {given, defaults}) {
            for (PQconninfoOption* o = list; o && o->keyword; ++o) {
                if (qstrcmp(o->keyword, key) == 0 && o->val && *o->val)
                    return QString::fromUtf8(o->val);
            }
        }
        return QString();
    };
    QString text;
    const QString service = value("service");
    if (!service.isEmpty()) {
        text = QStringLiteral("služba %1").arg(service);
    } else {
        QString host = value("host");
        if (host.isEmpty() || host.startsWith(QLatin1Char('/')) || host.startsWith(QLatin1Char('@')))
            host = QStringLiteral("localhost");
        const QString user = value("user");
        const QString db = value("dbname");
        text = QStringLiteral("%1@%2/%3").arg(user, host, db.isEmpty() ? user : db);
    }
    PQconninfoFree(given);
    PQconninfoFree(defaults);
    return text;
}
