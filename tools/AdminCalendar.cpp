// `ligovka-admin calendar`: the calendar feed of a competition or of one of its teams.
#include "core/publish/Site.h"
#include "core/store/Database.h"
#include "net/WebSettings.h"
#include "tools/Admin.h"

#include <QFileInfo>

// Writes an iCalendar file with the matches of a competition, or of one team in it. The options
// and the suffix of the output are checked before the database is opened. The competition's name
// then gives its id, the optional team name gives the id of one member, and competitionCalendar
// builds the feed from both and from the site's title. That title has to stay the same between
// runs, since the UIDs in the feed depend on it.
int adminCalendar(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Zapíše kalendár zápasov súťaže alebo jedného jej mužstva (iCalendar, .ics) na odber v telefóne."));
    parser.addOption(folderOption());
    const QCommandLineOption competitionOption(QStringLiteral("competition"), QStringLiteral("Názov súťaže."),
                                               QStringLiteral("NÁZOV"));
    const QCommandLineOption teamOption(QStringLiteral("team"), QStringLiteral("Mužstvo súťaže."),
                                        QStringLiteral("NÁZOV"));
    const QCommandLineOption outputOption(QStringLiteral("output"), QStringLiteral("Súbor .ics."),
                                          QStringLiteral("SÚBOR.ics"));
    const QCommandLineOption titleOption(QStringLiteral("title"),
                                         QStringLiteral("Nadpis webovej stránky, časť UID zápasov."),
                                         QStringLiteral("NADPIS"));
    parser.addOptions({competitionOption, teamOption, outputOption, titleOption});
    if (const int code = parseAdminArguments(parser, QStringLiteral("calendar"), args); code >= 0)
        return code;
    if (!parser.isSet(competitionOption))
        return adminFail(QStringLiteral("Chýba --competition NÁZOV."), 2);
    if (!parser.isSet(outputOption))
        return adminFail(QStringLiteral("Chýba --output SÚBOR.ics."), 2);
    const QString path = parser.value(outputOption);
    // The suffix is compared in lower case and is what follows the last dot: liga.ICS passes,
    // liga.ics.txt is refused.
    if (QFileInfo(path).suffix().toLower() != QLatin1String("ics"))
        return adminFail(QStringLiteral("Súbor %1 nemá príponu .ics.").arg(path), 2);

    Connection connection;
    const QString folder = adminFolder(parser);
    if (!openAdminDatabase(connection, folder))
        return 1;
    const int competition = competitionIdByName(connection, parser.value(competitionOption));
    if (competition == 0)
        return 1;
    Query q(connection);
    LeagueStore store(q, adminFolderPath(folder));
    // Zero means no team was chosen, and it goes to competitionCalendar as it is when --team is
    // absent.
    qint64 team = 0;
    if (parser.isSet(teamOption)) {
        const QString name = parser.value(teamOption);
        // The name is looked up among the members of this competition only, and has to give
        // exactly one id. Two members of the same name are refused rather than the first one
        // taken, because the feed would otherwise silently be that of the wrong team.
        const QList<qint64> found = store.membersNamed({competition}, name);
        if (found.isEmpty())
            return adminFail(QStringLiteral("Mužstvo „%1“ v súťaži „%2“ nehrá.")
                                 .arg(name, parser.value(competitionOption)));
        if (found.size() > 1)
            return adminFail(QStringLiteral("Mužstiev s názvom „%1“ je v súťaži viac.").arg(name));
        team = found.constFirst();
    }
    // The title the folder's site has, unless told otherwise: the feed's UIDs are the site's.
    SiteOptions options;
    // The folder's settings are read only when --title is absent; a title that is given wins, even
    // an empty one.
    options.title = parser.isSet(titleOption) ? parser.value(titleOption)
                                              : WebSettings::read(adminFolderPath(folder)).site.title;
    return adminWriteFile(path, competitionCalendar(store, competition, team, options));
}
