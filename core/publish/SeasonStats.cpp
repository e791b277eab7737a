/*
 * Turns the stored match rows of a season into played matches and works out of them the ordered
 * table, its progress day by day, the teams' form, the cross table and the card of one team.
 * seasonMatches makes the list the other calculations take. Its order matters: progress joins
 * neighbouring matches of one date into a day, and form and streaks read the list as running from
 * oldest to newest. Only orderTable changes what it is given; the others return new values.
 */
#include "core/publish/SeasonStats.h"

#include "core/publish/Outputs.h"
#include "core/store/Database.h"
#include "core/util/Error.h"

#include <QSet>

#include <algorithm>

// One match for each row, in the same order. Goals of an unplayed match are set to 0, so `played`
// has to be asked before a score is used.
QList<PlayedMatch> seasonMatches(const QList<MatchRecord>& stored)
{
    QList<PlayedMatch> matches;
    matches.reserve(stored.size());
    // A date read as a day, not parsed as a moment, and the matches of a day come together:
    // each date is read once. A season of a large league has thousands of rows.
    QVariant lastDate;
    QDate lastDay;
    for (const MatchRecord& r : stored) {
        PlayedMatch m;
        // A row out of date order only costs another reading of its date; the day it gets is still
        // its own.
        if (matches.isEmpty() || r.date != lastDate) {
            lastDate = r.date;
            lastDay = Query::variantDate(r.date);
        }
        m.date = lastDay;
        m.home = r.home;
        m.away = r.away;
        // Both goals must be there: 0 : 0 is a played match, while a row with one goal missing is
        // not.
        m.played = !r.homeGoals.isNull() && !r.awayGoals.isNull();
        m.homeGoals = m.played ? Query::variantInteger(r.homeGoals) : 0;
        m.awayGoals = m.played ? Query::variantInteger(r.awayGoals) : 0;
        m.forfeit = r.forfeit;
        m.decided = r.decided;
        if (!r.sets.isEmpty())
            m.sets = storedSets(r.sets);
        matches.append(m);
    }
    return matches;
}

// Gives the table its matches, then orders it. The rows' totals are not counted here, so they must
// already hold the results up to the same day. `upTo` is inclusive and a null date sets no limit:
// with 10 May, a match of 11 May stays in the list but as not played.
void orderTable(Standings& table, const QList<PlayedMatch>& matches, const QDate& upTo)
{
    table.matches.clear();
    table.matches.reserve(matches.size());
    for (const PlayedMatch& m : matches)
        table.matches.append(
            TieMatch{m.home, m.away, m.result(), m.played && (!upTo.isValid() || m.date <= upTo)});
    table.order(kOverall);
}

// A forfeit hides the way the match was decided, so "3 : 0 K" never gets a second mark. Nothing
// here asks whether the match was played; callers leave out the others first.
QString scoreText(const PlayedMatch& m)
{
    QString s = QString::number(m.homeGoals) + QStringLiteral(" : ") + QString::number(m.awayGoals);
    if (m.forfeit)
        s += QStringLiteral(" K");
    else if (const QString decided = decidedText(m.decided); !decided.isEmpty())
        s += QLatin1Char(' ') + decided;
    return s;
}

SeasonProgress seasonProgress(const Standings& members, const QList<PlayedMatch>& matches)
{
    SeasonProgress p;
    Standings running;
    running.scoring = members.scoring;
    running.rule = members.rule;
    running.muzstva = members.muzstva;
    running.vycisti();
    QHash<qint64, int> indexOf;
    // Goes from the back so that, should an id repeat, the first row's index is the one that
    // stays.
    for (int i = int(running.muzstva.size()) - 1; i >= 0; --i)
        indexOf.insert(running.muzstva.at(i).id_muzstvo, i);

    // Indexes into `matches`, which serve for running.matches too, as every match, played or not,
    // is appended there in the same order.
    QList<qsizetype> played;
    running.matches.reserve(matches.size());
    for (qsizetype k = 0; k < matches.size(); ++k) {
        const PlayedMatch& m = matches.at(k);
        if (m.played)
            played.append(k);
        running.matches.append(TieMatch{m.home, m.away, m.result(), false});
    }
    // Each pass takes one run of equal dates. With played matches 0, 1 and 3, the first two on one
    // day, `end` stops at 2 and the next pass begins with match 3.
    for (qsizetype first = 0; first < played.size();) {
        const QDate day = matches.at(played.at(first)).date;
        qsizetype end = first;
        for (; end < played.size() && matches.at(played.at(end)).date == day; ++end) {
            const PlayedMatch& m = matches.at(played.at(end));
            running.applyMatch(m.home, m.away, m.result(), kOverall);
            running.matches[played.at(end)].played = true;
        }
        // Ordered from the rows in their loaded order, as the table of these matches would
        // be: the order of teams level in everything then matches the table window's. The
        // rule's matches are those orderTable gives it for the day, kept up to date here
        // rather than built anew every day.
        Standings table = running;
        // Only the copy is ordered: positions, points and p.teams all go by the row order of
        // `running`.
        table.order(kOverall);
        QVector<int> positions(running.muzstva.size());
        QVector<qint64> points(running.muzstva.size());
        for (int r = 0; r < table.muzstva.size(); ++r) {
            const Tmuzstva& row = table.muzstva.at(r);
            const int i = indexOf.value(row.id_muzstvo);
            // A team loaded at index 2 and now at the top (r = 0) gets positions[2] = 1.
            positions[i] = r + 1;
            points[i] = Standings::points(row, kOverall);
        }
        p.days.append(day);
        p.positions.append(positions);
        p.points.append(points);
        first = end;
    }
    p.teams = running.muzstva;
    // Also run when nothing has been played, so finalOrder lists the teams even where there are no
    // days. Its numbers are indexes into p.teams.
    Standings last = running;
    orderTable(last, matches, QDate());
    for (const Tmuzstva& row : last.muzstva)
        p.finalOrder.append(indexOf.value(row.id_muzstvo));
    return p;
}

QStringList matchdayLabels(const QList<QDate>& days, bool rounds)
{
    QStringList labels;
    for (int i = 0; i < days.size(); ++i)
        labels.append(rounds ? QStringLiteral("%1. kolo").arg(i + 1) : publishDate(days.at(i)));
    return labels;
}

// The last `count` marks of each team, oldest first. A team with no played match has no entry.
QHash<qint64, QString> teamForm(const QList<PlayedMatch>& matches, int count)
{
    // By the row's outcome: a win, a draw, a loss, then the wins and losses after overtime or a
    // shootout, which mark as the leagues mark them.
    static const char* const kMarks[] = {"V", "R", "P", "VP", "PP", "VP", "PP"};
    // Checks only the number of marks; their order must follow the values of RowOutcome, which
    // index the array.
    static_assert(std::size(kMarks) == kRowOutcomes);
    QHash<qint64, QStringList> marks;
    for (const PlayedMatch& m : matches) {
        if (!m.played)
            continue;
        for (qint64 team : {m.home, m.away}) {
            QStringList& f = marks[team];
            f.append(QLatin1String(kMarks[std::size_t(rowOutcome(m.result(), m.home == team))]));
            if (f.size() > count)
                f.removeFirst();
        }
    }
    // One letter a mark stands as it always did ("VVRPV"); marks of two letters need a space.
    QHash<qint64, QString> form;
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        // One long mark spaces out the whole form: V, VP, P gives "V VP P".
        const bool long_ =
            std::any_of(it->cbegin(), it->cend(), [](const QString& k) { return k.size() > 1; });
        form.insert(it.key(), it->join(long_ ? QStringLiteral(" ") : QString()));
    }
    return form;
}

// Rows are the home teams, columns the away teams, both in the table's order. A cell is a list,
// since a pair may meet more than once on the same ground.
CrossTable crossTable(const Standings& ordered, const QList<PlayedMatch>& matches)
{
    CrossTable t;
    QHash<qint64, int> indexOf;
    for (const Tmuzstva& row : ordered.muzstva) {
        if (indexOf.contains(row.id_muzstvo))
            continue;
        indexOf.insert(row.id_muzstvo, int(t.teams.size()));
        t.teams.append(row.id_muzstvo);
        t.names.append(row.nazov);
    }
    t.cells.fill(QVector<QStringList>(t.teams.size()), t.teams.size());
    for (const PlayedMatch& m : matches) {
        if (!m.played)
            continue;
        const int h = indexOf.value(m.home, -1);
        const int a = indexOf.value(m.away, -1);
        // A match with a team outside the table has no cell and is left out.
        if (h >= 0 && a >= 0)
            t.cells[h][a].append(scoreText(m));
    }
    return t;
}

// Reads the team's played matches once, in list order, and throws when the team has no row in the
// table.
TeamCard teamCard(const Standings& ordered, const QList<PlayedMatch>& matches, qint64 team)
{
    TeamCard card;
    card.team = team;
    QHash<qint64, int> opponentIndex;
    for (const Tmuzstva& row : ordered.muzstva) {
        if (row.id_muzstvo == team) {
            card.name = row.nazov;
            card.deduction = row.korekcia;
        } else if (!opponentIndex.contains(row.id_muzstvo)) {
            opponentIndex.insert(row.id_muzstvo, int(card.opponents.size()));
            card.opponents.append(TeamCard::Opponent{row.id_muzstvo, row.nazov, {}, {}});
        }
    }
    if (card.name.isNull())
        throw AppError(QStringLiteral("Mužstvo nehrá v tejto súťaži."));

    const Scoring& s = ordered.scoring;
    card.scoring = s;
    int wins = 0;
    int unbeaten = 0;
    for (const PlayedMatch& m : matches) {
        if (!m.played || (m.home != team && m.away != team))
            continue;
        const bool home = m.home == team;
        // The records count, and score, a result after overtime or a shootout as such.
        const RowOutcome outcome = rowOutcome(m.result(), home);
        const bool won = outcome == RowOutcome::Win || outcome == RowOutcome::OvertimeWin ||
                         outcome == RowOutcome::ShootoutWin;
        const bool lost = outcome == RowOutcome::Loss || outcome == RowOutcome::OvertimeLoss ||
                          outcome == RowOutcome::ShootoutLoss;
        const qint64 scored = home ? m.homeGoals : m.awayGoals;
        const qint64 conceded = home ? m.awayGoals : m.homeGoals;
        // Every match goes into two records, so `all` stays the sum of home and away.
        for (TeamRecord* r : {home ? &card.home : &card.away, &card.all}) {
            ++r->played;
            r->results.add(outcome);
            r->scored += scored;
            r->conceded += conceded;
            r->points += matchPoints(s, m.result(), home);
        }
        // A draw ends the wins but not the unbeaten run: win, win, draw, win, loss gives 2 and 4.
        wins = won ? wins + 1 : 0;
        unbeaten = !lost ? unbeaten + 1 : 0;
        card.longestWins = std::max(card.longestWins, wins);
        card.longestUnbeaten = std::max(card.longestUnbeaten, unbeaten);
        const qint64 margin = scored - conceded;
        const auto marginOf = [team](const PlayedMatch& x) {
            return x.home == team ? x.homeGoals - x.awayGoals : x.awayGoals - x.homeGoals;
        };
        // Strict comparison, here and for the defeat, keeps the earlier of two equal margins.
        if (margin > 0 && (!card.biggestWin || margin > marginOf(*card.biggestWin)))
            card.biggestWin = m;
        if (margin < 0 && (!card.biggestDefeat || margin < marginOf(*card.biggestDefeat)))
            card.biggestDefeat = m;
        const qint64 opponent = home ? m.away : m.home;
        if (const int i = opponentIndex.value(opponent, -1); i >= 0)
            (home ? card.opponents[i].home : card.opponents[i].away).append(scoreText(m));
    }
    return card;
}
