/*
 * Holds the one list of outputs and turns a request for any of them into a Publication.
 * loadPublication finds the entry by its Output value, packs its arguments into an OutputRequest
 * and calls the entry's builder, which loads the data and hands it to the matching publication
 * function. Names come from the same list, so the builders' own titles depend on it too.
 */
#include "core/publish/OutputTable.h"

#include "core/publish/StatsOutputs.h"
#include "core/util/Error.h"

namespace {

Publication table(const OutputRequest& r)
{
    // Three entries share this builder; whatever is neither home nor away is taken as the overall
    // table.
    const TableView view = r.what == Output::TableHome   ? kHome
                           : r.what == Output::TableAway ? kAway
                                                         : kOverall;
    return tablePublication(openedTable(r.store, r.scope, r.scoring, view, r.rule), view, r.competition);
}

// Throws AppError through resultsPublication when no match falls on the day, so the caller never
// gets an empty list of results.
Publication results(const OutputRequest& r)
{
    return resultsPublication(loadMatchLinesOn(r.store, r.scope, r.date), r.date, r.competition);
}

Publication schedule(const OutputRequest& r)
{
    return schedulePublication(loadMatchLines(r.store, r.scope), r.competition);
}

// Serves five entries and passes r.what on, as that alone tells them apart.
Publication stats(const OutputRequest& r)
{
    return statsPublication(r.store, r.scope, r.competition, r.what, r.scoring, r.team, r.rule);
}

} // namespace

const QList<OutputEntry>& outputTable()
{
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid. The named fields must follow the order of their declaration in OutputEntry; those
    // left out keep its defaults.
    static const QList<OutputEntry> outputs{
        {.what = Output::TableOverall, .name = "Tabuľka – celkom", .build = table, .scored = true},
        {.what = Output::TableHome, .name = "Tabuľka – doma", .build = table, .scored = true},
        {.what = Output::TableAway, .name = "Tabuľka – vonku", .build = table, .scored = true},
        {.what = Output::Results,
         .name = "Výsledky dňa",
         .build = results,
         .forDay = true,
         .command = "results",
         .description = "Vypíše výsledky zápasov jedného dňa súťaže."},
        {.what = Output::Schedule,
         .name = "Rozpis súťaže",
         .build = schedule,
         .inParts = true,
         .command = "schedule",
         .description = "Vypíše rozpis súťaže: všetky zápasy po dňoch, odohrané s výsledkom."},
        {.what = Output::FormTable,
         .name = "Tabuľka s formou",
         .build = stats,
         .scored = true,
         .command = "form",
         .description = "Vypíše tabuľku súťaže s formou: posledných päť výsledkov mužstva."},
        {.what = Output::CrossTable,
         .name = "Krížová tabuľka",
         .build = stats,
         .scored = true,
         .command = "crosstable",
         .description = "Vypíše krížovú tabuľku súťaže: domáci v riadkoch, hostia v stĺpcoch."},
        {.what = Output::TeamCard,
         .name = "Karta mužstva",
         .build = stats,
         .forTeam = true,
         .scored = true,
         .command = "team",
         .description = "Vypíše kartu mužstva: bilanciu, série, najvyššie výsledky a zápasy so súpermi."},
        {.what = Output::PositionsChart,
         .name = "Graf poradia po kolách",
         .build = stats,
         .chart = true,
         .scored = true},
        {.what = Output::PointsChart,
         .name = "Graf bodov po kolách",
         .build = stats,
         .chart = true,
         .scored = true},
    };
    return outputs;
}

const OutputEntry& outputEntry(Output what)
{
    for (const OutputEntry& e : outputTable())
        if (e.what == what)
            return e;
    throw AppError(QStringLiteral("Neznámy výstup"));
}

QString outputName(Output what)
{
    return QString::fromUtf8(outputEntry(what).name);
}

Publication loadPublication(const LeagueStore& store, Scope scope, const QString& competition, Output what,
                            const QDate& date, const Scoring& scoring, const TieRule* rule, qint64 team)
{
    // The values are given by position, in the order of OutputRequest's fields. The request is a
    // temporary holding references to the arguments, so a builder must not keep it after
    // returning.
    return outputEntry(what).build({store, scope, competition, what, date, scoring, rule, team});
}
