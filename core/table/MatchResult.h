#pragma once

#include "core/store/LeagueStore.h"

#include <QList>

#include <array>

// A played match's result: the score (in volleyball the sets won), how it was decided and, where
// the sport has them and they are known, the scores of its sets.
struct MatchResult
{
    qint64 home = 0;
    qint64 away = 0;
    Decided decided = Decided::Regulation;
    QList<SetScore> sets;

    bool operator==(const MatchResult&) const = default;
};

// Who won a match.
enum class Outcome { HomeWin, AwayWin, Draw };

// The outcome of a score: home win when a > b, away win when a < b, else a draw.
Outcome Zisti_vysledok(qint64 a, qint64 b);
Outcome Zisti_vysledok(const MatchResult& result);

// A match as one side's table row counts it: a win and a loss in regulation time (a forfeit
// too), a draw, and the wins and losses after overtime and after a shootout of the sports that
// play on after a level game. Every row sizes its counts by kRowOutcomes.
enum class RowOutcome { Win, Draw, Loss, OvertimeWin, OvertimeLoss, ShootoutWin, ShootoutLoss };
inline constexpr int kRowOutcomes = 7;

// The outcome for the home side (home) or the away side.
RowOutcome rowOutcome(Outcome outcome, bool home);
// The same with how the match was decided.
RowOutcome rowOutcome(const MatchResult& result, bool home);

// Whether the outcome is a win, in regulation time or after overtime or a shootout.
inline bool isWin(RowOutcome o)
{
    return o == RowOutcome::Win || o == RowOutcome::OvertimeWin || o == RowOutcome::ShootoutWin;
}

// The points a side gets for its outcome.
qint64 pointsFor(const Scoring& scoring, RowOutcome outcome);
// The points a side gets for a match: by its outcome, in volleyball by the count of sets.
qint64 matchPoints(const Scoring& scoring, const MatchResult& result, bool home);

// A row's matches counted by their outcome.
class OutcomeCounts
{
public:
    int count(RowOutcome o) const { return m_counts.at(std::size_t(o)); }
    void add(RowOutcome o) { ++m_counts.at(std::size_t(o)); }

    int wins() const { return count(RowOutcome::Win); }
    int draws() const { return count(RowOutcome::Draw); }
    int losses() const { return count(RowOutcome::Loss); }
    // Wins and losses after overtime or a shootout ("VP", "PP").
    int extraWins() const { return count(RowOutcome::OvertimeWin) + count(RowOutcome::ShootoutWin); }
    int extraLosses() const { return count(RowOutcome::OvertimeLoss) + count(RowOutcome::ShootoutLoss); }

private:
    std::array<int, kRowOutcomes> m_counts{};
};
