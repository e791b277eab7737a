/*
 * Decides what a user may do and administers those rights on a PostgreSQL server. A role is
 * membership in one of three server groups, whose names the table ROLY gives, and an editor's
 * competitions are rows of PRAVA, where a null competition means every one. currentRights reads
 * both for the connected user into a Rights, whose allows and whyNot then answer without the
 * database. grant and revoke change memberships and rows in one transaction, announce the change
 * to listening copies and describe the result from users. Administration is refused on a file
 * database, where currentRights returns the default Rights.
 */
#include "core/records/Rights.h"

#include "core/store/Database.h"
#include "core/util/Error.h"

#include <QScopeGuard>
#include <openssl/crypto.h>

namespace {

using ServerRights::kAdminKey;
using ServerRights::kEditorKey;
using ServerRights::kReaderKey;

// The server's names of the three groups, which differ from the fixed keys of the roles.
struct Groups
{
    QString admin, editor, reader;

    QString of(Role r) const { return r == Role::Admin ? admin : r == Role::Editor ? editor : reader; }
    bool contains(const QString& name) const { return name == admin || name == editor || name == reader; }
};

// Throws unless all three names are found, so the callers can build GRANT and REVOKE statements
// from them, and Groups::contains never matches an empty name. Rows with another key are ignored.
Groups groups(Connection& c)
{
    Groups g;
    Query q(c);
    q.setSql(QStringLiteral("SELECT ROLA, SKUPINA FROM ROLY"));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString key = q.asString(QStringLiteral("ROLA"));
        const QString name = q.asString(QStringLiteral("SKUPINA"));
        if (key == kAdminKey)
            g.admin = name;
        else if (key == kEditorKey)
            g.editor = name;
        else if (key == kReaderKey)
            g.reader = name;
    }
    if (g.admin.isEmpty() || g.editor.isEmpty() || g.reader.isEmpty())
        throw AppError(QStringLiteral("Databáze na serveri chýbajú skupiny práv Ligovky."));
    return g;
}

// GRANT, REVOKE and CREATE ROLE take no bound parameters, so role names have to be quoted into
// their text. It needs a server connection; grant and revoke make sure of one before they come
// here.
QString quoted(Connection& c, const QString& name)
{
    return c.server()->quoteIdentifier(name);
}

// The roles the user is a member of directly, among the league's three.
QList<Role> memberships(Connection& c, const Groups& g, const QString& user)
{
    // Reads pg_auth_members, so a role that reaches the user through another group is not listed.
    // That suits grant and revoke, since REVOKE takes back a direct membership. currentRights, by
    // contrast, asks pg_has_role, which counts inherited ones too.
    Query q(c);
    q.setSql(QStringLiteral("SELECT r.rolname::text AS SKUPINA FROM pg_auth_members a "
                            "JOIN pg_roles r ON r.oid = a.roleid JOIN pg_roles m ON m.oid = a.member "
                            "WHERE m.rolname = ?"));
    q.setParams({user});
    q.open();
    QList<Role> out;
    for (; !q.eof(); q.next()) {
        const QString group = q.asString(QStringLiteral("SKUPINA"));
        for (Role r : {Role::Admin, Role::Editor, Role::Reader}) {
            if (group == g.of(r))
                out.append(r);
        }
    }
    return out;
}

// The highest of the roles: one granted by hand beside another gives no less.
std::optional<Role> highest(const QList<Role>& roles)
{
    // The order of this list is the ranking, so {Reader, Editor} gives Editor. No role at all
    // gives nullopt, which compares unequal to any role in the callers.
    for (Role r : {Role::Admin, Role::Editor, Role::Reader}) {
        if (roles.contains(r))
            return r;
    }
    return std::nullopt;
}

QString competitionName(Connection& c, qint64 id)
{
    Query q(c);
    q.setSql(QStringLiteral("SELECT NAZOV FROM SUTAZ WHERE ID_SUTAZ = ?"));
    q.setParams({id});
    q.open();
    // A competition that cannot be read is named by its number, so that the error message still
    // says which one was meant.
    return q.isEmpty() ? QString::number(id) : q.asString(QStringLiteral("NAZOV"));
}

QString describe(const ServerRights::User& u)
{
    // Admins and readers are told by their role alone; competitions matter for an editor only, who
    // may have every one, none or a list.
    if (u.role != Role::Editor)
        return QStringLiteral("Používateľ %1 je %2.").arg(u.name, roleWord(u.role));
    if (u.everyCompetition)
        return QStringLiteral("Používateľ %1 je editor všetkých súťaží.").arg(u.name);
    if (u.competitions.isEmpty())
        return QStringLiteral("Používateľ %1 je editor, no nemá pridelenú žiadnu súťaž.").arg(u.name);
    return QStringLiteral("Používateľ %1 je editor súťaží: %2.")
        .arg(u.name, u.competitions.join(QStringLiteral(", ")));
}

// Searches the full list of users instead of asking for one, so the text agrees with what the list
// shows. A name that is not in it has no rights in this league.
QString describeUser(Connection& c, const QString& user)
{
    for (const ServerRights::User& u : ServerRights::users(c)) {
        if (u.name == user)
            return describe(u);
    }
    return QStringLiteral("Používateľ %1 nemá v tejto lige žiadne práva.").arg(user);
}

// Every program copy that listens reads its rights again, as it does on its own refused save.
void announceRightsChange(Connection& c)
{
    // PostgreSQL delivers a notification sent inside a transaction only when it commits. The
    // callers therefore send it before their commit, and listeners hear nothing of a change that
    // was rolled back.
    c.execute(QStringLiteral("SELECT pg_notify(?, 'PRAVA 0 0 ' || current_schema())"),
              {QLatin1String(kChangeChannel)});
}

// Has to run before anything that uses c.server() or the pg_ catalogues, which a file database
// does not have.
void requireServer(Connection& c)
{
    if (!c.isServer())
        throw AppError(QStringLiteral("Práva používateľov sa určujú len v databáze na serveri; v súbore "
                                      "smie jeho jediný používateľ všetko."));
}

} // namespace

// The keys are matched exactly, in lower case; any other text, "Admin" included, gives nullopt.
std::optional<Role> roleFromKey(const QString& key)
{
    if (key == QLatin1String("admin"))
        return Role::Admin;
    if (key == QLatin1String("editor"))
        return Role::Editor;
    if (key == QLatin1String("reader"))
        return Role::Reader;
    return std::nullopt;
}

QString roleWord(Role role)
{
    switch (role) {
    case Role::Admin:
        return QStringLiteral("správca");
    case Role::Editor:
        return QStringLiteral("editor");
    case Role::Reader:
        break;
    }
    return QStringLiteral("čitateľ");
}

bool Rights::allows(Action action, qint64 competition) const
{
    // Comes before the look at the role, because the history is closed even to an admin.
    if (action == Action::ChangeHistory)
        return false;
    switch (role) {
    case Role::Admin:
        return true;
    case Role::Reader:
        return false;
    case Role::Editor:
        break;
    }
    // Reached by editors only. Adding a team is open to them, the next four actions are closed
    // whatever the competition, and the last three depend on the competition. The switch has no
    // default, so a compiler that warns about missing cases will point here when an action is
    // added.
    switch (action) {
    case Action::AddTeam:
        return true;
    case Action::ChangeTeam:
    case Action::ChangeCompetition:
    case Action::ChangeHistory:
    case Action::ChangePoints:
        return false;
    case Action::Result:
    case Action::Deduction:
    case Action::Fixtures:
        break;
    }
    // An editor with competitions {3, 7} may enter a result in 3 but not in 4; with
    // everyCompetition set, the list is not looked at.
    return everyCompetition || competitions.contains(competition);
}

// Asks allows first, so an empty text means that the action is permitted. The reasons below are
// tried in order, and the first that fits wins: a reader who wants to change points is told that
// it is an admin's matter, not that he is a reader.
QString Rights::whyNot(Action action, qint64 competition) const
{
    if (allows(action, competition))
        return {};
    if (action == Action::ChangeHistory)
        return QStringLiteral("Históriu zmien nemôže nikto meniť ani mazať.");
    if (action == Action::ChangePoints)
        return QStringLiteral("Body za výhru, remízu a prehru na serveri môže meniť len správca.");
    if (role == Role::Reader)
        return QStringLiteral("Ste čitateľ: údaje môžete len prezerať.");
    if (action == Action::ChangeTeam)
        return QStringLiteral("Mužstvo môže premenovať alebo vymazať len správca.");
    if (action == Action::ChangeCompetition)
        return QStringLiteral("Súťaž môže meniť, pridať alebo vymazať len správca.");
    // What is left here is an editor with a result, a deduction or a fixture list of a competition
    // he was not given.
    return QStringLiteral("Túto súťaž nemáte pridelenú: meniť môžete len výsledky, korekcie a rozpisy "
                          "svojich súťaží.");
}

Rights currentRights(Connection& c)
{
    // The default Rights is returned unchanged for a file, for the tables' owner, for a superuser
    // and for a member of the admin group. Its defaults must therefore stay those of full rights;
    // an editor or a reader is narrowed from it below.
    Rights rights;
    if (!c.isServer())
        return rights;
    Query q(c);
    // The tables' owner and a superuser pass every check of the server.
    q.setSql(QStringLiteral(
        "SELECT CASE WHEN (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) THEN 1 "
        "WHEN pg_has_role((SELECT tableowner FROM pg_tables WHERE schemaname = current_schema() "
        "AND tablename = 'sutaz'), 'USAGE') THEN 1 ELSE 0 END AS VLASTNIK"));
    q.open();
    if (q.asInteger(QStringLiteral("VLASTNIK")) == 1)
        return rights;
    q.close();
    // pg_has_role raises an error for a role that does not exist, so CASE makes sure that the
    // group is there before asking. 'USAGE' asks whether the group's privileges apply to the user
    // directly, without SET ROLE.
    q.setSql(QStringLiteral("SELECT ROLA FROM ROLY WHERE CASE WHEN EXISTS (SELECT 1 FROM pg_roles "
                            "WHERE rolname = SKUPINA) THEN pg_has_role(SKUPINA, 'USAGE') ELSE false END"));
    q.open();
    QStringList held;
    for (; !q.eof(); q.next())
        held.append(q.asString(QStringLiteral("ROLA")));
    q.close();
    if (held.contains(kAdminKey))
        return rights;
    // A user who holds none of the groups is treated as a reader, the least of the roles. When
    // several are held, admin was already dealt with above, and editor goes before reader.
    rights.role = held.contains(kEditorKey) ? Role::Editor : Role::Reader;
    rights.everyCompetition = false;
    if (rights.role == Role::Reader)
        return rights;
    // A row with a null competition gives every competition; other rows add up. An editor without
    // rows keeps an empty set and may change no competition, though allows still lets him add a
    // team.
    q.setSql(QStringLiteral("SELECT ID_SUTAZ FROM PRAVA WHERE POUZIVATEL = current_user"));
    q.open();
    for (; !q.eof(); q.next()) {
        if (q.isNull(QStringLiteral("ID_SUTAZ")))
            rights.everyCompetition = true;
        else
            rights.competitions.insert(q.asInteger(QStringLiteral("ID_SUTAZ")));
    }
    return rights;
}

namespace ServerRights {

// Throws when a role of the league must not be given to this name, and returns quietly otherwise.
// The checks on the name's text come first; the server is asked about the role itself last.
void checkGrantee(Connection& c, const QString& user)
{
    requireServer(c);
    if (user.trimmed().isEmpty())
        throw AppError(QStringLiteral("Chýba meno používateľa."));
    // Such characters do not show, so two names could look the same on the screen and still be
    // different roles.
    if (std::any_of(user.cbegin(), user.cend(), [](QChar ch) {
            return ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format;
        }))
        throw AppError(QStringLiteral("Meno používateľa obsahuje riadiace alebo neviditeľné znaky."));
    // The server cuts a longer name, so a role would go to another name than the one given.
    if (user.toUtf8().size() > kMaxRoleName)
        throw AppError(
            QStringLiteral("Meno používateľa „%1“ je pridlhé: server berie mená najviac s %2 bajtmi "
                           "(písmeno s diakritikou zaberá dva).")
                .arg(user, QString::number(kMaxRoleName)));
    static const QStringList reserved = {QStringLiteral("public"), QStringLiteral("none"),
                                         QStringLiteral("current_user"), QStringLiteral("current_role"),
                                         QStringLiteral("session_user")};
    // PostgreSQL gives these words a meaning of their own where a role is named, hence the
    // comparison without regard to case.
    if (reserved.contains(user, Qt::CaseInsensitive))
        throw AppError(QStringLiteral("„%1“ je vyhradené slovo servera, nie meno používateľa.").arg(user));
    if (user.startsWith(QLatin1String("pg_"), Qt::CaseInsensitive))
        throw AppError(QStringLiteral("„%1“ je rola samotného servera, nie používateľ ligy.").arg(user));
    // Making one of the groups a member of another would pass its role on to everyone in it.
    if (groups(c).contains(user))
        throw AppError(QStringLiteral("„%1“ je skupina práv Ligovky, nie používateľ.").arg(user));
    // Roles made by the server's own set-up have the lowest numbers (below FirstNormalObjectId).
    Query q(c);
    // One row with a flag for each reason to refuse. The owner flag is also set for a role that
    // has the rights of the owner of the database or of the table sutaz; COALESCE turns a missing
    // table into false.
    q.setSql(QStringLiteral(
        "SELECT CASE WHEN r.rolsuper THEN 1 ELSE 0 END AS SUPER, CASE WHEN r.oid < 16384 THEN 1 ELSE 0 END "
        "AS "
        "VSTAVANA, CASE WHEN r.rolbypassrls THEN 1 ELSE 0 END AS OBCHADZA, CASE WHEN r.rolcanlogin THEN 1 "
        "ELSE 0 END AS PRIHLASENIE, CASE WHEN pg_has_role(r.oid, d.datdba, 'USAGE') OR COALESCE((SELECT "
        "pg_has_role(r.oid, t.tableowner, 'USAGE') FROM pg_tables t WHERE t.schemaname = current_schema() "
        "AND t.tablename = 'sutaz'), false) THEN 1 ELSE 0 END AS VLASTNIK "
        "FROM pg_roles r JOIN pg_database d ON d.datname = current_database() WHERE r.rolname = ?"));
    q.setParams({user});
    q.open();
    // A name the server does not know yet is acceptable: grant goes on to create the login.
    if (q.isEmpty())
        return;
    // The order of the checks decides which message is shown. pg_has_role is true for a superuser
    // whatever the role asked about, so he would also count as the owner if this were not tested
    // first.
    if (q.asInteger(QStringLiteral("SUPER")) == 1)
        throw AppError(QStringLiteral("%1 je na serveri superpoužívateľ: smie všetko aj bez práv Ligovky, "
                                      "rola ligy by ho nijako neobmedzila.")
                           .arg(user));
    if (q.asInteger(QStringLiteral("VSTAVANA")) == 1)
        throw AppError(QStringLiteral("„%1“ je rola samotného servera, nie používateľ ligy.").arg(user));
    if (q.asInteger(QStringLiteral("VLASTNIK")) == 1)
        throw AppError(
            QStringLiteral("%1 je vlastník databázy ligy (alebo má jeho práva): smie všetko aj bez "
                           "práv Ligovky, rola ligy by ho nijako neobmedzila.")
                .arg(user));
    if (q.asInteger(QStringLiteral("OBCHADZA")) == 1)
        throw AppError(QStringLiteral("%1 má na serveri výsadu BYPASSRLS, ktorá obchádza práva na súťaže; "
                                      "rolu ligy mu udeliť nemožno.")
                           .arg(user));
    if (q.asInteger(QStringLiteral("PRIHLASENIE")) == 0)
        throw AppError(
            QStringLiteral("„%1“ na serveri nie je prihlasovacie meno, ale skupina rolí.").arg(user));
}

QString grant(Connection& c, const QString& user, Role role, const QList<qint64>& competitions,
              QByteArray password)
{
    const auto wipe = qScopeGuard([&password] { OPENSSL_cleanse(password.data(), size_t(password.size())); });
    // A list of competitions has no meaning for an admin or a reader, so it is refused rather than
    // ignored, before the server is touched.
    if (role != Role::Editor && !competitions.isEmpty())
        throw AppError(QStringLiteral("Súťaže sa určujú len editorovi: %1 smie všetky súťaže rovnako.")
                           .arg(roleWord(role)));
    checkGrantee(c, user);
    const Groups g = groups(c);
    // Creating the login, the memberships and the rows of PRAVA belong to one transaction, as
    // PostgreSQL can roll back role statements too. An error on the way leaves the commit
    // unreached.
    Transaction t(c);
    QString done;
    if (!loginExists(c, user)) {
        if (password.isEmpty())
            throw AppError(QStringLiteral("Používateľ %1 na serveri ešte nie je: na jeho vytvorenie treba "
                                          "heslo.")
                               .arg(user));
        ServerStore& s = *c.server();
        // The statement carries what passwordVerifier makes of the password, not the password
        // itself, quoted as a literal because CREATE ROLE takes no bound values.
        c.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2")
                      .arg(quoted(c, user), s.quoteLiteral(s.passwordVerifier(password, user))));
        done = QStringLiteral("Na serveri je nový používateľ %1. ").arg(user);
    }
    // Read before anything is revoked or granted, since the steps below compare with the former
    // state, wasEditor among them.
    const QList<Role> before = memberships(c, g, user);
    // Leaves the user with one league role: an editor made a reader loses the editor group here
    // and gains the reader group below. A role he already has is not granted again.
    for (Role r : {Role::Admin, Role::Editor, Role::Reader}) {
        if (r != role && before.contains(r))
            c.execute(QStringLiteral("REVOKE %1 FROM %2").arg(quoted(c, g.of(r)), quoted(c, user)));
    }
    if (!before.contains(role))
        c.execute(QStringLiteral("GRANT %1 TO %2").arg(quoted(c, g.of(role)), quoted(c, user)));
    const bool wasEditor = highest(before) == Role::Editor;
    // The old rows survive in one case only: an editor who is given further competitions. With 3
    // assigned and 5 granted he ends with both. A reader made an editor of 5 starts with no rows,
    // so leftovers from an earlier time do not come back.
    if (role != Role::Editor || !wasEditor || competitions.isEmpty())
        c.execute(QStringLiteral("DELETE FROM PRAVA WHERE POUZIVATEL = ?"), {user});
    if (role == Role::Editor) {
        if (competitions.isEmpty()) {
            // No list means every competition, stored as a single row with a null; the delete
            // above has removed the user's other rows.
            c.execute(QStringLiteral("INSERT INTO PRAVA (POUZIVATEL, ID_SUTAZ) VALUES (?, NULL)"), {user});
        } else {
            Query every(c);
            every.setSql(
                QStringLiteral("SELECT COUNT(*) AS N FROM PRAVA WHERE POUZIVATEL = ? AND ID_SUTAZ IS NULL"));
            every.setParams({user});
            every.open();
            // A list cannot narrow an editor who may change everything, because the null row would
            // still cover the rest. Nothing is inserted then, and the returned text says how to
            // get there.
            if (every.asInteger(QStringLiteral("N")) > 0)
                done += QStringLiteral("Už smie meniť všetky súťaže; ak má meniť len vybrané, odoberte mu "
                                       "práva a udeľte ich znova. ");
            else
                for (qint64 id : competitions)
                    c.execute(
                        QStringLiteral("INSERT INTO PRAVA (POUZIVATEL, ID_SUTAZ) SELECT ?, ? WHERE NOT "
                                       "EXISTS (SELECT 1 FROM PRAVA WHERE POUZIVATEL = ? AND ID_SUTAZ = ?)"),
                        {user, id, user, id});
        }
    }
    announceRightsChange(c);
    t.commit();
    if (!done.contains(QStringLiteral("nový")) && !password.isEmpty())
        done += QStringLiteral("Používateľ %1 už na serveri je; jeho heslo sa nezmenilo. ").arg(user);
    return done + describeUser(c, user);
}

QString revoke(Connection& c, const QString& user, const QList<qint64>& competitions)
{
    requireServer(c);
    const Groups g = groups(c);
    Transaction t(c);
    const QList<Role> before = memberships(c, g, user);
    // An empty list takes away the role and all the user's rows; the login stays, as it may serve
    // other databases of the server.
    if (competitions.isEmpty()) {
        if (before.isEmpty())
            return QStringLiteral("Používateľ %1 nemal v tejto lige žiadne práva.").arg(user);
        for (Role r : before)
            c.execute(QStringLiteral("REVOKE %1 FROM %2").arg(quoted(c, g.of(r)), quoted(c, user)));
        c.execute(QStringLiteral("DELETE FROM PRAVA WHERE POUZIVATEL = ?"), {user});
        announceRightsChange(c);
        t.commit();
        return QStringLiteral(
                   "Používateľ %1 už v tejto lige nemá žiadne práva (prihlasovacie meno na serveri "
                   "zostáva).")
            .arg(user);
    }
    // Judged by the highest role, so a user who is an admin as well as an editor is refused here.
    if (highest(before) != Role::Editor)
        throw AppError(
            QStringLiteral("Používateľ %1 nie je editor: súťaže sa odoberajú len editorovi.").arg(user));
    Query every(c);
    every.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM PRAVA WHERE POUZIVATEL = ? AND ID_SUTAZ IS NULL"));
    every.setParams({user});
    every.open();
    // The null row stands for all competitions, so there is no single row to delete for one of
    // them.
    if (every.asInteger(QStringLiteral("N")) > 0)
        throw AppError(QStringLiteral("Používateľ %1 smie meniť všetky súťaže. Odoberte mu práva celkom (bez "
                                      "--competition) a udeľte ich znova len na vybrané súťaže.")
                           .arg(user));
    every.close();
    for (qint64 id : competitions) {
        c.execute(QStringLiteral("DELETE FROM PRAVA WHERE POUZIVATEL = ? AND ID_SUTAZ = ?"), {user, id});
        // A competition the user does not have stops the whole request: with 3 assigned and {3, 9}
        // asked for, the error about 9 comes before the commit, so the deletion of 3 is not
        // committed either. An editor who loses his last competition stays in the editor group.
        if (c.lastChanges() == 0)
            throw AppError(QStringLiteral("Používateľ %1 nemá pridelenú súťaž %2; nič sa nezmenilo.")
                               .arg(user, competitionName(c, id)));
    }
    announceRightsChange(c);
    t.commit();
    return describeUser(c, user);
}

QList<User> users(Connection& c)
{
    requireServer(c);
    const Groups g = groups(c);
    Query q(c);
    // The groups themselves are left out, should one be a member of another. The sort uses the
    // exact name as its second key, so the rows of one user stand together even where the
    // collation finds two names equal.
    q.setSql(QStringLiteral("SELECT m.rolname::text AS POUZIVATEL, g.ROLA AS ROLA FROM ROLY g "
                            "JOIN pg_roles r ON r.rolname = g.SKUPINA "
                            "JOIN pg_auth_members a ON a.roleid = r.oid JOIN pg_roles m ON m.oid = a.member "
                            "WHERE m.rolname::text NOT IN (SELECT SKUPINA FROM ROLY) "
                            "ORDER BY m.rolname::text COLLATE %1, m.rolname::text")
                 .arg(QLatin1String(kSlovakCollation)));
    q.open();
    QList<User> out;
    for (; !q.eof(); q.next()) {
        const QString name = q.asString(QStringLiteral("POUZIVATEL"));
        const QString key = q.asString(QStringLiteral("ROLA"));
        const Role role = key == kAdminKey ? Role::Admin : key == kEditorKey ? Role::Editor : Role::Reader;
        // Relies on that order: a further row of the same user can only follow his last entry, and
        // it replaces the role when it ranks at least as high. Rows for reader and editor give one
        // user with the role editor.
        if (out.isEmpty() || out.last().name != name)
            out.append(User{name, role, false, {}});
        else if (highest({out.last().role, role}) == role)
            out.last().role = role;
    }
    q.close();
    // Settled after the roles are final; for an editor the rows of PRAVA decide it next.
    for (User& u : out)
        u.everyCompetition = u.role != Role::Editor;
    q.setSql(QStringLiteral("SELECT P.POUZIVATEL AS POUZIVATEL, P.ID_SUTAZ AS ID_SUTAZ, S.NAZOV AS NAZOV "
                            "FROM PRAVA P LEFT JOIN SUTAZ S ON S.ID_SUTAZ = P.ID_SUTAZ "
                            "ORDER BY S.NAZOV COLLATE %1, P.ID_SUTAZ")
                 .arg(QLatin1String(kSlovakCollation)));
    q.open();
    for (; !q.eof(); q.next()) {
        for (User& u : out) {
            // Rows of someone who is not an editor, or not in the list at all, are passed over and
            // have no effect.
            if (u.name != q.asString(QStringLiteral("POUZIVATEL")) || u.role != Role::Editor)
                continue;
            if (q.isNull(QStringLiteral("ID_SUTAZ")))
                u.everyCompetition = true;
            else
                u.competitions.append(q.asString(QStringLiteral("NAZOV")));
        }
    }
    // A null row outweighs single competitions, so their names are dropped once everything is
    // read, whichever row came first.
    for (User& u : out) {
        if (u.role == Role::Editor && u.everyCompetition)
            u.competitions.clear();
    }
    q.close();
    // Another editor's competitions are hidden from all but an admin by the server's row rules:
    // none seen there is not none granted.
    if (currentRights(c).role != Role::Admin) {
        q.setSql(QStringLiteral("SELECT current_user::text AS JA"));
        q.open();
        const QString me = q.asString(QStringLiteral("JA"));
        q.close();
        for (User& u : out)
            u.known = u.role != Role::Editor || u.name == me;
    }
    // The owner has full rights without belonging to any group, so he would be missing from the
    // list. He is put first as an admin, and an entry he has through a group is removed so that he
    // is not listed twice.
    q.setSql(QStringLiteral("SELECT tableowner::text AS VLASTNIK FROM pg_tables WHERE schemaname = "
                            "current_schema() AND tablename = 'sutaz'"));
    q.open();
    if (!q.eof()) {
        const QString owner = q.asString(QStringLiteral("VLASTNIK"));
        out.removeIf([&owner](const User& u) { return u.name == owner; });
        out.prepend(User{owner, Role::Admin, true, {}, true});
    }
    return out;
}

} // namespace ServerRights
