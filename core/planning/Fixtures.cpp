#include "core/planning/Fixtures.h"

#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "core/util/DateFormats.h"
#include "core/util/Error.h"

#include <QSet>

#include <random>

namespace Fixtures {

QList<QList<Pairing>> bergerRounds(int n)
{
    QList<QList<Pairing>> rounds;
    if (n < 2 || n % 2 != 0)
        return rounds;
    // Position n-1 stays put while the others turn round it one step a round. Its own match
    // changes sides every round, and a pair k steps either side of the turning point takes
    // the side that keeps every team's home and away alternating but for one break.
    const int m = n - 1;
    const int fixed = n - 1;
    for (int r = 0; r < m; ++r) {
        QList<Pairing> round;
        round.reserve(n / 2);
        round.append(r % 2 == 0 ? Pairing{r, fixed} : Pairing{fixed, r});
        for (int k = 1; k < n / 2; ++k) {
            const int a = (r + k) % m;
            const int b = (r - k + m) % m;
            round.append(k % 2 == 1 ? Pairing{a, b} : Pairing{b, a});
        }
        rounds.append(round);
    }
    return rounds;
}

int seasonBreaks(int teams, int legs)
{
    if (teams < 2 || teams % 2 != 0)
        return 0;
    return legs * (teams - 2);
}

int roundsPerPart(int teams)
{
    return teams < 2 ? 0 : (teams % 2 == 0 ? teams - 1 : teams);
}

QDate firstPartEnd(const QDate& start, int days, int teams)
{
    return start.addDays(qint64(roundsPerPart(teams) - 1) * days);
}

QDate defaultSecondStart(const QDate& start, int days, int teams)
{
    return firstPartEnd(start, days, teams).addDays(days);
}

QDate nextSaturday(const QDate& today)
{
    const int ahead = (Qt::Saturday - today.dayOfWeek() + 7) % 7;
    return today.addDays(ahead == 0 ? 7 : ahead);
}

QString createdText(const QList<Fixture>& fixtures)
{
    const qsizetype n = fixtures.size();
    int rounds = 0;
    for (const Fixture& f : fixtures)
        rounds = std::max(rounds, f.round);
    const QString made = n == 1               ? QStringLiteral("Vytvorený %1 zápas")
                         : (n >= 2 && n <= 4) ? QStringLiteral("Vytvorené %1 zápasy")
                                              : QStringLiteral("Vytvorených %1 zápasov");
    return made.arg(n) +
           (rounds == 1 ? QStringLiteral(" v 1 kole") : QStringLiteral(" v %1 kolách").arg(rounds));
}

QString noCompetitionText()
{
    return QStringLiteral("Nie je zvolená aktívna súťaž. Vyberte ju v hlavnom okne.");
}

QString tooFewMembersText()
{
    return QStringLiteral(
        "Súťaž má menej ako dve mužstvá. Rozpis sa dá vytvoriť až pre dve a viac mužstiev.");
}

QString hasMatchesText()
{
    return QStringLiteral("Súťaž už má zápasy. Rozpis sa dá vytvoriť len pre súťaž bez zápasov.");
}

QString membersChangedText()
{
    return QStringLiteral("Mužstvá súťaže sa medzitým zmenili. Vytvorte rozpis znova.");
}

QString secondPartTooEarlyText(const QDate& firstEnd)
{
    return QStringLiteral("Odvetná časť musí začať až po poslednom kole prvej časti (%1).")
        .arg(ShortDateText(firstEnd));
}

namespace {

// Fisher-Yates on a generator whose sequence the standard fixes, so that one seed gives one
// draw with any standard library.
void shuffle(QList<qint64>& members, quint64 seed)
{
    std::mt19937_64 random(seed);
    for (qsizetype i = members.size() - 1; i > 0; --i) {
        const quint64 bound = quint64(i) + 1;
        // Rejection keeps every place equally likely.
        const quint64 limit = std::mt19937_64::max() - std::mt19937_64::max() % bound;
        quint64 x;
        do
            x = random();
        while (x >= limit);
        members.swapItemsAt(i, qsizetype(x % bound));
    }
}

} // namespace

QList<qint64> drawOrder(QList<qint64> members, quint64 seed)
{
    std::sort(members.begin(), members.end());
    shuffle(members, seed);
    return members;
}

QList<Fixture> planFixtures(QList<qint64> members, const Options& options)
{
    const int teams = int(members.size());
    if (teams < 2)
        throw AppError(tooFewMembersText());
    if (options.days < kMinDays || options.days > kMaxDays)
        throw AppError(QStringLiteral("Kolá po dňoch musia byť od %1 do %2.").arg(kMinDays).arg(kMaxDays));
    if (options.legs != 1 && options.legs != 2)
        throw AppError(QStringLiteral("Počet kôl každý s každým môže byť 1 alebo 2."));
    if (!options.start.isValid() || (options.legs == 2 && !options.secondStart.isValid()))
        throw AppError(QStringLiteral("Dátum začiatku nie je platný."));
    const QDate firstEnd = firstPartEnd(options.start, options.days, teams);
    if (options.legs == 2 && options.secondStart <= firstEnd)
        throw AppError(secondPartTooEarlyText(firstEnd));

    if (options.draw)
        members = drawOrder(members, options.seed);
    else
        std::sort(members.begin(), members.end());
    const int positions = teams + teams % 2; // the last one a bye when odd
    const QList<QList<Pairing>> rounds = bergerRounds(positions);

    QList<Fixture> list;
    list.reserve(qsizetype(teams) * (teams - 1) / 2 * options.legs);
    for (int leg = 0; leg < options.legs; ++leg) {
        const QDate start = leg == 0 ? options.start : options.secondStart;
        const int count = int(rounds.size());
        for (int r = 0; r < count; ++r) {
            const QDate day = start.addDays(qint64(r) * options.days);
            // The return part opens with the first part's last round turned round, so that every
            // team changes sides where the parts meet; the rest follow in their first-part order.
            const int source = leg == 0 ? r : (r + count - 1) % count;
            for (const Pairing& p : rounds.at(source)) {
                if (p.home >= teams || p.away >= teams)
                    continue; // the bye: that team rests
                Fixture f{leg * count + r + 1, day, members.at(p.home), members.at(p.away)};
                if (leg == 1)
                    std::swap(f.home, f.away);
                list.append(f);
            }
        }
    }
    // A date after 9999 has no written form, so it would be stored empty. The whole plan is
    // refused before anything is written.
    const QDate lastStored(9999, 12, 31);
    for (const Fixture& f : std::as_const(list)) {
        if (f.date > lastStored)
            throw AppError(
                QStringLiteral("Kolo %1 by pripadlo na %2, po poslednom dátume, ktorý sa dá uložiť "
                               "(%3). Zvoľte skorší začiatok alebo kratší odstup kôl.")
                    .arg(f.round)
                    .arg(ShortDateText(f.date), ShortDateText(lastStored)));
    }
    return list;
}

QList<qint64> competitionMembers(Query& q, qint64 competition)
{
    return LeagueStore(q).memberKeys({int(competition)});
}

qint64 competitionMatchCount(Query& q, qint64 competition)
{
    return LeagueStore(q).matchCount({int(competition)});
}

namespace {

void checkCompetition(LeagueStore store, qint64 competition)
{
    if (competition <= 0)
        throw AppError(noCompetitionText());
    if (!store.exists({int(competition)}))
        throw AppError(QStringLiteral("Súťaž sa v databáze už nenachádza."));
    if (store.matchCount({int(competition)}) > 0)
        throw AppError(hasMatchesText());
}

} // namespace

QList<Fixture> prepareFixtures(Query& q, qint64 competition, const Options& options)
{
    LeagueStore store(q);
    checkCompetition(store, competition);
    return planFixtures(store.memberKeys({int(competition)}), options);
}

void writeFixtures(Query& q, qint64 competition, const QList<Fixture>& fixtures)
{
    LeagueStore store(q);
    const Scope scope{int(competition)};
    Transaction transaction(q.connection());
    // Two officers writing lists at once: the second waits until the first has committed, and
    // then finds its matches.
    store.lockForWriting(scope);
    // Another copy of the program may have entered a match since the list was planned, or
    // changed the members it was planned for.
    checkCompetition(store, competition);
    QSet<qint64> planned;
    for (const Fixture& f : fixtures)
        planned << f.home << f.away;
    const QList<qint64> members = store.memberKeys(scope);
    if (planned != QSet<qint64>(members.cbegin(), members.cend()))
        throw AppError(membersChangedText());
    QList<LeagueStore::NewMatch> rows;
    rows.reserve(fixtures.size());
    for (const Fixture& f : fixtures)
        rows.append({f.date, f.home, f.away});
    store.insertMatches(scope, rows);
    transaction.commit();
}

} // namespace Fixtures
