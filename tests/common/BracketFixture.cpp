#include "tests/common/BracketFixture.h"

namespace BracketFixture {

namespace {

const QStringList kTowns = {QStringLiteral("Žilina"),
                            QStringLiteral("Košice"),
                            QStringLiteral("Prešov"),
                            QStringLiteral("Nitra"),
                            QStringLiteral("Trnava"),
                            QStringLiteral("Banská Bystrica"),
                            QStringLiteral("Trenčín"),
                            QStringLiteral("Martin"),
                            QStringLiteral("Poprad"),
                            QStringLiteral("Zvolen"),
                            QStringLiteral("Považská Bystrica"),
                            QStringLiteral("Michalovce"),
                            QStringLiteral("Levice"),
                            QStringLiteral("Komárno"),
                            QStringLiteral("Humenné"),
                            QStringLiteral("Bardejov"),
                            QStringLiteral("Liptovský Mikuláš"),
                            QStringLiteral("Ružomberok"),
                            QStringLiteral("Lučenec"),
                            QStringLiteral("Piešťany"),
                            QStringLiteral("Topoľčany"),
                            QStringLiteral("Čadca"),
                            QStringLiteral("Dubnica"),
                            QStringLiteral("Senica"),
                            QStringLiteral("Skalica"),
                            QStringLiteral("Rožňava"),
                            QStringLiteral("Spišská Nová Ves"),
                            QStringLiteral("Šaľa"),
                            QStringLiteral("Galanta"),
                            QStringLiteral("Pezinok"),
                            QStringLiteral("Malacky"),
                            QStringLiteral("Senec")};

const QStringList kClubs = {QStringLiteral("MFK"), QStringLiteral("TJ"), QStringLiteral("Slávia"),
                            QStringLiteral("Sokol")};

QString roundName(int ties)
{
    switch (ties) {
    case 1:
        return QStringLiteral("Finále");
    case 2:
        return QStringLiteral("Semifinále");
    case 4:
        return QStringLiteral("Štvrťfinále");
    case 8:
        return QStringLiteral("Osemfinále");
    case 16:
        return QStringLiteral("Šestnásťfinále");
    default:
        return QStringLiteral("1. kolo");
    }
}

BracketTie played(const QString& first, const QString& second, const QString& label)
{
    return {label, first, second, {}, {}, {QStringLiteral("2 : 1")}, {}, 1, false};
}

} // namespace

QString team(int n)
{
    const int i = n - 1;
    return QStringLiteral("%1 %2").arg(kClubs.at((i / int(kTowns.size())) % kClubs.size()),
                                       kTowns.at(i % kTowns.size()));
}

Bracket cup(int teams, bool thirdPlace)
{
    Bracket b;
    b.title = QStringLiteral("Slovenský pohár %1").arg(teams);
    QStringList alive;
    for (int n = 1; n <= teams; ++n)
        alive.append(team(n));
    int number = 1;
    QStringList losers;
    while (alive.size() > 1) {
        const int ties = int(alive.size()) / 2;
        BracketRound r{roundName(ties), {}};
        QStringList next;
        losers.clear();
        for (int t = 0; t < ties; ++t) {
            r.ties.append(played(alive.at(2 * t), alive.at(2 * t + 1), QStringLiteral("Z%1").arg(number++)));
            next.append(alive.at(2 * t));
            losers.append(alive.at(2 * t + 1));
        }
        b.rounds.append(r);
        alive = next;
    }
    if (thirdPlace && losers.size() == 1 && b.rounds.size() >= 2) {
        const BracketRound& semis = b.rounds.at(b.rounds.size() - 2);
        b.placement.append(
            {QStringLiteral("O 3. miesto"), {played(semis.ties.at(0).second, semis.ties.at(1).second, {})}});
    }
    return b;
}

Bracket sixWithByes()
{
    Bracket b;
    b.title = QStringLiteral("Turnaj šiestich");
    BracketTie bye1{QStringLiteral("Q1"), team(1), {}, {}, {}, {}, {}, 1, true};
    BracketTie bye2{QStringLiteral("Q4"), team(2), {}, {}, {}, {}, {}, 1, true};
    BracketTie q2 = played(team(4), team(5), QStringLiteral("Q2"));
    BracketTie q3{QStringLiteral("Q3"), team(3), team(6), {}, {}, {QStringLiteral("0 : 1")}, {}, 2, false};
    b.rounds.append({QStringLiteral("1. kolo"), {bye1, q2, q3, bye2}});
    BracketTie s1 = played(team(1), team(4), QStringLiteral("SF1"));
    BracketTie s2{QStringLiteral("SF2"), team(6), team(2), {}, {}, {}, {}, 0, false};
    b.rounds.append({QStringLiteral("Semifinále"), {s1, s2}});
    BracketTie f{QStringLiteral("F"), team(1), {}, {}, QStringLiteral("Víťaz SF2"), {}, {}, 0, false};
    b.rounds.append({QStringLiteral("Finále"), {f}});
    return b;
}

Bracket bestOfFive()
{
    Bracket b;
    b.title = QStringLiteral("Play-off hokejbalovej extraligy");
    const auto series = [](int a, int c, const QStringList& games, const QString& wins, int winner) {
        return BracketTie{{}, team(a), team(c), {}, {}, games, wins, winner, false};
    };
    b.rounds.append(
        {QStringLiteral("Štvrťfinále"),
         {series(1, 8, {QStringLiteral("4 : 1"), QStringLiteral("3 : 2 sn"), QStringLiteral("5 : 0")},
                 QStringLiteral("3 : 0"), 1),
          series(4, 5,
                 {QStringLiteral("2 : 3"), QStringLiteral("4 : 1"), QStringLiteral("1 : 2 pp"),
                  QStringLiteral("3 : 1"), QStringLiteral("2 : 1")},
                 QStringLiteral("3 : 2"), 1),
          series(2, 7,
                 {QStringLiteral("1 : 2"), QStringLiteral("0 : 3"), QStringLiteral("2 : 4"),
                  QStringLiteral("3 : 1")},
                 QStringLiteral("1 : 3"), 2),
          series(3, 6,
                 {QStringLiteral("3 : 2"), QStringLiteral("2 : 1"), QStringLiteral("1 : 4"),
                  QStringLiteral("4 : 2")},
                 QStringLiteral("3 : 1"), 1)}});
    b.rounds.append(
        {QStringLiteral("Semifinále"),
         {series(1, 4, {QStringLiteral("2 : 1"), QStringLiteral("1 : 3")}, QStringLiteral("1 : 1"), 0),
          series(7, 3, {QStringLiteral("0 : 2")}, QStringLiteral("0 : 1"), 0)}});
    b.rounds.append(
        {QStringLiteral("Finále"),
         {{{}, {}, {}, QStringLiteral("Víťaz SF1"), QStringLiteral("Víťaz SF2"), {}, {}, 0, false}}});
    return b;
}

Bracket twoLegs()
{
    Bracket b;
    b.title = QStringLiteral("Pohár SFZ");
    BracketTie q1{
        QStringLiteral("QF1"),   team(1), team(2), {}, {}, {QStringLiteral("2 : 1"), QStringLiteral("1 : 1")},
        QStringLiteral("3 : 2"), 1,       false};
    BracketTie q2{QStringLiteral("QF2"),
                  team(3),
                  team(4),
                  {},
                  {},
                  {QStringLiteral("1 : 0"), QStringLiteral("1 : 0 pp, 4 : 3 pk")},
                  QStringLiteral("1 : 1"),
                  2,
                  false};
    BracketTie q3{QStringLiteral("QF3"),   team(5), team(6), {}, {}, {QStringLiteral("0 : 0")},
                  QStringLiteral("0 : 0"), 0,       false};
    BracketTie q4{QStringLiteral("QF4"), team(7), team(8), {}, {}, {}, {}, 0, false};
    b.rounds.append({QStringLiteral("Štvrťfinále"), {q1, q2, q3, q4}});
    b.rounds.append({QStringLiteral("Semifinále"),
                     {{QStringLiteral("SF1"), team(1), team(4), {}, {}, {}, {}, 0, false},
                      {QStringLiteral("SF2"),
                       {},
                       {},
                       QStringLiteral("Víťaz QF3"),
                       QStringLiteral("Víťaz QF4"),
                       {},
                       {},
                       0,
                       false}}});
    b.rounds.append({QStringLiteral("Finále"),
                     {{QStringLiteral("F"),
                       {},
                       {},
                       QStringLiteral("Víťaz SF1"),
                       QStringLiteral("Víťaz SF2"),
                       {},
                       {},
                       0,
                       false}}});
    return b;
}

Bracket groupStage()
{
    Bracket b;
    b.title = QStringLiteral("Turnaj mladších žiakov");
    const QStringList headers = {QStringLiteral("#"), QStringLiteral("Mužstvo"), QStringLiteral("Z"),
                                 QStringLiteral("Skóre"), QStringLiteral("B")};
    for (int g = 0; g < 4; ++g) {
        BracketGroup group{QStringLiteral("Skupina %1").arg(QChar(u'A' + g)), headers, {}, {}};
        for (int i = 0; i < 4; ++i) {
            group.rows.append({QStringLiteral("%1.").arg(i + 1), team(4 * g + i + 1), QStringLiteral("3"),
                               QStringLiteral("%1:%2").arg(7 - 2 * i).arg(2 + i),
                               QString::number(9 - 3 * i)});
            group.goesThrough.append(i < 2);
        }
        b.groups.append(group);
    }
    QList<BracketTie> quarter;
    const QStringList pairs = {QStringLiteral("1A-2B"), QStringLiteral("1C-2D"), QStringLiteral("1B-2A"),
                               QStringLiteral("1D-2C")};
    const int first[] = {1, 9, 5, 13};
    const int second[] = {6, 14, 2, 10};
    for (int t = 0; t < 4; ++t)
        quarter.append({pairs.at(t), team(first[t]), team(second[t]), {}, {}, {}, {}, 0, false});
    b.rounds.append({QStringLiteral("Štvrťfinále"), quarter});
    b.rounds.append(
        {QStringLiteral("Semifinále"),
         {{{}, {}, {}, QStringLiteral("Víťaz 1A-2B"), QStringLiteral("Víťaz 1C-2D"), {}, {}, 0, false},
          {{}, {}, {}, QStringLiteral("Víťaz 1B-2A"), QStringLiteral("Víťaz 1D-2C"), {}, {}, 0, false}}});
    b.rounds.append(
        {QStringLiteral("Finále"),
         {{{}, {}, {}, QStringLiteral("Víťaz SF1"), QStringLiteral("Víťaz SF2"), {}, {}, 0, false}}});
    b.placement.append(
        {QStringLiteral("O 3. miesto"),
         {{{}, {}, {}, QStringLiteral("Porazený SF1"), QStringLiteral("Porazený SF2"), {}, {}, 0, false}}});
    return b;
}

} // namespace BracketFixture
