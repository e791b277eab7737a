#pragma once

#include "core/store/Sport.h"
#include "core/store/StageStore.h"
#include "core/util/Error.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

class Connection;
class LeagueStore;
struct ExportSheet;
struct TieRule;

// One subcommand of ligovka-admin: its name, a line for the overview, and the function that
// runs it on the arguments after the name. The function returns the process exit code:
// 0 done, 1 refused or failed (a message on standard error), 2 wrong usage.
struct AdminCommand
{
    const char* name; // one word, or two for a command of a group ("server init")
    const char* synopsis;
    int (*run)(const QStringList& args);
};

// Wrong usage found after the options were parsed: the tool ends with exit code 2.
class AdminUsageError : public AppError
{
public:
    using AppError::AppError;
};

// Every subcommand ligovka-admin knows, in the order the overview lists them.
const QList<AdminCommand>& adminCommands();

int adminCreate(const QStringList& args);
int adminTable(const QStringList& args);
int adminFixtures(const QStringList& args);
int adminResults(const QStringList& args);
int adminSchedule(const QStringList& args);
int adminWhere(const QStringList& args);
int adminHistory(const QStringList& args);
int adminChart(const QStringList& args);
int adminCrosstable(const QStringList& args);
int adminForm(const QStringList& args);
int adminTeam(const QStringList& args);
int adminSite(const QStringList& args);
int adminCalendar(const QStringList& args);
int adminBackup(const QStringList& args);
int adminBackups(const QStringList& args);
int adminRestore(const QStringList& args);
int adminPasswd(const QStringList& args);
int adminImport(const QStringList& args);
int adminExport(const QStringList& args);
int adminTiebreak(const QStringList& args);
int adminStage(const QStringList& args);
int adminBracket(const QStringList& args);
int adminCompetitions(const QStringList& args);
int adminCompetitionAdd(const QStringList& args);
int adminCompetitionSet(const QStringList& args);
int adminServerInit(const QStringList& args);
int adminServerUpload(const QStringList& args);
int adminServerDownload(const QStringList& args);
int adminServerGrant(const QStringList& args);
int adminServerRevoke(const QStringList& args);
int adminServerUsers(const QStringList& args);
int adminWebPublish(const QStringList& args);

// The --points option of the competition commands.
QCommandLineOption competitionPointsOption();
// Their --best-of option: how many sets a volleyball match has at most.
QCommandLineOption competitionBestOfOption();
// The number of a --best-of value, 5 or 3; none (and the reason printed) otherwise.
std::optional<int> adminBestOf(const QString& value);
// The sport of a --sport key; none (and the reason printed) for a key no sport has.
std::optional<Sport> adminSport(const QString& key);
// `scoring` with the points of a --points list set; false (and the reason printed) when the
// list names a point the sport does not have or a value out of range.
bool adminPoints(const QString& list, Scoring& scoring);
// A competition's name as --name or --rename gives it: false (and the reason printed) when it
// is empty, too long, or (unless it is `except`'s own) another competition's.
bool adminCompetitionName(LeagueStore& store, const QString& name, int except = 0);

// Writes the file through a temporary one renamed at the end, so that a failure leaves no
// partial file; returns the exit code (the reason printed).
int adminWriteFile(const QString& path, const QByteArray& bytes);

// Prints a message on standard error and returns the exit code.
int adminFail(const QString& message, int code = 1);

// Parses a subcommand's arguments. Returns -1 when the command should go on, otherwise the exit
// code: 0 after --help, 2 after an unknown option or a stray argument (the message printed).
// A command that takes files names how many at most.
int parseAdminArguments(QCommandLineParser& parser, const QString& command, const QStringList& args,
                        int files = 0);

// The --folder option the subcommands on a database take, and the folder it names; without it
// the program's own folder when it is portable, otherwise the user's data folder (made when
// missing). An empty value throws AdminUsageError.
QCommandLineOption folderOption();
QString adminFolder(const QCommandLineParser& parser);
// The folder as the store and the settings' readers take it: absolute, with a trailing separator.
QString adminFolderPath(const QString& folder);

// The --server option of the server commands, and the server it names: the one given, else the
// one the folder's settings name, as the program finds it (AdminUsageError when neither does).
QCommandLineOption serverOption();
QString adminServer(const QCommandLineParser& parser, const QString& folder);

// One line of standard input, a password: typed at a terminal, it is asked with the prompt on
// standard error and not shown. False when the input ended before a line.
bool readPassword(const QString& prompt, QByteArray& out);

// Makes a server that wants a password ask for it on the terminal, without showing it, when the
// tool's standard input is one; otherwise the connection fails and says that the server wants it.
void askServerPasswordOnTerminal();

// Opens the installation in a folder; on failure prints why and returns false.
bool openAdminDatabase(Connection& connection, const QString& folder);

// Looks a competition up by name with the program's Slovak comparison. Returns its id, or 0
// after printing why there is none (no such name, or more than one).
int competitionIdByName(Connection& connection, const QString& name);

// The stage of the competition with this name (that of its one implicit stage too); otherwise
// prints the stages there are and returns nothing.
std::optional<StageRecord> adminStage(Connection& c, int competition, const QString& name);
// The group of the stage with this name; otherwise prints why and returns nothing.
std::optional<GroupRecord> adminGroup(Connection& c, const StageRecord& stage, const QString& name);

// The table of a stage, of one group of it (group), or of the teams placed K-th across its groups,
// ranked (place), into `out`; false after printing why there is none.
bool adminStageTable(Connection& c, LeagueStore& store, int competition, const QString& stage,
                     const QString& group, const QString& place, ExportSheet& out);

// The preset with this key; otherwise prints the keys there are and returns nothing.
std::optional<TieRule> presetByKey(const QString& key);
