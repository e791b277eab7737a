/*
 * Turns a final score into what each side's table row records: first who won, then the outcome
 * from that side's view, refined by how the match was decided, and last the points, which sports
 * played in sets take from the sets instead.
 */
#include "core/table/MatchResult.h"

Outcome Zisti_vysledok(qint64 a, qint64 b)
{
    if (a > b)
        return Outcome::HomeWin;
    if (a < b)
        return Outcome::AwayWin;
    return Outcome::Draw;
}

Outcome Zisti_vysledok(const MatchResult& result)
{
    return Zisti_vysledok(result.home, result.away);
}

RowOutcome rowOutcome(Outcome outcome, bool home)
{
    if (outcome == Outcome::Draw)
        return RowOutcome::Draw;
    // For an away win seen from the away side this compares false == false, which gives Win. A
    // draw would pass the same way, so it has to leave first.
    return (outcome == Outcome::HomeWin) == home ? RowOutcome::Win : RowOutcome::Loss;
}

RowOutcome rowOutcome(const MatchResult& result, bool home)
{
    const RowOutcome o = rowOutcome(Zisti_vysledok(result), home);
    // A level score stays a Draw even when decided names overtime or a shootout.
    if (o == RowOutcome::Draw)
        return o;
    const bool win = o == RowOutcome::Win;
    switch (result.decided) {
    case Decided::Overtime:
        return win ? RowOutcome::OvertimeWin : RowOutcome::OvertimeLoss;
    case Decided::Shootout:
        return win ? RowOutcome::ShootoutWin : RowOutcome::ShootoutLoss;
    case Decided::Regulation:
    case Decided::Forfeit:
        break;
    }
    return o;
}

qint64 pointsFor(const Scoring& scoring, RowOutcome outcome)
{
    switch (outcome) {
    case RowOutcome::Win:
        return scoring.W;
    case RowOutcome::Draw:
        return scoring.T;
    case RowOutcome::Loss:
        return scoring.L;
    case RowOutcome::OvertimeWin:
        return scoring.WOT;
    case RowOutcome::OvertimeLoss:
        return scoring.LOT;
    case RowOutcome::ShootoutWin:
        return scoring.WSO;
    case RowOutcome::ShootoutLoss:
        return scoring.LSO;
    }
    return 0;
}

qint64 matchPoints(const Scoring& scoring, const MatchResult& result, bool home)
{
    // The side's own sets go first: a 3 : 1 reaches setPoints as 1, 3 for the away side.
    if (playsSets(scoring.sport))
        return home ? setPoints(scoring, result.home, result.away)
                    : setPoints(scoring, result.away, result.home);
    return pointsFor(scoring, rowOutcome(result, home));
}
