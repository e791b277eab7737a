// The publishing commands: their output's format and destination, and the commands that
// publish one output alone (`results`, `schedule`, `form`, `crosstable`, `team`) as the outputs
// table describes it.
#include "tools/AdminPublish.h"

#include "core/publish/FragmentRenderer.h"
#include "core/publish/OutputTable.h"
#include "core/publish/PageRenderer.h"
#include "core/publish/PrintDocument.h"
#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "core/table/HtmlFragment.h"
#include "core/util/Clock.h"
#include "tools/Admin.h"

#include <QSaveFile>

#include <cstdio>

namespace {

// These names both declare the options and read them back in checkPublishFormat and
// writePublication, so the spelling has to stay shared.
const QString kFormat = QStringLiteral("format");
const QString kOutput = QStringLiteral("output");

} // namespace

QList<QCommandLineOption> publishOptions()
{
    // The default fragment means that value(kFormat) is a known format when the option is left
    // out. --output has no default on purpose of the test in writePublication: isSet alone decides
    // between a file and standard output.
    return {
        QCommandLineOption(kFormat,
                           QStringLiteral("HTML na vloženie do stránky (fragment), celá HTML stránka (page) "
                                          "alebo PDF na tlač (pdf)."),
                           QStringLiteral("fragment|page|pdf"), QStringLiteral("fragment")),
        QCommandLineOption(kOutput,
                           QStringLiteral("Súbor, do ktorého sa výstup zapíše; bez neho štandardný výstup."),
                           QStringLiteral("SÚBOR"))};
}

QString competitionName(Connection& connection, int competitionId)
{
    Query q(connection);
    return LeagueStore(q).competitionName({competitionId});
}

int checkPublishFormat(const QCommandLineParser& parser)
{
    // The match is exact and case-sensitive, so PDF in capitals is refused. The -1 follows
    // parseAdminArguments, which lets callers treat any code of zero or more as the end of the
    // command.
    const QString f = parser.value(kFormat);
    if (f == QLatin1String("fragment") || f == QLatin1String("page") || f == QLatin1String("pdf"))
        return -1;
    return adminFail(QStringLiteral("Neznámy formát %1: použite fragment, page alebo pdf.").arg(f), 2);
}

int writePublication(const QCommandLineParser& parser, const Publication& publication)
{
    // The output is built completely in memory before any destination is opened, so an error while
    // rendering cannot leave a file half written. The last branch takes whatever is neither pdf
    // nor page, so callers must run checkPublishFormat first, or an unknown format would come out
    // as a fragment.
    const QString format = parser.value(kFormat);
    QByteArray bytes;
    if (format == QLatin1String("pdf"))
        bytes = publicationPdf(publication, Clock::now().date());
    else if (format == QLatin1String("page"))
        bytes = crlfUtf8(standalonePage(publication));
    else
        bytes = crlfUtf8(htmlFragment(publication));

    if (!parser.isSet(kOutput)) {
        // Raw bytes go out through fwrite because a PDF is binary and the HTML is already encoded.
        // The flush belongs to the check: a short text can fit in the buffer and fail only when it
        // is really written.
        if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
            std::fflush(stdout) != 0)
            return adminFail(QStringLiteral("Výstup sa nepodarilo zapísať."));
        return 0;
    }
    const QString path = parser.value(kOutput);
    QSaveFile file(path);
    // The order matters, and the first step that fails skips the rest. A QSaveFile destroyed
    // without a commit discards its temporary file, so an older file at this path keeps its
    // contents.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return adminFail(QStringLiteral("Súbor %1 sa nepodarilo zapísať.").arg(path));
    return 0;
}

namespace {

// A member team of the competition by name, compared as the program compares names; 0 after
// printing why there is none.
qint64 teamIdByName(Connection& connection, int competitionId, const QString& name)
{
    Query q(connection);
    const QList<qint64> found = LeagueStore(q).membersNamed({competitionId}, name);
    // Two teams that match the same name are refused rather than the first being picked, since the
    // output would then be about a team the user may not have meant. Past this test the list has
    // exactly one element, which makes constFirst valid.
    if (found.size() != 1) {
        adminFail(found.isEmpty() ? QStringLiteral("Mužstvo „%1“ v súťaži nehrá.").arg(name)
                                  : QStringLiteral("Mužstiev s názvom „%1“ je v súťaži viac.").arg(name));
        return 0;
    }
    return found.constFirst();
}

} // namespace

int publishOutput(const QStringList& args, Output what)
{
    // The table entry is fetched before the parser is set up, because the command's name, its help
    // text and the choice of options all come from it.
    const OutputEntry& output = outputEntry(what);
    const QString command = QString::fromUtf8(output.command);
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(output.description));
    parser.addOption(folderOption());
    const QCommandLineOption competitionOption(QStringLiteral("competition"), QStringLiteral("Názov súťaže."),
                                               QStringLiteral("NÁZOV"));
    const QCommandLineOption dateOption(QStringLiteral("date"), QStringLiteral("Deň zápasov."),
                                        QStringLiteral("RRRR-MM-DD"));
    const QCommandLineOption teamOption(QStringLiteral("team"), QStringLiteral("Názov mužstva."),
                                        QStringLiteral("NÁZOV"));
    parser.addOption(competitionOption);
    // An option is declared only for an output that uses it, so giving --date to one that covers
    // no single day is reported as an unknown option instead of being ignored.
    if (output.forDay)
        parser.addOption(dateOption);
    if (output.forTeam)
        parser.addOption(teamOption);
    parser.addOptions(publishOptions());
    if (const int code = parseAdminArguments(parser, command, args); code >= 0)
        return code;
    if (const int code = checkPublishFormat(parser); code >= 0)
        return code;
    if (!parser.isSet(competitionOption))
        return adminFail(QStringLiteral("Chýba --competition NÁZOV."), 2);
    // Stays a null date for an output that is not for one day.
    QDate date;
    if (output.forDay) {
        if (!parser.isSet(dateOption))
            return adminFail(QStringLiteral("Chýba --date RRRR-MM-DD."), 2);
        date = QDate::fromString(parser.value(dateOption), Qt::ISODate);
        // The length test refuses text that goes on after a valid date: 2025-09-14T18:00 can be
        // read by Qt as the 14th, but it has 16 characters instead of 10.
        if (!date.isValid() || parser.value(dateOption).size() != 10)
            return adminFail(
                QStringLiteral("Neplatný dátum %1: použite RRRR-MM-DD.").arg(parser.value(dateOption)), 2);
    }
    if (output.forTeam && !parser.isSet(teamOption))
        return adminFail(QStringLiteral("Chýba --team NÁZOV."), 2);

    return publishFromFolder(parser, parser.value(competitionOption), what,
                             {date, parser.value(teamOption), nullptr});
}

int publishFromFolder(const QCommandLineParser& parser, const QString& competition, Output what,
                      const PublishChoices& choices)
{
    const OutputEntry& output = outputEntry(what);
    const QString folder = adminFolder(parser);
    Connection connection;
    if (!openAdminDatabase(connection, folder))
        return 1;
    const int competitionId = competitionIdByName(connection, competition);
    if (competitionId == 0)
        return 1;
    qint64 team = 0;
    // The assignment inside the condition is intended. The name is looked up only for a team
    // output; for the others team stays 0, which here means no team, while a 0 from teamIdByName
    // means that the reason is already printed.
    if (output.forTeam && (team = teamIdByName(connection, competitionId, choices.team)) == 0)
        return 1;
    Query q(connection);
    // The points from the folder's settings, read only for an output that counts them.
    LeagueStore store(q, adminFolderPath(folder));
    // An output that counts no points gets a default Scoring, so the folder's settings are not
    // consulted for it.
    const Scoring scoring = output.scored ? store.scoring({competitionId}) : Scoring();
    return writePublication(parser, loadPublication(store, {competitionId},
                                                    competitionName(connection, competitionId), what,
                                                    choices.date, scoring, choices.rule, team));
}

int adminResults(const QStringList& args)
{
    return publishOutput(args, Output::Results);
}

int adminSchedule(const QStringList& args)
{
    return publishOutput(args, Output::Schedule);
}

// Like the other one-line commands here, it chooses only the Output. Options, checks and exit
// codes are those of publishOutput, so a change there reaches them all.
int adminForm(const QStringList& args)
{
    return publishOutput(args, Output::FormTable);
}

int adminCrosstable(const QStringList& args)
{
    return publishOutput(args, Output::CrossTable);
}

int adminTeam(const QStringList& args)
{
    return publishOutput(args, Output::TeamCard);
}
