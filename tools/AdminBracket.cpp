// `ligovka-admin bracket`: a competition's knockout stages drawn as a bracket.
#include "core/publish/BracketData.h"
#include "core/publish/BracketFiles.h"
#include "core/store/Database.h"
#include "core/util/Clock.h"
#include "core/util/Error.h"
#include "tools/Admin.h"

// Writes one competition's knockout bracket to a file. The command line is checked first, and an
// option found missing or wrong here ends with code 2 before a database is opened. Then the
// competition's name is turned into its id, loadBracket reads the bracket through a LeagueStore,
// and bracketFile renders it in the chosen format with today's date. The result of adminWriteFile
// is the exit code.
int adminBracket(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Nakreslí pavúka vyraďovacích fáz súťaže (so skupinami pred nimi) ako HTML, PDF, SVG alebo PNG."));
    parser.addOption(folderOption());
    const QCommandLineOption competitionOption(QStringLiteral("competition"), QStringLiteral("Názov súťaže."),
                                               QStringLiteral("NÁZOV"));
    const QCommandLineOption formatOption(QStringLiteral("format"),
                                          QStringLiteral("Časť stránky (fragment), celá stránka (page), pdf, "
                                                         "svg alebo png."),
                                          QStringLiteral("fragment|page|pdf|svg|png"),
                                          QStringLiteral("fragment"));
    const QCommandLineOption outputOption(
        QStringLiteral("output"), QStringLiteral("Súbor, do ktorého sa zapíše."), QStringLiteral("SÚBOR"));
    parser.addOptions({competitionOption, formatOption, outputOption});
    // A code of zero or more is final and is returned as it stands; only a negative one lets the
    // command go on.
    if (const int code = parseAdminArguments(parser, QStringLiteral("bracket"), args); code >= 0)
        return code;
    if (!parser.isSet(competitionOption))
        return adminFail(QStringLiteral("Chýba --competition NÁZOV."), 2);
    if (!parser.isSet(outputOption))
        return adminFail(QStringLiteral("Chýba --output SÚBOR."), 2);
    const QString format = parser.value(formatOption);
    // The format comes from --format alone, not from the suffix of the output: --output pavuk.png
    // without --format gets the fragment, which is the default.
    if (!QStringList{"fragment", "page", "pdf", "svg", "png"}.contains(format))
        return adminFail(
            QStringLiteral("Neznámy formát %1: použite fragment, page, pdf, svg alebo png.").arg(format), 2);

    Connection connection;
    const QString folder = adminFolder(parser);
    if (!openAdminDatabase(connection, folder))
        return 1;
    const int competition = competitionIdByName(connection, parser.value(competitionOption));
    if (competition == 0)
        return 1;
    Query q(connection);
    const Bracket bracket = loadBracket(LeagueStore(q, adminFolderPath(folder)), competition);
    return adminWriteFile(parser.value(outputOption), bracketFile(bracket, format, Clock::now().date()));
}
