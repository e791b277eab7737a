/*
 * Describes the league table's columns for a sport and turns a row into their contents.
 * tableColumns starts from one common list and reshapes it by the scoring's sport, and
 * recordColumns then picks out the columns a team's record prints. Each column carries its kind,
 * and text and values switch on that kind: text gives one display string, values the separate
 * numbers that belong under the column's export headings. A new kind therefore needs a case in
 * both.
 */
#include "core/table/TableColumns.h"

#include <algorithm>
#include <cmath>

namespace {

using K = TableColumnKind;

// A recordPaperWidth left at 0 keeps the column out of recordColumns.
TableColumn column(K kind, const char* heading, const char* fragmentHeading, QStringList exportHeadings,
                   int gridWidth, int fragmentWidth, int paperWidth, int recordPaperWidth = 0)
{
    TableColumn c;
    c.kind = kind;
    c.heading = QString::fromUtf8(heading);
    c.fragmentHeading = QString::fromUtf8(fragmentHeading);
    c.exportHeadings = std::move(exportHeadings);
    c.gridWidth = gridWidth;
    c.fragmentWidth = fragmentWidth;
    c.paperWidth = paperWidth;
    c.recordPaperWidth = recordPaperWidth;
    return c;
}

QString pairText(qint64 won, qint64 lost)
{
    return QString::number(won) + QStringLiteral(" : ") + QString::number(lost);
}

// Won and lost, and their ratio to three places; a ratio with nothing lost is left empty, as
// no number stands for it.
QVariantList withRatio(qint64 won, qint64 lost)
{
    // The conversion to double prevents whole-number division, and scaling by 1000 around the
    // rounding keeps three places: 75 won and 70 lost give 1.0714..., stored as 1.071. The empty
    // ratio still takes its position, so the list has three entries either way.
    const QVariant ratio =
        lost == 0 ? QVariant() : QVariant(std::round(double(won) / double(lost) * 1000) / 1000);
    return {won, lost, ratio};
}

} // namespace

// The place comes in as text because gridTexts may pass a shared place from the tie rule instead
// of the row's number.
QString TableColumn::text(const Tmuzstva& row, TableView view, const QString& place) const
{
    switch (kind) {
    case K::Place:
        return place;
    case K::Team:
        return row.nazov;
    case K::Played:
        return QString::number(row.zapasy);
    case K::Wins:
        return QString::number(row.wins());
    case K::Draws:
        return QString::number(row.draws());
    case K::Losses:
        return QString::number(row.losses());
    case K::Score:
        return QString::number(row.strelene) + QStringLiteral(" : ") + QString::number(row.obdrzane);
    case K::Points:
        return QString::number(Standings::points(row, view));
    case K::PlusMinus:
        return QString::number(row.plus_minus);
    case K::ExtraWins:
        return QString::number(row.vysledky.extraWins());
    case K::ExtraLosses:
        return QString::number(row.vysledky.extraLosses());
    case K::Sets:
        return pairText(row.strelene, row.obdrzane);
    case K::Balls:
        // Without any known set scores the cell stays empty, since 0 : 0 would read as a real
        // count.
        return row.zapasy_s_loptami == 0 ? QString() : pairText(row.lopty_vyhrane, row.lopty_prehrane);
    }
    return {};
}

// The values match the column's exportHeadings in number and order, so a change to one list has to
// be made in the other.
QVariantList TableColumn::values(const Tmuzstva& row, TableView view, int place) const
{
    switch (kind) {
    case K::Place:
        return {place};
    case K::Team:
        return {row.nazov};
    case K::Played:
        return {row.zapasy};
    case K::Wins:
        return {row.wins()};
    case K::Draws:
        return {row.draws()};
    case K::Losses:
        return {row.losses()};
    case K::Score:
        return {row.strelene, row.obdrzane};
    case K::Points:
        return {Standings::points(row, view)};
    case K::PlusMinus:
        return {row.plus_minus};
    case K::ExtraWins:
        return {row.count(RowOutcome::OvertimeWin), row.count(RowOutcome::ShootoutWin)};
    case K::ExtraLosses:
        // Shootout comes before overtime here, the reverse of the wins, because this column's
        // export headings are in that order.
        return {row.count(RowOutcome::ShootoutLoss), row.count(RowOutcome::OvertimeLoss)};
    case K::Sets:
        return withRatio(row.strelene, row.obdrzane);
    case K::Balls:
        if (row.zapasy_s_loptami == 0)
            return {QVariant(), QVariant(), QVariant()};
        return withRatio(row.lopty_vyhrane, row.lopty_prehrane);
    }
    return {};
}

TableColumns tableColumns(const Scoring& scoring)
{
    // The name gets the room a long club name needs; the numbers what their headings need.
    TableColumns columns{
        column(K::Place, "", "Poradie", {QStringLiteral("Poradie")}, 35, 46, 5),
        column(K::Team, "MUŽSTVO", "Mužstvo", {QStringLiteral("Mužstvo")}, 200, 250, 35),
        column(K::Played, "ZÁPASY", "Zápasy", {QStringLiteral("Zápasy")}, 55, 49, 9, 12),
        column(K::Wins, "VÝHRY", "V", {QStringLiteral("Výhry")}, 55, 33, 8, 12),
        column(K::Draws, "REMÍZY", "R", {QStringLiteral("Remízy")}, 55, 33, 9, 12),
        column(K::Losses, "PREHRY", "P", {QStringLiteral("Prehry")}, 55, 31, 9, 12),
        column(K::Score, "SKÓRE", "Skóre", {QStringLiteral("Strelené góly"), QStringLiteral("Obdržané góly")},
               100, 65, 10, 14),
        column(K::Points, "BODY", "Body", {QStringLiteral("Body")}, 60, 49, 7, 10),
    };
    // Positions 0 and 1 hold in every sport; the branches below shift only those from 4 on.
    columns[0].gridAlign = ColumnAlign::Right;
    columns[1].gridAlign = ColumnAlign::Left;
    columns[1].centred = false;
    if (playsOn(scoring.sport)) {
        // The draws give way to the results after overtime or a shootout, in the leagues' order:
        // wins in regulation time, after overtime or a shootout, losses after them, in regulation.
        columns.removeAt(4);
        columns[1].paperWidth = 31;
        // With the draws gone, position 4 holds the losses. The two inserts push them to 6, so the
        // order becomes wins, extra wins, extra losses, losses, score, points.
        columns.insert(4, column(K::ExtraWins, "VÝHRY PP/SN", "VP",
                                 {QStringLiteral("Výhry po predĺžení"), QStringLiteral("Výhry po nájazdoch")},
                                 90, 33, 9, 12));
        columns.insert(5,
                       column(K::ExtraLosses, "PREHRY PP/SN", "PP",
                              {QStringLiteral("Prehry po nájazdoch"), QStringLiteral("Prehry po predĺžení")},
                              95, 33, 9, 12));
    } else if (playsSets(scoring.sport)) {
        // Removing the draws moves the score from position 6 to 5, where it is turned into the
        // sets in place and keeps its widths. On paper the draws' 9 and the 5 taken from the name
        // make up the 14 of the rally points.
        columns.removeAt(4);
        columns[1].paperWidth = 30;
        TableColumn& sets = columns[5];
        sets.kind = K::Sets;
        sets.heading = QStringLiteral("SETY");
        sets.fragmentHeading = QStringLiteral("Sety");
        sets.exportHeadings = {QStringLiteral("Vyhrané sety"), QStringLiteral("Prehraté sety"),
                               QStringLiteral("Podiel setov")};
        // A team's record counts no rally points.
        columns.insert(6, column(K::Balls, "LOPTY", "Lopty",
                                 {QStringLiteral("Vyhrané lopty"), QStringLiteral("Prehraté lopty"),
                                  QStringLiteral("Podiel lôpt")},
                                 110, 75, 14));
    } else if (!hasDraws(scoring.sport)) {
        // Only the headings change here: the kind stays Score, so text and values treat baskets
        // exactly as goals.
        columns.removeAt(4);
        TableColumn& score = columns[5];
        score.heading = QStringLiteral("KOŠE");
        score.fragmentHeading = QStringLiteral("Koše");
        score.exportHeadings = {QStringLiteral("Dané koše"), QStringLiteral("Dostané koše")};
    }
    // Appended last, so the fixed positions used above do not depend on this setting.
    if (scoring.PlusMinus)
        columns.append(column(K::PlusMinus, "+/-", "+/- Body", {QStringLiteral("+/-")}, 60, 49, 8));
    return columns;
}

TableColumns recordColumns(const TableColumns& columns)
{
    TableColumns record;
    // Place, team, rally points and plus-minus have no record width and drop out; the rest keep
    // their order. For volleyball that leaves played, wins, losses, sets and points.
    std::copy_if(columns.cbegin(), columns.cend(), std::back_inserter(record),
                 [](const TableColumn& c) { return c.recordPaperWidth > 0; });
    return record;
}
