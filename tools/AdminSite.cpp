// `ligovka-admin site`: the league's web site written into a folder.
#include "core/publish/Site.h"
#include "core/store/Database.h"
#include "net/WebSettings.h"
#include "tools/Admin.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Why the file cannot be written at `path` inside `folder`; empty when it can. A part of the
// way that is a link could lead outside the folder, so none may be one.
QString whyNotInside(const QString& folder, const QString& path)
{
    // The text of the path is judged first, before the loop below looks at the disk.
    if (!isSitePath(path))
        return QStringLiteral("Súbor stránky %1 by ležal mimo priečinka %2.").arg(path, folder);
    // The walk starts below the folder, so the folder itself may be a link. For `a/b.html` in
    // `/srv/web` it looks at `/srv/web/a` and then `/srv/web/a/b.html`. Parts that do not exist
    // yet are not links and pass, which lets a first run through.
    QString at = folder;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        at += QLatin1Char('/') + part;
        if (QFileInfo(at).isSymLink())
            return QStringLiteral("%1 je odkaz; stránka cez odkazy nezapisuje.").arg(at);
    }
    return {};
}

int writeSite(const QString& folder, const QList<SiteFile>& files)
{
    // All paths are checked before the first file is written, so a refused path leaves the folder
    // untouched. Joining the two loops would leave half a site behind.
    for (const SiteFile& f : files)
        if (const QString why = whyNotInside(folder, f.path); !why.isEmpty())
            return adminFail(why);
    for (const SiteFile& f : files) {
        const QString path = folder + QLatin1Char('/') + f.path;
        // Pages may lie in subfolders, and `mkpath` makes all the missing levels and also succeeds
        // when they exist. A failure from here on stops the writing, but files already written
        // stay.
        if (!QDir().mkpath(QFileInfo(path).path()))
            return adminFail(
                QStringLiteral("Priečinok %1 sa nepodarilo vytvoriť.").arg(QFileInfo(path).path()));
        if (const int code = adminWriteFile(path, f.content); code != 0)
            return code;
    }
    return 0;
}

} // namespace

int adminSite(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Zapíše webovú stránku ligy do priečinka: tabuľky, výsledky, rozpis, krížovú tabuľku, formu, "
        "grafy, stránky mužstiev a kalendáre zápasov. Bez --competition súťaže aktuálnej sezóny."));
    parser.addOption(folderOption());
    const QCommandLineOption outputOption(QStringLiteral("output"), QStringLiteral("Priečinok stránky."),
                                          QStringLiteral("PRIEČINOK"));
    const QCommandLineOption competitionOption(QStringLiteral("competition"),
                                               QStringLiteral("Súťaž na stránke; voľbu možno zopakovať."),
                                               QStringLiteral("NÁZOV"));
    const QCommandLineOption titleOption(QStringLiteral("title"),
                                         QStringLiteral("Nadpis stránky, aj časť UID v kalendároch."),
                                         QStringLiteral("NADPIS"));
    parser.addOptions({outputOption, competitionOption, titleOption});
    if (const int code = parseAdminArguments(parser, QStringLiteral("site"), args); code >= 0)
        return code;
    // A blank value is refused too, because QDir takes an empty path as the current directory and
    // the site would be written there.
    if (!parser.isSet(outputOption) || parser.value(outputOption).trimmed().isEmpty())
        return adminFail(QStringLiteral("Chýba --output PRIEČINOK."), 2);
    // Made absolute and free of `..` once, so the checks, the creation and the writing all use the
    // same path: `out/../web` run in `/srv` becomes `/srv/web`.
    const QString output = QDir::cleanPath(QDir(parser.value(outputOption)).absolutePath());
    // A path that does not exist passes; it is created only after the pages are built.
    if (QFileInfo(output).exists() && !QFileInfo(output).isDir())
        return adminFail(QStringLiteral("%1 nie je priečinok.").arg(output));

    Connection connection;
    const QString folder = adminFolder(parser);
    if (!openAdminDatabase(connection, folder))
        return 1;
    // The site the folder publishes, with its title, colours and picture, unless told otherwise:
    // the same pages, and calendar feeds with the same UIDs.
    SiteOptions options = WebSettings::read(adminFolderPath(folder)).site;
    if (parser.isSet(titleOption))
        options.title = parser.value(titleOption);
    QList<int> chosen;
    for (const QString& name : parser.values(competitionOption)) {
        const int id = competitionIdByName(connection, name);
        if (id == 0)
            return 1;
        // A competition named twice is taken once, and the order of the command line is kept.
        if (!chosen.contains(id))
            chosen.append(id);
    }
    // With no competition named, the choice that came with the settings stays as it is.
    if (!chosen.isEmpty())
        options.competitions = chosen;
    Query q(connection);
    // The whole site is built in memory before the output folder is made, so an exception while
    // building leaves no empty folder behind.
    const QList<SiteFile> files = buildSite(LeagueStore(q, adminFolderPath(folder)), options);
    if (!QDir().mkpath(output))
        return adminFail(QStringLiteral("Priečinok %1 sa nepodarilo vytvoriť.").arg(output));
    return writeSite(output, files);
}
