/*
 * Holds the table of ligovka-admin's subcommands and the groundwork for running one: parsing
 * arguments, checking option values, finding and opening the folder's database, looking a
 * competition up and writing a result file. The steps build on each other: the folder comes from a
 * parsed parser, the connection from the folder, and a competition from an open connection.
 * Refusals are printed through adminFail and handed back as a return value, so the caller has to
 * stop on it; an empty --folder throws instead. Apart from constant tables, nothing is kept
 * between calls.
 */
#include "tools/Admin.h"

#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/store/LeagueStore.h"
#include "core/store/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

const QList<AdminCommand>& adminCommands()
{
    // Built on the first call and shared afterwards, so references to it stay good until the
    // program ends. The synopsis is plain text with no link to the options a command declares: a
    // changed option has to be changed here too. Neighbouring literals join with nothing between
    // them, so a piece that ends at a word break needs its own trailing space.
    static const QList<AdminCommand> commands{
        {"create", "create [--folder PRIEČINOK] [--password-stdin] [--demo]", adminCreate},
        {"fixtures",
         "fixtures --competition NÁZOV --start RRRR-MM-DD [--days N] [--legs 1|2] [--second-start "
         "RRRR-MM-DD] "
         "[--seed N | --no-draw] [--folder PRIEČINOK]",
         adminFixtures},
        {"table",
         "table --competition NÁZOV [--view overall|home|away] [--tiebreak KĽÚČ] [--format "
         "fragment|page|pdf] "
         "[--output SÚBOR] [--folder PRIEČINOK]",
         adminTable},
        {"results",
         "results --competition NÁZOV --date RRRR-MM-DD [--format fragment|page|pdf] [--output SÚBOR] "
         "[--folder PRIEČINOK]",
         adminResults},
        {"schedule",
         "schedule --competition NÁZOV [--format fragment|page|pdf] [--output SÚBOR] [--folder PRIEČINOK]",
         adminSchedule},
        {"chart",
         "chart --competition NÁZOV --what positions|points --output SÚBOR.svg|png|pdf|csv [--width ŠÍRKA] "
         "[--height VÝŠKA] [--folder PRIEČINOK]",
         adminChart},
        {"crosstable",
         "crosstable --competition NÁZOV [--format fragment|page|pdf] [--output SÚBOR] [--folder PRIEČINOK]",
         adminCrosstable},
        {"form",
         "form --competition NÁZOV [--format fragment|page|pdf] [--output SÚBOR] [--folder PRIEČINOK]",
         adminForm},
        {"team",
         "team --competition NÁZOV --team NÁZOV [--format fragment|page|pdf] [--output SÚBOR] [--folder "
         "PRIEČINOK]",
         adminTeam},
        {"site", "site --output PRIEČINOK [--competition NÁZOV …] [--title NADPIS] [--folder PRIEČINOK]",
         adminSite},
        {"calendar",
         "calendar --competition NÁZOV [--team NÁZOV] --output SÚBOR.ics [--title NADPIS] [--folder "
         "PRIEČINOK]",
         adminCalendar},
        {"tiebreak",
         "tiebreak --competition NÁZOV [--stage FÁZA] [--set KĽÚČ | --running ZOZNAM --finished ZOZNAM] "
         "[--folder PRIEČINOK]",
         adminTiebreak},
        {"stage",
         "stage --competition NÁZOV --stage FÁZA [--legs 1|2] [--away-goals] [--away-goals-et] [--best-of N] "
         "[--home-games ZOZNAM] [--from-groups MIESTA | --from-table FÁZA --teams N [--pairs ZOZNAM] "
         "[--reseed] | --draw [--seed N]] "
         "[--folder PRIEČINOK]",
         adminStage},
        {"bracket",
         "bracket --competition NÁZOV [--format fragment|page|pdf|svg|png] --output SÚBOR [--folder "
         "PRIEČINOK]",
         adminBracket},
        {"competitions", "competitions [--folder PRIEČINOK]", adminCompetitions},
        {"competition add",
         "competition add --name NÁZOV [--sport KĽÚČ] [--points ZOZNAM] [--best-of 5|3] [--folder PRIEČINOK]",
         adminCompetitionAdd},
        {"competition set",
         "competition set --name NÁZOV [--sport KĽÚČ] [--points ZOZNAM] [--best-of 5|3] [--rename NOVÝ] "
         "[--folder PRIEČINOK]",
         adminCompetitionSet},
        {"publish",
         "publish [--to sftp://meno@server:port/cesta | ftps://... | PRIEČINOK] [--competition NÁZOV ...] "
         "[--dry-run] [--ca SÚBOR] [--password-stdin] [--folder PRIEČINOK]",
         adminWebPublish},
        {"where", "where [--folder PRIEČINOK]", adminWhere},
        {"history", "history [--competition NÁZOV] [--since RRRR-MM-DD] [--folder PRIEČINOK]", adminHistory},
        {"server init", "server init [--server PRIPOJENIE] [--folder PRIEČINOK] [--demo]", adminServerInit},
        {"server upload", "server upload [--folder PRIEČINOK] [--server PRIPOJENIE]", adminServerUpload},
        {"server download", "server download [--server PRIPOJENIE] [--folder PRIEČINOK]",
         adminServerDownload},
        {"server grant",
         "server grant --user POUŽÍVATEĽ --role admin|editor|reader [--competition NÁZOV …] [--server "
         "PRIPOJENIE] [--folder PRIEČINOK]",
         adminServerGrant},
        {"server revoke",
         "server revoke --user POUŽÍVATEĽ [--competition NÁZOV …] [--server PRIPOJENIE] [--folder PRIEČINOK]",
         adminServerRevoke},
        {"server users", "server users [--server PRIPOJENIE] [--folder PRIEČINOK]", adminServerUsers},
        {"backup", "backup [--output SÚBOR] [--folder PRIEČINOK]", adminBackup},
        {"backups", "backups [--folder PRIEČINOK]", adminBackups},
        {"restore", "restore SÚBOR [--password-stdin] [--folder PRIEČINOK]", adminRestore},
        {"passwd", "passwd [--folder PRIEČINOK]", adminPasswd},
        {"import", "import --competition NÁZOV [--create-teams] [--folder PRIEČINOK] SÚBOR", adminImport},
        {"export",
         "export --competition NÁZOV --what teams|matches|table|bracket [--stage FÁZA [--group SKUPINA | "
         "--place K]] --format csv|xlsx --output SÚBOR [--folder PRIEČINOK]",
         adminExport},
    };
    return commands;
}

QCommandLineOption competitionPointsOption()
{
    // The third argument, the value's name, is what makes the option take a value; without it the
    // parser would treat --points as a bare switch and refuse "--points=vyhra=3".
    return {QStringLiteral("points"),
            QStringLiteral("Vlastné body súťaže, napríklad vyhra=3,remiza=1,prehra=0."),
            QStringLiteral("ZOZNAM")};
}

QCommandLineOption competitionBestOfOption()
{
    return {QStringLiteral("best-of"),
            QStringLiteral("Volejbal: najviac setov zápasu, 5 (predvolené) alebo 3."),
            QStringLiteral("POČET")};
}

std::optional<int> adminBestOf(const QString& value)
{
    // The text is compared, not the number, so "05" or "+5" is refused although toInt would read
    // both as 5. After this test the conversion cannot fail.
    if (value == QLatin1String("5") || value == QLatin1String("3"))
        return value.toInt();
    adminFail(QStringLiteral("--best-of: zápas volejbalu má najviac 5 alebo 3 sety, nie „%1“.").arg(value));
    return std::nullopt;
}

std::optional<Sport> adminSport(const QString& key)
{
    const std::optional<Sport> sport = sportFromKey(key);
    if (sport)
        return sport;
    // The message lists the keys from allSports(), so it needs no edit when a sport is added
    // there.
    QStringList keys;
    for (Sport s : allSports())
        keys.append(sportKey(s));
    adminFail(QStringLiteral("Neznámy šport „%1“: použite %2.").arg(key, keys.join(QStringLiteral(", "))));
    return std::nullopt;
}

bool adminPoints(const QString& list, Scoring& scoring)
{
    // An empty reason means success. The caller's scoring is passed on directly and no copy is
    // kept here to restore after a refusal.
    const QString why = applyPoints(list, scoring);
    if (!why.isEmpty())
        adminFail(QStringLiteral("--points: %1").arg(why));
    return why.isEmpty();
}

bool adminCompetitionName(LeagueStore& store, const QString& name, int except)
{
    // As long as the competition editor lets a name be.
    constexpr int kMaxName = 50;
    // Trimming serves this test only: spaces around a name count towards its length below and go
    // into the lookup as given.
    if (name.trimmed().isEmpty()) {
        adminFail(QStringLiteral("Názov súťaže nesmie byť prázdny."));
        return false;
    }
    // QString::size counts UTF-16 units, so an accented letter stored as one unit counts once. A
    // name of 50 passes, one of 51 is refused.
    if (name.size() > kMaxName) {
        adminFail(QStringLiteral("Názov súťaže môže mať najviac %1 znakov.").arg(kMaxName));
        return false;
    }
    // With `except` 7, a lookup that finds only 7 passes, so a competition may keep its own name;
    // one that finds 7 and 9 is refused at 9. The default 0 exempts nobody as long as no
    // competition has the id 0.
    for (int id : store.competitionsNamed(name)) {
        if (id != except) {
            adminFail(QStringLiteral("Súťaž „%1“ už existuje.").arg(name));
            return false;
        }
    }
    return true;
}

int adminWriteFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // The order matters: commit, which puts the file in place, is reached only when every byte was
    // accepted. A failed write returns -1 and so differs from the size too. When the chain stops
    // early, QSaveFile drops its temporary file and a file already at the path keeps its content.
    // Empty `bytes` pass and give an empty file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return adminFail(QStringLiteral("Súbor %1 sa nepodarilo zapísať.").arg(path));
    return 0;
}

int adminFail(const QString& message, int code)
{
    // The temporary stream flushes when the statement ends, so the message is out before the code
    // is returned.
    QTextStream(stderr) << message << "\n";
    return code;
}

// The command adds its own options before calling, because parsing happens here; after -1 it reads
// their values from the same parser. Parse errors come before help, so --help beside an unknown
// option still ends with 2. Options a command requires are not checked here.
int parseAdminArguments(QCommandLineParser& parser, const QString& command, const QStringList& args,
                        int files)
{
    // Makes "-folder" mean --folder; by default Qt would read it as the short options f, o, l and
    // so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Vypíše voľby príkazu."));
    parser.addOption(help);
    // Qt takes the first entry for the program's name and skips it, so one is put in front;
    // otherwise the first real argument would be lost.
    if (!parser.parse(QStringList{QStringLiteral("ligovka-admin")} + args)) {
        // Qt's parser words its errors in English; the program speaks Slovak.
        QString why = parser.errorText();
        // These match Qt's untranslated wording: "Missing value after '--folder'." yields
        // "--folder" for the Slovak sentence. A message that fits no case below is shown as Qt
        // gave it.
        static const QRegularExpression missing(QStringLiteral("^Missing value after '(.*)'\\.$"));
        static const QRegularExpression unexpected(QStringLiteral("^Unexpected value after '(.*)'\\.$"));
        const auto noValue = missing.match(why);
        const auto extraValue = unexpected.match(why);
        // With several unknown options only the first is named.
        if (!parser.unknownOptionNames().isEmpty())
            why = QStringLiteral("Neznáma voľba „%1“.").arg(parser.unknownOptionNames().constFirst());
        else if (noValue.hasMatch())
            why = QStringLiteral("Voľbe „%1“ chýba hodnota.").arg(noValue.captured(1));
        else if (extraValue.hasMatch())
            why = QStringLiteral("Voľba „%1“ nemá hodnotu.").arg(extraValue.captured(1));
        return adminFail(why + QStringLiteral("\nVoľby vypíše: ligovka-admin %1 --help").arg(command), 2);
    }
    if (parser.isSet(help)) {
        // Qt's heading lines are English: the first line and the options heading are ours.
        QString text = parser.helpText();
        // Drops Qt's usage line. Without a line break indexOf gives -1, the start becomes 0 and
        // the whole text stays.
        text = text.mid(text.indexOf(QLatin1Char('\n')) + 1);
        text.replace(QStringLiteral("Options:"), QStringLiteral("Voľby:"));
        text.replace(QStringLiteral("Arguments:"), QStringLiteral("Argumenty:"));
        QTextStream(stdout) << QStringLiteral("Použitie: ligovka-admin %1 [voľby]\n").arg(command) << text;
        return 0;
    }
    // With `files` 1 and the arguments "a b", at(1) names "b", the first one too many. Too few
    // files are not noticed here, so a command that needs one checks for it.
    if (parser.positionalArguments().size() > files)
        return adminFail(QStringLiteral("Nečakaný argument „%1“.\nVoľby vypíše: ligovka-admin %2 --help")
                             .arg(parser.positionalArguments().at(files), command),
                         2);
    return -1;
}

QCommandLineOption folderOption()
{
    return QCommandLineOption(QStringLiteral("folder"),
                              QStringLiteral("Priečinok s databázou a nastaveniami."),
                              QStringLiteral("PRIEČINOK"));
}

QString adminFolder(const QCommandLineParser& parser)
{
    // The option is looked up by name, so the command must have added folderOption() before
    // parsing.
    const QString given = parser.value(QStringLiteral("folder"));
    // An empty value is most often a shell variable that was never set; taking it for "no
    // folder given" would work on the user's real data.
    if (parser.isSet(QStringLiteral("folder")) && given.trimmed().isEmpty())
        throw AdminUsageError(QStringLiteral("Voľba --folder má prázdnu hodnotu; zadajte priečinok alebo "
                                             "voľbu vynechajte."));
    // An empty value has been refused above, so empty here means that the option was left out. The
    // default needs a living QCoreApplication, which knows the program's directory.
    return given.isEmpty() ? programFolderFor(QCoreApplication::applicationDirPath()) : given;
}

QString adminFolderPath(const QString& folder)
{
    // A relative folder is resolved against the current directory: "data" under /home/u becomes
    // "/home/u/data/", and so does "data/".
    return QDir(folder).absolutePath() + QLatin1Char('/');
}

bool openAdminDatabase(Connection& connection, const QString& folder)
{
    // Checked first, so that a mistyped path gets a plain message and is never handed to
    // openInstallation. A path that names a file is refused as well.
    if (!QFileInfo(folder).isDir()) {
        adminFail(QStringLiteral("Priečinok %1 neexistuje.").arg(folder));
        return false;
    }
    try {
        // Only AppError and what derives from it become a message and false; another exception
        // passes through to the caller.
        openInstallation(connection, folder);
    } catch (const AppError& e) {
        adminFail(e.message());
        return false;
    }
    return true;
}

int competitionIdByName(Connection& connection, const QString& name)
{
    Query q(connection);
    const QList<int> found = LeagueStore(q).competitionsNamed(name);
    if (found.isEmpty()) {
        adminFail(QStringLiteral("Súťaž „%1“ neexistuje.").arg(name));
        return 0;
    }
    // Names need not be unique in the database. Picking the first match could make a command
    // change the wrong competition, so the user has to tell them apart first.
    if (found.size() > 1) {
        adminFail(
            QStringLiteral("Súťaží s názvom „%1“ je viac; premenujte ich, aby sa dali rozlíšiť.").arg(name));
        return 0;
    }
    return found.constFirst();
}
