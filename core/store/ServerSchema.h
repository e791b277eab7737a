#pragma once

#include <QString>

class Connection;

// What the schema steps make on a server for the record services above the store: the store
// owns the statements that build its tables, so that its steps never reach into the services
// that read and change what they made.

// The channel the server announces its changes on (schema step 5); ChangeWatcher listens on it.
inline constexpr const char* kChangeChannel = "ligovka_zmena";

namespace ServerRights {

// The keys of table ROLY: the three group roles of a league.
inline const QString kAdminKey = QStringLiteral("spravca");
inline const QString kEditorKey = QStringLiteral("editor");
inline const QString kReaderKey = QStringLiteral("citatel");

// The longest role name in bytes: PostgreSQL cuts a longer one (NAMEDATALEN - 1), so a cut name
// would stand for another role than the one meant.
inline constexpr qsizetype kMaxRoleName = 63;

// The schema step that makes the group roles, the tables of rights, the grants and the policies
// (step 4). Who holds which role is changed by the functions of core/records/Rights.h.
void install(Connection& c);

// The schema step that lets editors (and admins) keep the keys of their saves (SaveKey, step 6).
void allowSaveKeys(Connection& c);

// The schema step that makes the server keep its records sound whoever writes them (step 7): a
// match of a team with itself and negative goals are refused by constraints, a match or a
// membership naming a team or a competition that is not there by a trigger. It also takes from
// editors the table-wide DELETE on VYSLEDKY, whose LOCK TABLE would stop every other officer:
// they delete a match through kDeleteMatch, which checks their competitions itself.
void guardRecords(Connection& c);

// The schema step that lets every officer read the server's points (table NASTAVENIE, step 9) and
// only an admin change them.
void allowServerPoints(Connection& c);
// The rights on a competition's stages, groups and ties: an editor's competitions cover all their
// stages, as they cover their matches.
void allowStages(Connection& c);

// The server's function that deletes one match at the version loaded, where the caller may:
// `SELECT ZMAZ_ZAPAS(id, version)` gives the number of matches deleted.
inline constexpr const char* kDeleteMatch = "ZMAZ_ZAPAS";

// Whether a login (or any role) of that name exists on the cluster.
bool loginExists(Connection& c, const QString& user);

} // namespace ServerRights
