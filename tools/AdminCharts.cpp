// `ligovka-admin chart`: the charts of a competition's season as pictures, or their data.
#include "core/publish/ChartPainter.h"
#include "core/publish/StatsOutputs.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "tools/Admin.h"
#include "tools/AdminPublish.h"

#include <QFileInfo>

namespace {

// Draws how a competition's season went, as places or points by round, or writes the numbers
// behind the drawing as CSV. The suffix of the output decides which: csv goes straight from the
// season data to progressCsv, while svg, png and pdf go through progressChart and chartFile. Both
// ways share one loadSeasonData call, made with the competition's own scoring. The option below is
// one object used for registering it with the parser, for testing that it is set and for reading
// its value.
const QCommandLineOption kCompetition(QStringLiteral("competition"), QStringLiteral("Názov súťaže."),
                                      QStringLiteral("NÁZOV"));

// The store of the folder's records, with the folder's settings for the points.
LeagueStore storeOf(const QCommandLineParser& parser, Query& q)
{
    // The query belongs to the caller, which declares it before the store, so it is destroyed
    // after it.
    return LeagueStore(q, adminFolderPath(adminFolder(parser)));
}

} // namespace

int adminChart(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Nakreslí graf poradia alebo bodov po kolách ako SVG, PNG alebo PDF, alebo zapíše jeho údaje ako CSV "
        "(date,team,position,points; UTF-8)."));
    parser.addOption(folderOption());
    parser.addOption(kCompetition);
    const QCommandLineOption whatOption(QStringLiteral("what"),
                                        QStringLiteral("Poradie (positions) alebo body (points)."),
                                        QStringLiteral("positions|points"), QStringLiteral("positions"));
    const QCommandLineOption outputOption(
        QStringLiteral("output"), QStringLiteral("Súbor .svg, .png, .pdf alebo .csv; formát podľa prípony."),
        QStringLiteral("SÚBOR"));
    const QCommandLineOption widthOption(QStringLiteral("width"),
                                         QStringLiteral("Šírka obrázka v bodoch (200 až 10000)."),
                                         QStringLiteral("ŠÍRKA"), QStringLiteral("1200"));
    const QCommandLineOption heightOption(QStringLiteral("height"),
                                          QStringLiteral("Výška obrázka v bodoch (200 až 10000)."),
                                          QStringLiteral("VÝŠKA"), QStringLiteral("750"));
    parser.addOptions({whatOption, outputOption, widthOption, heightOption});
    if (const int code = parseAdminArguments(parser, QStringLiteral("chart"), args); code >= 0)
        return code;
    if (!parser.isSet(kCompetition))
        return adminFail(QStringLiteral("Chýba --competition NÁZOV."), 2);
    if (!parser.isSet(outputOption))
        return adminFail(QStringLiteral("Chýba --output SÚBOR."), 2);
    const QString what = parser.value(whatOption);
    if (what != QLatin1String("positions") && what != QLatin1String("points"))
        return adminFail(QStringLiteral("Neznámy graf %1: použite positions alebo points.").arg(what), 2);
    const QString path = parser.value(outputOption);
    // There is no --format here. The lower-case suffix is checked now and later passed to
    // chartFile as the format, so GRAF.PNG is drawn as png.
    const QString format = QFileInfo(path).suffix().toLower();
    if (format != QLatin1String("svg") && format != QLatin1String("png") && format != QLatin1String("pdf") &&
        format != QLatin1String("csv"))
        return adminFail(QStringLiteral("Súbor %1 nemá príponu .svg, .png, .pdf ani .csv.").arg(path), 2);
    // Each number has a flag of its own, because toInt sets the flag on every call: with one
    // shared flag a good height could hide a bad width. Text such as 12a or 1200.5 is not a whole
    // number and is refused.
    bool wOk = false;
    bool hOk = false;
    const QSize size(parser.value(widthOption).toInt(&wOk), parser.value(heightOption).toInt(&hOk));
    if (!wOk || !hOk)
        return adminFail(QStringLiteral("Šírka a výška musia byť celé čísla."), 2);

    Connection connection;
    if (!openAdminDatabase(connection, adminFolder(parser)))
        return 1;
    const int competitionId = competitionIdByName(connection, parser.value(kCompetition));
    if (competitionId == 0)
        return 1;
    Query q(connection);
    LeagueStore store = storeOf(parser, q);
    const SeasonData d = loadSeasonData(store, {competitionId}, store.scoring({competitionId}));
    // The CSV takes the progress as a whole, so --what, --width and --height are checked above but
    // do not change it. This stands before the test for an empty season on purpose of order:
    // without a match played the CSV is still written, while a picture is refused.
    if (format == QLatin1String("csv"))
        return adminWriteFile(path, progressCsv(d.progress));
    if (d.progress.days.isEmpty())
        return adminFail(QStringLiteral("V súťaži sa ešte nehral žiadny zápas."));
    ChartData chart = progressChart(
        d.progress, what == QLatin1String("points") ? ChartKind::Points : ChartKind::Positions, d.rounds);
    // The title from progressChart does not carry the competition's name, so it is put in front,
    // as in "Liga – " followed by that title.
    chart.title = competitionName(connection, competitionId) + QStringLiteral(" – ") + chart.title;
    return adminWriteFile(path, chartFile(chart, format, size));
}
