#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class Connection;

inline const QString kDatabaseFile = QStringLiteral("Rurudi.mdb");
inline const QString kSettingsFile = QStringLiteral("Nastavenie.ini");
inline const QString kInstallFile = QStringLiteral("Instalacia.ini");

// The maker's web address written into a new installation.
inline const QString kDefaultAuthorUrl = QStringLiteral("https://ligovka.sk");

// Creates the tables and their indexes on an empty database, at the current schema version.
void createSchema(Connection& c);

// The demo's records that need no stages (the whole demo is fillDemo in core/planning/Demo.h):
// its leagues with their seasons, and the teams and the competition of its cup, still without
// stages. Runs inside the caller's transaction.
struct DemoLeagues
{
    int cup = 0;
    QList<qint64> cupTeams; // the league's ten teams, then six village clubs
    int hockeyball = 0;
};
DemoLeagues fillDemoLeagues(Connection& c);
// The result of a demo match: the score, how it was decided (VYSLEDKY.ROZHODNUTIE; empty for
// regulation), and the running score after extra time and the penalties (null for none).
struct DemoResult
{
    int homeGoals = 0;
    int awayGoals = 0;
    QString decided;
    QVariant homeGoalsEt;
    QVariant awayGoalsEt;
    QVariant homePens;
    QVariant awayPens;
};
void saveDemoResult(Connection& c, qint64 match, const DemoResult& result);

// The two settings that protect the database file, and the maker's web address.
struct InstallSettings
{
    QString enciphered; // [Databaza] Heslo
    QByteArray keyText; // [Databaza] Kluc
    QString author;     // [Web] Autor
};

// Creates the tables in an empty database on a server (connected by Connection::connectServer),
// with the records `fill` writes, in one transaction; a database that holds any table is refused
// (AppError).
void initServerDatabase(Connection& c, const std::function<void(Connection&)>& fill);

// [Databaza] Server of folder/Instalacia.ini: a libpq connection string or "service=NAME" when the
// records live on a PostgreSQL server; empty for the local file.
QString serverSetting(const QString& folder);

// Reads folder/Instalacia.ini. Empty when the file or one of the database keys is missing.
std::optional<InstallSettings> readInstallSettings(const QString& folder);

// Creates folder/Rurudi.mdb and folder/Instalacia.ini (mode 0600) for the given password,
// all or nothing: a create that fails or is killed never leaves settings without their whole
// database, and never replaces or removes a file it did not make. Refuses when either file
// exists (throws AppError). The password bytes are wiped. `fill` writes the records of the new
// database (in the transaction that makes its tables) before it is put in place; the demo's or
// none are core/planning/Demo.h's overload.
void createInstallation(const QString& folder, QByteArray password,
                        const std::function<void(Connection&)>& fill);

// Where a league's records live on a server, as the first start asks for them.
struct ServerAddress
{
    QString host;
    int port = 5432;
    QString database;
    QString user;      // empty: the name of the user on this computer, as libpq takes it
    QString authority; // the certificate file of the authority that signed the server's; empty:
                       // libpq's own (~/.postgresql/root.crt)
};

// The [Databaza] Server setting that names the address: every value quoted as libpq reads a
// connection string, so that nothing typed adds an option of its own. Throws AppError for a
// control character, which no name of a server, database or user holds.
QString serverConnection(const ServerAddress& address);

// Creates folder/Instalacia.ini (mode 0600) naming the server `conninfo`, for an installation
// whose records live there; never the password. Refuses when the folder holds an installation
// already (throws AppError).
void createServerInstallation(const QString& folder, const QString& conninfo);

// Opens folder/Rurudi.mdb with the password of folder/Instalacia.ini, or the server its settings
// name. Throws AppError saying what stands in the way, in words for the user: no database,
// settings missing or damaged (which key), a password that does not open the file, another
// copy that replaces the file for longer than the busy timeout.
void openInstallation(Connection& c, const QString& folder);

// The same for the folder's own file, even when its settings name a server: what a copy to the
// server reads.
void openInstallationFile(Connection& c, const QString& folder);

// Random text of letters and digits from the system's secure generator.
QByteArray randomAlnum(int length);
