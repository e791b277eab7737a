#pragma once

#include "core/store/ServerSchema.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

class Connection;

// Who may change what in a league kept on a server. The server enforces it (group roles, grants
// and row-level security made by the schema's step 4); the program only asks, to show what is not
// allowed as disabled and say why. A file has one user, who may do everything.

enum class Role { Admin, Editor, Reader };

// The roles as the tool's --role names them ("admin", "editor", "reader"); nothing for another word.
std::optional<Role> roleFromKey(const QString& key);
// The role in the user's words: "správca", "editor", "čitateľ".
QString roleWord(Role role);

// What an officer does to the records.
enum class Action {
    Result,            // a match's date, teams and score
    Deduction,         // a team's point deduction in a competition
    Fixtures,          // adding or deleting a competition's matches
    AddTeam,           // a new team
    ChangeTeam,        // renaming or deleting a team
    ChangeCompetition, // a competition itself: its name, members, rule; adding or deleting one
    ChangeHistory,     // changing or deleting the record of changes: nobody's, in the program
    ChangePoints,      // the points a server keeps for football competitions without their own
};

struct Rights
{
    Role role = Role::Admin;
    // An editor of every competition, also one added later; an admin always.
    bool everyCompetition = true;
    QSet<qint64> competitions; // an editor's own, when not every one

    // Whether the action is allowed; `competition` for those done in one (Result, Deduction,
    // Fixtures).
    bool allows(Action action, qint64 competition = 0) const;
    // Why not, in Slovak, for a tooltip or the status strip; empty when it is allowed.
    QString whyNot(Action action, qint64 competition = 0) const;

    bool operator==(const Rights&) const = default;
};

// The rights of the login this connection works as: read from the server, everything on a file.
Rights currentRights(Connection& c);

// Granting and taking rights on a server, as `ligovka-admin server grant|revoke|users` does. Logins
// are the cluster's; the three group roles are this league database's own (their names carry the
// database's and, outside "public", the schema's name, so that two leagues on one cluster never
// share them). Each call runs in one transaction on a connection of the database's owner (or a
// role that may create roles). The schema step that makes the roles and ServerRights::loginExists
// are the store's (ServerSchema.h).
namespace ServerRights {

// Throws AppError saying why `user` cannot be given a role in this league: a name the server
// cannot take (too long, control characters, one it keeps for itself), a role of the server
// itself, a superuser or the league's owner (who pass every check anyway, so a role would only
// mislead), a role that bypasses row-level security, or a group rather than a login. Reads only.
void checkGrantee(Connection& c, const QString& user);

// Makes `user` an admin, an editor or a reader of this league, in place of any role it had here.
// An editor changes the named competitions (their keys), added to those granted before; every
// competition when none is named. A missing login is created with the password, which goes to
// the server only as its SCRAM verifier, made here; the bytes are wiped. Returns what was done,
// in Slovak.
QString grant(Connection& c, const QString& user, Role role, const QList<qint64>& competitions,
              QByteArray password);

// Takes the user's rights in this league (the login stays: it is the cluster's), or only the
// named competitions of an editor. Returns what was done, in Slovak.
QString revoke(Connection& c, const QString& user, const QList<qint64>& competitions);

struct User
{
    QString name;
    Role role = Role::Reader;
    bool everyCompetition = true;
    QStringList competitions; // names, in Slovak order
    bool owner = false;       // owns the league's tables: may do everything, in no group
    bool known = true;        // false: an editor whose competitions only an admin may read
};

// Everyone who has a role in this league: the owner first, then the rest in Slovak order of their
// names.
QList<User> users(Connection& c);

} // namespace ServerRights
