// `ligovka-admin fixtures`: a competition's order of play, written as the "Rozpis" window writes it.
#include "core/planning/Fixtures.h"
#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "tools/Admin.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// A date as the option gives it: YYYY-MM-DD and a real calendar day.
QDate isoDate(const QString& text)
{
    // The pattern is needed besides fromString because Qt's ISO parser also takes text that goes
    // on after the date, such as 2025-09-06T18:00. The pattern alone is not enough either:
    // 2025-02-30 matches it, and only fromString turns it into an invalid date. Both refusals
    // reach the caller as an invalid QDate, so one isValid() check covers them.
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return form.match(text).hasMatch() ? QDate::fromString(text, Qt::ISODate) : QDate();
}

} // namespace

// Checks every option before the database is opened, so a mistyped command ends with code 2 and
// touches no records. After that it resolves the competition, prepares the whole list, stores it
// and prints the same list, one match to a line. Failures to open the database or to find the
// competition return 1.
int adminFixtures(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vytvorí rozpis zápasov súťaže bez zápasov (každý s každým) a vypíše ho: "
                       "kolo, dátum, domáci, hostia, oddelené tabulátorom (UTF-8)."));
    parser.addOption(folderOption());
    const QCommandLineOption competitionOption(QStringLiteral("competition"), QStringLiteral("Názov súťaže."),
                                               QStringLiteral("NÁZOV"));
    const QCommandLineOption startOption(QStringLiteral("start"), QStringLiteral("Dátum prvého kola."),
                                         QStringLiteral("RRRR-MM-DD"));
    const QCommandLineOption daysOption(QStringLiteral("days"),
                                        QStringLiteral("Kolá po dňoch, %1 až %2 (predvolené 7).")
                                            .arg(Fixtures::kMinDays)
                                            .arg(Fixtures::kMaxDays),
                                        QStringLiteral("N"), QStringLiteral("7"));
    const QCommandLineOption legsOption(QStringLiteral("legs"),
                                        QStringLiteral("Počet kôl každý s každým, 1 alebo 2 (predvolené 2)."),
                                        QStringLiteral("1|2"), QStringLiteral("2"));
    const QCommandLineOption secondOption(
        QStringLiteral("second-start"),
        QStringLiteral("Začiatok odvetnej časti (predvolený: o jeden odstup po poslednom kole prvej časti)."),
        QStringLiteral("RRRR-MM-DD"));
    const QCommandLineOption seedOption(
        QStringLiteral("seed"), QStringLiteral("Náhodný žreb z tohto čísla (rovnaké číslo, rovnaký žreb)."),
        QStringLiteral("N"));
    const QCommandLineOption noDrawOption(QStringLiteral("no-draw"),
                                          QStringLiteral("Bez žrebu: mužstvá v poradí ich čísel."));
    parser.addOptions(
        {competitionOption, startOption, daysOption, legsOption, secondOption, seedOption, noDrawOption});
    // A negative code means carry on; zero or more is the exit code of a command that is already
    // finished.
    if (const int code = parseAdminArguments(parser, QStringLiteral("fixtures"), args); code >= 0)
        return code;

    if (!parser.isSet(competitionOption))
        return adminFail(QStringLiteral("Chýba --competition NÁZOV."), 2);
    if (!parser.isSet(startOption))
        return adminFail(QStringLiteral("Chýba --start RRRR-MM-DD."), 2);
    Fixtures::Options options;
    options.start = isoDate(parser.value(startOption));
    if (!options.start.isValid())
        return adminFail(QStringLiteral("Dátum %1 nie je v tvare RRRR-MM-DD.").arg(parser.value(startOption)),
                         2);
    bool ok = false;
    // Without --days the parser hands over the option's default, the text 7, so that value goes
    // through the same conversion and range check as a typed one.
    options.days = parser.value(daysOption).toInt(&ok);
    if (!ok || options.days < Fixtures::kMinDays || options.days > Fixtures::kMaxDays)
        return adminFail(QStringLiteral("--days musí byť celé číslo od %1 do %2.")
                             .arg(Fixtures::kMinDays)
                             .arg(Fixtures::kMaxDays),
                         2);
    const QString legs = parser.value(legsOption);
    // The comparison is on the text, so 02 or +2 is refused although toInt would read both as 2.
    // After it the conversion below cannot fail.
    if (legs != QLatin1String("1") && legs != QLatin1String("2"))
        return adminFail(QStringLiteral("--legs môže byť 1 alebo 2."), 2);
    options.legs = legs.toInt();
    if (parser.isSet(secondOption)) {
        if (options.legs == 1)
            return adminFail(QStringLiteral("--second-start patrí len k --legs 2."), 2);
        // When --second-start is absent the field stays an invalid date, and that is the mark by
        // which the default is filled in once the number of teams is known.
        options.secondStart = isoDate(parser.value(secondOption));
        if (!options.secondStart.isValid())
            return adminFail(
                QStringLiteral("Dátum %1 nie je v tvare RRRR-MM-DD.").arg(parser.value(secondOption)), 2);
    }
    if (parser.isSet(seedOption) && parser.isSet(noDrawOption))
        return adminFail(QStringLiteral("--seed a --no-draw sa vylučujú."), 2);
    options.draw = !parser.isSet(noDrawOption);
    if (parser.isSet(seedOption)) {
        // The seed is an unsigned 64-bit number: 0 is accepted, while -1, 1.5 or anything above
        // 18446744073709551615 leaves ok false and ends with code 2.
        options.seed = parser.value(seedOption).toULongLong(&ok);
        if (!ok)
            return adminFail(QStringLiteral("--seed musí byť celé nezáporné číslo."), 2);
    } else {
        // This branch also runs with --no-draw; there draw is already false, so the random seed
        // goes along with the draw switched off.
        options.seed = QRandomGenerator::system()->generate64();
    }

    Connection connection;
    if (!openAdminDatabase(connection, adminFolder(parser)))
        return 1;
    // Zero is the helper's answer for no usable competition, and the command then ends with 1
    // without adding a message of its own.
    const int competitionId = competitionIdByName(connection, parser.value(competitionOption));
    if (competitionId == 0)
        return 1;
    Query q(connection);
    const QList<qint64> members = Fixtures::competitionMembers(q, competitionId);
    // The default needs the member count, so it has to wait for the database. By the option's help
    // it falls one interval after the last round of the first part: four teams meet in three
    // rounds, so a start on 2025-09-06 with 7 days gives rounds on the 6th, 13th and 20th and a
    // second part from the 27th.
    if (!options.secondStart.isValid())
        options.secondStart = Fixtures::defaultSecondStart(options.start, options.days, int(members.size()));
    const QList<Fixtures::Fixture> list = Fixtures::prepareFixtures(q, competitionId, options);
    // Storing comes before printing, so a failed output below returns an error although this call
    // has already completed.
    Fixtures::writeFixtures(q, competitionId, list);

    // One lookup table serves both team columns of every line. A key missing from it would print
    // as an empty column, because QHash::value returns an empty string.
    const QHash<qint64, QString> names = LeagueStore(q).teamNamesByKey();
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    for (const Fixtures::Fixture& f : list)
        out << f.round << '\t' << f.date.toString(Qt::ISODate) << '\t' << names.value(f.home) << '\t'
            << names.value(f.away) << '\n';
    // The stream buffers its text, so a closed pipe or a full disk may show only when the buffer
    // is written out. Checking the status before the flush could miss that.
    out.flush();
    if (out.status() != QTextStream::Ok)
        return adminFail(QStringLiteral("Výstup sa nepodarilo zapísať."));
    return 0;
}
