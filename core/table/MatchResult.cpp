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
    return (outcome == Outcome::HomeWin) == home ? RowOutcome::Win : RowOutcome::Loss;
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
    }
    return 0;
}
