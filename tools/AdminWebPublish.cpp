// `ligovka-admin publish`: the league's web site sent to its place (a folder, SFTP or FTPS),
// only the files that changed; the place and the competitions are remembered for next time.
#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "net/Keyring.h"
#include "net/PublishPlace.h"
#include "net/WebSettings.h"
#include "tools/Admin.h"

#include <QDir>
#include <QTextStream>
#include <iostream>
#include <unistd.h>

namespace {
// A yes from the user at the terminal; without a terminal the answer is no, never a silent yes.
bool confirmedOnTerminal(const QString& question)
{
    // Asked before any reading: a piped standard input may hold the password for --password-stdin
    // and must not be used up as an answer.
    if (::isatty(STDIN_FILENO) != 1)
        return false;
    QTextStream(stderr) << question << QStringLiteral(" [a/N] ") << Qt::flush;
    std::string line;
    // End of input counts as no, and so does an empty line.
    if (!std::getline(std::cin, line))
        return false;
    const QString answer = QString::fromStdString(line).trimmed().toLower();
    return answer == QLatin1String("a") || answer == QLatin1String("áno") || answer == QLatin1String("ano");
}
} // namespace

// Options given here are laid over the remembered settings in memory. They are written only after
// syncSite() has returned, so a refused or failed run leaves the remembered place and competitions
// as they were.
int adminWebPublish(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Zverejní webovú stránku ligy: pošle len súbory, ktoré sa od minulého zverejnenia zmenili, a "
        "odstráni tie, ktoré na stránke už nie sú. Miesto a súťaže si zapamätá na budúce."));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("Kam: priečinok, sftp://meno@server:port/cesta alebo "
                                               "ftps://meno@server:port/cesta."),
                                QStringLiteral("MIESTO"));
    const QCommandLineOption competition(QStringLiteral("competition"),
                                         QStringLiteral("Súťaž na stránke (voľba sa dá opakovať); bez nej "
                                                        "súťaže minulého zverejnenia, inak aktívnej sezóny."),
                                         QStringLiteral("NÁZOV"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"),
                                    QStringLiteral("Len vypíše, čo by sa odoslalo a odstránilo."));
    const QCommandLineOption ca(QStringLiteral("ca"),
                                QStringLiteral("FTPS: súbor certifikátu autority, ktorá podpísala server."),
                                QStringLiteral("SÚBOR"));
    const QCommandLineOption passwordStdin(QStringLiteral("password-stdin"),
                                           QStringLiteral("Heslo k serveru prečíta zo štandardného vstupu."));
    parser.addOptions({to, competition, dryRun, ca, passwordStdin, folderOption()});
    if (const int code = parseAdminArguments(parser, QStringLiteral("publish"), args); code >= 0)
        return code;
    const QString folder = adminFolder(parser);
    WebSettings settings = WebSettings::read(folder);
    if (parser.isSet(to))
        settings.place = parser.value(to);
    // Made absolute because it is remembered: a relative path would point elsewhere when the next
    // run starts in another folder.
    if (parser.isSet(ca))
        settings.caFile = QDir(parser.value(ca)).absolutePath();
    if (settings.place.isEmpty())
        return adminFail(QStringLiteral("Nie je zadané, kam sa má stránka zverejniť: voľba --to."), 2);
    QString why;
    // A remembered place is parsed again just like one from --to. Its text() then replaces what
    // was typed, so the settings and the keyring entry share one spelling.
    const auto place = PublishPlace::parse(settings.place, &why);
    if (!place)
        return adminFail(why, 2);
    settings.place = place->text();

    Connection connection;
    if (!openAdminDatabase(connection, folder))
        return 1;
    if (parser.isSet(competition)) {
        // The names given replace the remembered list instead of adding to it: with ids 1 and 2
        // remembered, a single --competition whose id is 3 leaves just 3.
        settings.site.competitions.clear();
        for (const QString& name : parser.values(competition)) {
            const int id = competitionIdByName(connection, name);
            if (id == 0)
                return 1;
            settings.site.competitions.append(id);
        }
    }
    const bool dry = parser.isSet(dryRun);

    HostLogin login;
    login.caFile = settings.caFile;
    if (place->kind == PublishPlace::Kind::Ftp) {
        // The answer is not remembered, so unencrypted FTP has to be confirmed on each run, a dry
        // one included; without a terminal the command stops here.
        login.plainConfirmed = confirmedOnTerminal(
            QStringLiteral("FTP bez šifrovania posiela heslo aj súbory čitateľne pre každého na ceste. "
                           "Napriek tomu zverejniť na %1?")
                .arg(place->describe()));
        if (!login.plainConfirmed)
            return adminFail(
                QStringLiteral("Zverejnenie cez nešifrované FTP nebolo potvrdené; nič sa neodoslalo."));
    }
    login.acceptNewHost = [](const QString& host, const QString& fingerprint) {
        // This temporary stream is flushed when the statement ends, so the fingerprint is on the
        // screen before the question below it.
        QTextStream(stderr)
            << QStringLiteral(
                   "Server %1 ešte nie je medzi známymi servermi. Odtlačok jeho kľúča je %2; porovnajte ho s "
                   "odtlačkom, ktorý uvádza správca servera.\n")
                   .arg(host, fingerprint);
        return confirmedOnTerminal(QStringLiteral("Dôverovať tomuto serveru a zapamätať si jeho kľúč?"));
    };
    const QString keyringEntry = place->text();
    bool typed = false;
    if (place->remote()) {
        // With --password-stdin the keyring is not asked, so a new password can take the place of
        // the one kept. Otherwise a kept password is used. With none kept, FTPS at a terminal
        // prompts for one, while SFTP goes on without.
        const auto kept = parser.isSet(passwordStdin) ? std::nullopt : Keyring::password(keyringEntry);
        // SFTP logs in with the user's keys or agent; an FTP login needs its password.
        typed = !kept && (parser.isSet(passwordStdin) ||
                          (place->kind != PublishPlace::Kind::Sftp && ::isatty(STDIN_FILENO) == 1));
        if (kept)
            login.password = *kept;
        else if (typed &&
                 !readPassword(QStringLiteral("Heslo k serveru %1: ").arg(place->describe()), login.password))
            return adminFail(QStringLiteral("Heslo sa nepodarilo prečítať."));
    }

    try {
        Query q(connection);
        // The whole site is built before the uploader is made, so an error in building it ends the
        // run before anything is sent.
        const QList<SiteFile> files = buildSite(LeagueStore(q, adminFolderPath(folder)), settings.site);
        const auto uploader = makeUploader(*place, login);
        const SyncReport report = syncSite(*uploader, files, {dry, localManifestPath(folder, *place)});
        // Reached only when syncSite() has not thrown, so a password that made it fail is not
        // kept. A dry run stores neither the password nor the settings.
        if (typed && !dry && !login.password.isEmpty())
            Keyring::store(keyringEntry, login.password);
        if (!dry)
            settings.write(folder);
        QTextStream out(stdout);
        for (const QString& line : reportLines(report, dry))
            out << line << '\n';
    } catch (const PublishError& e) {
        // A refused password is dropped from the keyring, or later runs would pick it up again
        // without asking. Other kinds of failure leave it there.
        if (e.kind() == PublishFailure::LoginRefused)
            Keyring::forget(keyringEntry);
        return adminFail(e.message());
    }
    return 0;
}
