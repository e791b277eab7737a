#pragma once

#include "core/store/LeagueStore.h"

#include <QList>

#include <array>

// How a match was decided. A sport that plays on after a level game (overtime, a shootout)
// scores those results differently; a forfeit is the result the league awarded.
enum class Decided { Regulation, Overtime, Shootout, Forfeit };

// The score of one set, for the sports that play in sets.
struct SetScore
{
    int home = 0;
    int away = 0;

    bool operator==(const SetScore&) const = default;
};

// A played match's result: the score, how it was decided and, where the sport has them, its sets.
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

// A match as one side's table row counts it. The sports that play on after a level game will
// add a win and a loss after overtime here; every row sizes its counts by kRowOutcomes.
enum class RowOutcome { Win, Draw, Loss };
inline constexpr int kRowOutcomes = 3;

// The outcome for the home side (home) or the away side.
RowOutcome rowOutcome(Outcome outcome, bool home);

// The points a side gets for its outcome.
qint64 pointsFor(const Scoring& scoring, RowOutcome outcome);

// A row's matches counted by their outcome.
class OutcomeCounts
{
public:
    int count(RowOutcome o) const { return m_counts.at(std::size_t(o)); }
    void add(RowOutcome o) { ++m_counts.at(std::size_t(o)); }

    int wins() const { return count(RowOutcome::Win); }
    int draws() const { return count(RowOutcome::Draw); }
    int losses() const { return count(RowOutcome::Loss); }

private:
    std::array<int, kRowOutcomes> m_counts{};
};
