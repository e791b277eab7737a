// `ligovka-admin backup`, `backups`, `restore`, `passwd`, `import`, `export`: the data in and out.
#include "core/planning/Stages.h"
#include "core/publish/BracketData.h"
#include "core/publish/ListExport.h"
#include "core/records/MatchImport.h"
#include "core/store/Backup.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/table/Standings.h"
#include "core/util/Error.h"
#include "core/util/Password.h"
#include "tools/Admin.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTextStream>

namespace {

// Takes the data of an installation out of its folder and brings it back: backups, restoring, a
// change of password, import of matches from CSV and export of lists. The commands meet in the
// backups: automaticBackup serves both backup and import, backups lists paths, and such a path can
// be given to restore. Where a command holds a password, a scope guard wipes it on the way out.
// Commands that replace or rekey the database first open it in a short block, to see that it
// works, and close it again before the change.
QCommandLineOption competitionOption()
{
    return QCommandLineOption(QStringLiteral("competition"), QStringLiteral("Názov súťaže."),
                              QStringLiteral("NÁZOV"));
}

} // namespace

// Backs up the open database to one of two places. With --output the file is named by the user and
// must not exist yet; otherwise automaticBackup chooses the file and returns its path. Either way
// the path ends up in target for the message.
int adminBackup(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Zapíše zálohu databázy do priečinka zalohy alebo do súboru."));
    parser.addOption(folderOption());
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("Súbor zálohy."),
                                    QStringLiteral("SÚBOR"));
    parser.addOption(output);
    if (const int code = parseAdminArguments(parser, QStringLiteral("backup"), args); code >= 0)
        return code;
    const QString folder = adminFolder(parser);
    Connection c;
    if (!openAdminDatabase(c, folder))
        return 1;
    QString target;
    if (parser.isSet(output)) {
        target = parser.value(output);
        if (QFileInfo::exists(target))
            return adminFail(QStringLiteral("Súbor %1 už existuje, nič som neprepísal.").arg(target));
        QByteArray key = installedPassword(folder);
        // Wipes the key on leaving the block, also when writeBackup throws. The guard is declared
        // after the key it refers to, so it runs while the key still exists.
        const auto guard = qScopeGuard([&key] { wipeSecret(key); });
        writeBackup(c, key, target);
    } else {
        target = automaticBackup(c, folder);
    }
    QTextStream(stdout) << "Záloha zapísaná do " << target << ".\n";
    return 0;
}

// Lists the automatic backups without opening a connection to the database: the folder and its
// installed password are enough, and listBackups uses that password for the backups' counts.
int adminBackups(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vypíše automatické zálohy, najnovšie prvé."));
    parser.addOption(folderOption());
    if (const int code = parseAdminArguments(parser, QStringLiteral("backups"), args); code >= 0)
        return code;
    const QString folder = adminFolder(parser);
    QByteArray key = installedPassword(folder);
    const auto guard = qScopeGuard([&key] { wipeSecret(key); });
    QTextStream out(stdout);
    for (const BackupInfo& b : listBackups(folder, key)) {
        out << b.taken.toString(QStringLiteral("d.M.yyyy HH:mm:ss")) << "\t";
        // A negative number of teams marks a backup whose contents could not be read with this
        // password; its path is still printed, so it can be tried in restore with another one.
        if (b.teams < 0)
            out << "iné heslo alebo poškodená";
        else
            out << countsText({b.teams, b.competitions, b.matches});
        out << "\t" << b.path << "\n";
    }
    return 0;
}

// Replaces the database with a backup in steps that leave the risky one for last: the installation
// must open, a password is settled, checkRestorable tests the file with it, and only then does
// restoreDatabase run. Refusals before that point can therefore say that nothing was changed. The
// password is the backup's, which may differ from the installed one. The first connection sits in
// a block of its own, so it is gone before the database is replaced.
int adminRestore(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Nahradí databázu zálohou zo SÚBORU. Záloha s iným heslom: heslo sa prečíta z prvého "
                       "riadku štandardného vstupu."));
    parser.addOption(folderOption());
    const QCommandLineOption fromStdin(
        QStringLiteral("password-stdin"),
        QStringLiteral("Heslo zálohy sa prečíta hneď z prvého riadku štandardného "
                       "vstupu, namiesto hesla databázy."));
    parser.addOption(fromStdin);
    parser.addPositionalArgument(QStringLiteral("SÚBOR"), QStringLiteral("Záloha databázy."));
    if (const int code = parseAdminArguments(parser, QStringLiteral("restore"), args, 1); code >= 0)
        return code;
    if (parser.positionalArguments().isEmpty())
        return adminFail(QStringLiteral("Chýba súbor zálohy."), 2);
    const QString folder = adminFolder(parser);
    const QString file = parser.positionalArguments().constFirst();
    {
        Connection c; // the installation itself must open before anything is put in its place
        if (!openAdminDatabase(c, folder))
            return 1;
    }
    QByteArray password;
    const auto guard = qScopeGuard([&password] { wipeSecret(password); });
    // Kept for the handler below, where a password that was given and did not fit ends the command
    // instead of a second one being read.
    const bool given = parser.isSet(fromStdin);
    if (given) {
        if (!readPassword(QStringLiteral("Heslo zálohy: "), password) || password.isEmpty())
            return adminFail(QStringLiteral("Heslo zálohy je prázdne. Nič som nezmenil."));
    } else {
        password = installedPassword(folder);
    }
    // Another password is asked for only where one could help: never for a missing file, a
    // folder or a newer program's database.
    try {
        // Handlers are tried from the top, so the one for another password stands before the
        // general one, which would end the command without asking.
        checkRestorable(file, password);
    } catch (const OtherPasswordNeeded& e) {
        wipeSecret(password);
        // The conditions run from left to right: with --password-stdin nothing more is read.
        // Otherwise the installed password, already wiped, is replaced by the line read now, and a
        // missing or empty line refuses the restore.
        if (given || !readPassword(QStringLiteral("Heslo zálohy: "), password) || password.isEmpty())
            return adminFail(e.message() + QStringLiteral(" Nič som nezmenil."));
    } catch (const AppError& e) {
        wipeSecret(password);
        return adminFail(e.message() + QStringLiteral(" Nič som nezmenil."));
    }
    restoreDatabase(folder, file, password);
    // A fresh connection opens the restored database through the folder's settings, so the counts
    // printed come from the new data.
    Connection c;
    if (!openAdminDatabase(c, folder))
        return 1;
    const DatabaseCounts now = countRecords(c);
    QTextStream(stdout) << "Databáza obnovená zo súboru " << file << ": " << countsText(now) << ".\n";
    return 0;
}

// Changes the password from three lines of standard input. The two entries of the new password are
// compared, the installation is opened once as a test, and changePassword gets the current and the
// new password.
int adminPasswd(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Zmení heslo databázy. Zo štandardného vstupu prečíta tri riadky: súčasné heslo, nové heslo a "
        "nové heslo znova."));
    parser.addOption(folderOption());
    if (const int code = parseAdminArguments(parser, QStringLiteral("passwd"), args); code >= 0)
        return code;
    const QString folder = adminFolder(parser);
    QByteArray current, fresh, again;
    const auto guard = qScopeGuard([&] {
        wipeSecret(current);
        wipeSecret(fresh);
        wipeSecret(again);
    });
    // The order of the reads is the order of the lines, and the first read that fails skips the
    // rest.
    if (!readPassword(QStringLiteral("Súčasné heslo: "), current) ||
        !readPassword(QStringLiteral("Nové heslo: "), fresh) ||
        !readPassword(QStringLiteral("Nové heslo znova: "), again))
        return adminFail(
            QStringLiteral("Čakal som tri riadky: súčasné heslo, nové heslo a nové heslo znova."));
    if (fresh != again)
        return adminFail(QStringLiteral("Nové heslá sa nezhodujú. Nič som nezmenil."));
    {
        // The connection closes at the end of this block, so this command holds none while
        // changePassword works.
        Connection c;
        if (!openAdminDatabase(c, folder))
            return 1;
    }
    changePassword(folder, current, fresh);
    QTextStream(stdout) << "Heslo databázy je zmenené.\n";
    return 0;
}

// Imports matches in two passes over the same file. planImport first tells what would happen, and
// every reason to refuse is reported from that plan; importMatches then does the storing. An
// automatic backup is tried between the two, unless the database is on a server.
int adminImport(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Načíta zápasy zo súboru CSV do súťaže."));
    parser.addOption(folderOption());
    const QCommandLineOption competition = competitionOption();
    const QCommandLineOption createTeams(
        QStringLiteral("create-teams"),
        QStringLiteral("Mužstvá, ktoré ešte nie sú v súťaži, vytvorí a pridá do nej."));
    parser.addOptions({competition, createTeams});
    parser.addPositionalArgument(QStringLiteral("SÚBOR"), QStringLiteral("Súbor CSV so zápasmi."));
    if (const int code = parseAdminArguments(parser, QStringLiteral("import"), args, 1); code >= 0)
        return code;
    if (!parser.isSet(competition))
        return adminFail(QStringLiteral("Chýba --competition NÁZOV."), 2);
    if (parser.positionalArguments().isEmpty())
        return adminFail(QStringLiteral("Chýba súbor CSV."), 2);
    const QString path = parser.positionalArguments().constFirst();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return adminFail(QStringLiteral("Súbor %1 sa nedá otvoriť.").arg(path));
    // Read once into memory, so both passes see the same bytes even if the file changes on disk
    // meanwhile.
    const QByteArray bytes = file.readAll();
    const QString folder = adminFolder(parser);
    Connection c;
    if (!openAdminDatabase(c, folder))
        return 1;
    const int id = competitionIdByName(c, parser.value(competition));
    if (id == 0)
        return 1;
    const ImportPlan plan = planImport(c, id, bytes);
    if (!plan.fileError.isEmpty())
        return adminFail(plan.fileError + QStringLiteral(" Nič som neuložil."));
    QTextStream err(stderr);
    // Each refused line is listed before the command stops, so the file can be corrected in one
    // go; a single one is enough for nothing to be stored.
    for (const RefusedLine& r : plan.refused)
        err << "Riadok " << r.line << ": " << r.reason << "\n";
    // The stream is buffered; flushing puts these lines out ahead of the closing message.
    err.flush();
    if (!plan.refused.isEmpty())
        return adminFail(QStringLiteral("Nič som neuložil."));
    // newTeams are teams to be created, newMembers those that exist but are outside this
    // competition. Without --create-teams both lists must be empty: a file with no new team and
    // one outsider is still refused.
    if (!parser.isSet(createTeams) && !(plan.newTeams.isEmpty() && plan.newMembers.isEmpty())) {
        for (const QString& t : plan.newTeams)
            err << "Nové mužstvo: " << t << "\n";
        for (const QString& t : plan.newMembers)
            err << "Mužstvo mimo súťaže: " << t << "\n";
        err.flush();
        return adminFail(QStringLiteral("Súbor uvádza mužstvá, ktoré v súťaži nie sú; pridá ich voľba "
                                        "--create-teams. Nič som neuložil."));
    }
    // The server's records are kept by its own backups; the import is one transaction there.
    if (!c.isServer()) {
        try {
            automaticBackup(c, folder);
        } catch (const AppError& e) {
            // A failed backup leaves a warning and the import goes on.
            err << "Zálohu sa nepodarilo zapísať: " << e.message() << "\n";
        }
    }
    // The ties the file's matches decide send their winners on, or the file is refused.
    Stages::Advance advanced;
    // The callback receives the connection with the matches written and fills advanced, which is
    // printed below. The result is a plan of its own, and the counts reported come from it, not
    // from the earlier one.
    const ImportPlan stored =
        importMatches(c, id, bytes, parser.isSet(createTeams), {},
                      [&](Connection& written) { advanced = Stages::advanceAllWinners(written, id); });
    QTextStream out(stdout);
    out << "Uložených zápasov: " << stored.matches.size()
        << ", už uložených a preskočených: " << stored.skipped.size()
        << ", nových mužstiev: " << stored.newTeams.size() << ".\n";
    for (const QString& line : std::as_const(advanced.moved))
        out << line << '\n';
    // Matches touched by the winners' moves are only listed for the user to check.
    for (const QString& line : std::as_const(advanced.affected))
        out << QStringLiteral("Zápas treba skontrolovať: %1\n").arg(line);
    return 0;
}

// Writes one list to a file in three stages: the combination of options is checked before the
// database is opened, --what picks the function that fills the sheet, and --format picks the
// writer. The sheet is the common form between them, so a new kind of list needs no change to the
// writers.
int adminExport(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Zapíše mužstvá, zápasy súťaže alebo jej tabuľku ako CSV alebo zošit .xlsx."));
    parser.addOption(folderOption());
    const QCommandLineOption competition = competitionOption();
    const QCommandLineOption what(QStringLiteral("what"),
                                  QStringLiteral("Mužstvá, zápasy, tabuľka alebo pavúk vyraďovacích fáz."),
                                  QStringLiteral("teams|matches|table|bracket"));
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("CSV alebo zošit .xlsx."),
                                    QStringLiteral("csv|xlsx"), QStringLiteral("csv"));
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("Súbor, ktorý sa zapíše."),
                                    QStringLiteral("SÚBOR"));
    const QCommandLineOption stage(QStringLiteral("stage"), QStringLiteral("Tabuľka jednej fázy súťaže."),
                                   QStringLiteral("FÁZA"));
    const QCommandLineOption group(QStringLiteral("group"), QStringLiteral("Tabuľka jednej skupiny fázy."),
                                   QStringLiteral("SKUPINA"));
    const QCommandLineOption place(QStringLiteral("place"),
                                   QStringLiteral("Mužstvá na K. mieste skupín fázy, zoradené."),
                                   QStringLiteral("K"));
    parser.addOptions({competition, what, format, output, stage, group, place});
    if (const int code = parseAdminArguments(parser, QStringLiteral("export"), args); code >= 0)
        return code;
    // --what has no default, so leaving it out fails the test below, while --format falls back to
    // csv.
    const QString kind = parser.value(what);
    const QString fmt = parser.value(format);
    if (kind != QLatin1String("teams") && kind != QLatin1String("matches") &&
        kind != QLatin1String("table") && kind != QLatin1String("bracket"))
        return adminFail(QStringLiteral("Voľba --what je teams, matches, table alebo bracket."), 2);
    if (parser.isSet(stage) && kind != QLatin1String("table"))
        return adminFail(QStringLiteral("Voľba --stage patrí k --what table."), 2);
    // With the test above, this ties --group and --place to the table too: --what matches --group
    // A fails here, and adding --stage to it fails above.
    if ((parser.isSet(group) || parser.isSet(place)) && !parser.isSet(stage))
        return adminFail(QStringLiteral("Voľby --group a --place potrebujú --stage FÁZA."), 2);
    if (parser.isSet(group) && parser.isSet(place))
        return adminFail(QStringLiteral("Použite buď --group, alebo --place, nie oboje."), 2);
    if (fmt != QLatin1String("csv") && fmt != QLatin1String("xlsx"))
        return adminFail(QStringLiteral("Voľba --format je csv alebo xlsx."), 2);
    if (!parser.isSet(output))
        return adminFail(QStringLiteral("Chýba --output SÚBOR."), 2);
    // The list of teams is drawn from the whole store, so it alone needs no competition; one given
    // with it is not looked up.
    if (kind != QLatin1String("teams") && !parser.isSet(competition))
        return adminFail(QStringLiteral("Chýba --competition NÁZOV."), 2);
    const QString folder = adminFolder(parser);
    Connection c;
    if (!openAdminDatabase(c, folder))
        return 1;
    ExportSheet sheet;
    Query q(c);
    LeagueStore store(q, adminFolderPath(folder));
    if (kind == QLatin1String("teams")) {
        sheet = teamsSheet(store);
    } else {
        const int id = competitionIdByName(c, parser.value(competition));
        if (id == 0)
            return 1;
        if (kind == QLatin1String("matches"))
            sheet = matchesSheet(store, {id});
        else if (kind == QLatin1String("bracket"))
            sheet = bracketSheet(loadBracket(store, id));
        else if (parser.isSet(stage)) {
            // At most one of --group and --place is set by now. The sheet is filled through the
            // last argument, and a false result ends the command before a file is written.
            if (!adminStageTable(c, store, id, parser.value(stage), parser.value(group), parser.value(place),
                                 sheet))
                return 1;
        } else
            sheet = tableSheet(openedTable(store, {id}, store.scoring({id}), kOverall), kOverall);
    }
    const QString target = parser.value(output);
    if (fmt == QLatin1String("xlsx")) {
        writeXlsx(sheet, target);
    } else {
        // QSaveFile writes to a temporary file and puts it in the target's place only on commit.
        // Commit is reached only after a write that did not fail, so an error leaves an earlier
        // file of that name as it was.
        QSaveFile f(target);
        if (!f.open(QIODevice::WriteOnly) || f.write(csvText(sheet)) < 0 || !f.commit())
            return adminFail(QStringLiteral("Súbor %1 sa nedá zapísať.").arg(target));
    }
    QTextStream(stdout) << "Zapísaný súbor " << target << ".\n";
    return 0;
}
