/*
 * Turns a competition's tie rule into a table order, and converts such rules to and from stored
 * text. A rule comes from the preset table by key or is parsed from two lists, one for a running
 * competition and one for a finished one. Ordering starts from rows already sorted by points: the
 * matches decide which list applies, each run of level teams goes through its criteria
 * recursively, and every split is recorded so that notes can name the criterion afterwards. The
 * recursion works on row indexes and leaves the rows in place until the new order is complete,
 * because the lookup tables refer to them by index.
 */
#include "core/table/TieRule.h"

#include "core/table/Standings.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <map>

namespace {

using C = TieCriterion;

// The option words share one comma-separated list with the criterion keys, and the parser tests
// them first. A criterion given one of these words as its key could therefore not be read back.
const QString kOpakovat = QStringLiteral("opakovat");
const QString kLenOdohrate = QStringLiteral("len-odohrate");
const QString kSpolocne = QStringLiteral("spolocne");
const QString kVyhryPredBodmi = QStringLiteral("vyhry-pred-bodmi");

// The option to put wins before points has no parameter here; a list that needs it sets the field
// afterwards, as the "fivb" preset does.
TieList list(QList<C> criteria, bool opakovat = false, bool lenOdohrate = false, bool spolocne = false)
{
    return TieList{std::move(criteria), opakovat, lenOdohrate, spolocne};
}

TieRule rule(const QString& key, const TieList& running, const TieList& finished)
{
    return TieRule{key, running, finished};
}

TieRule rule(const QString& key, const TieList& both)
{
    return rule(key, both, both);
}

// The smaller id goes to the upper half, so a match and its return leg count under one key: (3, 7)
// and (7, 3) both give (3 << 32) ^ 7. Keys are distinct as long as ids are non-negative and fit in
// 32 bits.
qint64 pairKey(qint64 a, qint64 b)
{
    return a < b ? (a << 32) ^ b : (b << 32) ^ a;
}

} // namespace

// The entries must stand in the order of the TieCriterion enumerators, since tieCriterionInfo()
// uses the enumerator's value as the index. A new criterion has to be inserted at the same
// position in both. The mutual flag also steers the ordering: it decides whether a criterion is
// computed from a mini-league or from the whole table.
const QList<TieCriterionInfo>& tieCriteria()
{
    static const QList<TieCriterionInfo> all{
        {C::VzBody, "vz-body", QStringLiteral("Body zo vzájomných zápasov"), true},
        {C::VzRozdiel, "vz-rozdiel", QStringLiteral("Rozdiel skóre vo vzájomných zápasoch"), true},
        {C::VzStrelene, "vz-strelene", QStringLiteral("Strelené góly vo vzájomných zápasoch"), true},
        {C::VzVonku, "vz-vonku", QStringLiteral("Góly strelené vonku vo vzájomných zápasoch"), true},
        {C::Rozdiel, "rozdiel", QStringLiteral("Rozdiel skóre"), false},
        {C::Strelene, "strelene", QStringLiteral("Strelené góly"), false},
        {C::Vyhry, "vyhry", QStringLiteral("Víťazstvá"), false},
        {C::VyhryVonku, "vyhry-vonku", QStringLiteral("Víťazstvá vonku"), false},
        {C::Podiel, "podiel", QStringLiteral("Gólový podiel"), false},
        {C::VyhryRc, "vyhry-rc", QStringLiteral("Víťazstvá v riadnom čase"), false},
        {C::VyhryRcPp, "vyhry-rc-pp", QStringLiteral("Víťazstvá v riadnom čase a po predĺžení"), false},
        {C::VyhryPp, "vyhry-pp", QStringLiteral("Víťazstvá po predĺžení"), false},
        {C::VyhrySn, "vyhry-sn", QStringLiteral("Víťazstvá po nájazdoch"), false},
        {C::VzVyhry, "vz-vyhry", QStringLiteral("Víťazstvá vo vzájomných zápasoch"), true},
        {C::SetyPodiel, "sety-podiel", QStringLiteral("Podiel setov"), false},
        {C::SetyRozdiel, "sety-rozdiel", QStringLiteral("Rozdiel setov"), false},
        {C::LoptyPodiel, "lopty-podiel", QStringLiteral("Podiel lôpt"), false},
        {C::LoptyRozdiel, "lopty-rozdiel", QStringLiteral("Rozdiel lôpt"), false},
        {C::VzSetyPodiel, "vz-sety-podiel", QStringLiteral("Podiel setov vo vzájomných zápasoch"), true},
        {C::VzLoptyPodiel, "vz-lopty-podiel", QStringLiteral("Podiel lôpt vo vzájomných zápasoch"), true},
    };
    return all;
}

const TieCriterionInfo& tieCriterionInfo(TieCriterion c)
{
    return tieCriteria().at(int(c));
}

// Built once, on the first call. A preset made with the two-argument rule() uses the same list
// during and after the competition; "sfz" and "facr" give two different ones. For example, "sfz"
// looks at overall goal difference while matches remain and at the mutual matches first once all
// are played.
const QList<TiePreset>& tiePresets()
{
    static const QList<TiePreset> presets = [] {
        const TieList score = list({C::Rozdiel, C::Strelene});
        QList<TiePreset> p{
            {QStringLiteral("skore"), QStringLiteral("Rozdiel skóre, strelené góly"), rule({}, score)},
            {QStringLiteral("sfz"), QStringLiteral("SFZ – futbal"),
             rule({}, list({C::Rozdiel, C::Strelene, C::Vyhry, C::VyhryVonku}),
                  list({C::VzBody, C::VzRozdiel, C::Rozdiel, C::Strelene}))},
            {QStringLiteral("facr"), QStringLiteral("FAČR – fotbal"),
             rule({}, list({C::Rozdiel, C::Strelene}, false, false, true),
                  list({C::VzBody, C::VzRozdiel, C::VzStrelene, C::Rozdiel, C::Strelene}))},
            {QStringLiteral("uefa"), QStringLiteral("UEFA – skupiny"),
             rule({}, list({C::VzBody, C::VzRozdiel, C::VzStrelene, C::Rozdiel, C::Strelene, C::Vyhry,
                            C::VyhryVonku},
                           true))},
            {QStringLiteral("serie-a"), QStringLiteral("Taliansko"),
             rule({}, list({C::VzBody, C::VzRozdiel, C::Rozdiel, C::Strelene}, true))},
            {QStringLiteral("la-liga"), QStringLiteral("Španielsko"),
             rule({}, list({C::VzBody, C::VzRozdiel, C::Rozdiel, C::Strelene}, false, true))},
            {QStringLiteral("portugal"), QStringLiteral("Portugalsko"),
             rule({}, list({C::VzBody, C::VzRozdiel, C::Rozdiel, C::Vyhry, C::Strelene}))},
        };
        // The three hockey federations order alike: the mini-table of the teams level, then
        // all their matches, then the wins in regulation time.
        const TieList hockey =
            list({C::VzBody, C::VzRozdiel, C::VzStrelene, C::Rozdiel, C::Strelene, C::VyhryRc});
        p.append({QStringLiteral("szlh"), QStringLiteral("SZĽH – ľadový hokej"), rule({}, hockey)});
        p.append({QStringLiteral("shbu"), QStringLiteral("SHbÚ – hokejbal"), rule({}, hockey)});
        p.append({QStringLiteral("szfb"), QStringLiteral("SZFB – florbal"), rule({}, hockey)});
        p.append({QStringLiteral("szh"), QStringLiteral("SZH – hádzaná"),
                  rule({}, list({C::VzBody, C::VzRozdiel, C::VzStrelene, C::Rozdiel, C::Strelene}))});
        p.append({QStringLiteral("sba"), QStringLiteral("SBA – basketbal"),
                  rule({}, list({C::VzVyhry, C::VzRozdiel, C::Rozdiel, C::Strelene}))});
        // Volleyball's federations: the wins, then the ratios of sets and of rally points, then
        // the matches among the teams still level; the FIVB orders by the wins before the points.
        const QList<C> volleyball{C::SetyPodiel, C::LoptyPodiel, C::VzBody, C::VzSetyPodiel,
                                  C::VzLoptyPodiel};
        p.append({QStringLiteral("svf"), QStringLiteral("SVF – volejbal"),
                  rule({}, list(QList<C>{C::Vyhry} + volleyball))});
        // Unlike "svf", this list does not begin with the wins: the option already sorts the table
        // by them, so teams that reach the criteria are level on wins as well as on points.
        TieList fivb = list(volleyball);
        fivb.vyhryPredBodmi = true;
        p.append({QStringLiteral("fivb"), QStringLiteral("FIVB – volejbal, skupiny"), rule({}, fivb)});
        // The rules above are built with an empty key and receive their preset's key here. Without
        // it isDefault(), tieRuleName() and tieRuleText() could not recognise them.
        for (TiePreset& preset : p)
            preset.rule.key = preset.key;
        return p;
    }();
    return presets;
}

// Splits the presets in two and joins the parts, keeping the listed order within each. For
// Sport::Volejbal the result starts with "svf" and "fivb" and goes on with "skore", "sfz" and the
// rest. A sport that is not in the map has an empty first part and gets the unchanged list.
QList<TiePreset> tiePresetsFor(Sport sport)
{
    static const QHash<QString, Sport> federations{
        {QStringLiteral("szlh"), Sport::Hokej},    {QStringLiteral("shbu"), Sport::Hokejbal},
        {QStringLiteral("szfb"), Sport::Florbal},  {QStringLiteral("szh"), Sport::Hadzana},
        {QStringLiteral("sba"), Sport::Basketbal}, {QStringLiteral("svf"), Sport::Volejbal},
        {QStringLiteral("fivb"), Sport::Volejbal}};
    QList<TiePreset> own, others;
    for (const TiePreset& p : tiePresets()) {
        const auto it = federations.constFind(p.key);
        (it != federations.constEnd() && *it == sport ? own : others).append(p);
    }
    return own + others;
}

// The custom key matches no preset, so it gives nullopt like an unknown one.
std::optional<TieRule> tiePreset(const QString& key)
{
    for (const TiePreset& p : tiePresets())
        if (p.key == key)
            return p.rule;
    return std::nullopt;
}

// Goes by the key alone: a custom rule whose lists happen to equal a preset's still has the custom
// name.
QString tieRuleName(const TieRule& rule)
{
    for (const TiePreset& p : tiePresets())
        if (p.key == rule.key)
            return p.name;
    return QStringLiteral("Vlastné");
}

// Reads options and criteria in one pass. Options may stand anywhere and may be repeated, while
// the order of the criteria is kept as their priority. An empty text is a valid list without
// criteria, and the empty part in "vz-body,,rozdiel" is skipped; a part of spaces alone is trimmed
// to an empty key and fails as unknown. *error is written only on failure.
std::optional<TieList> parseTieList(const QString& text, QString* error)
{
    TieList out;
    const QStringList keys = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& raw : keys) {
        const QString key = raw.trimmed();
        if (key == kOpakovat) {
            out.opakovat = true;
            continue;
        }
        if (key == kLenOdohrate) {
            out.lenOdohrate = true;
            continue;
        }
        if (key == kSpolocne) {
            out.spolocne = true;
            continue;
        }
        if (key == kVyhryPredBodmi) {
            out.vyhryPredBodmi = true;
            continue;
        }
        const auto it =
            std::find_if(tieCriteria().cbegin(), tieCriteria().cend(),
                         [&key](const TieCriterionInfo& i) { return key == QLatin1String(i.key); });
        if (it == tieCriteria().cend()) {
            if (error)
                *error = QStringLiteral("Neznáme kritérium „%1“.").arg(key);
            return std::nullopt;
        }
        // A repeated criterion could not separate teams it had already left level, so it is
        // refused as a mistake in the text.
        if (out.criteria.contains(it->criterion)) {
            if (error)
                *error = QStringLiteral("Kritérium „%1“ je v zozname dvakrát.").arg(key);
            return std::nullopt;
        }
        out.criteria.append(it->criterion);
    }
    return out;
}

// Writes the criteria in priority order and then the options in a fixed order, so parsing the
// result gives an equal list even if the original text had its options elsewhere.
QString tieListText(const TieList& list)
{
    QStringList keys;
    for (C c : list.criteria)
        keys.append(QLatin1String(tieCriterionInfo(c).key));
    if (list.opakovat)
        keys.append(kOpakovat);
    if (list.lenOdohrate)
        keys.append(kLenOdohrate);
    if (list.spolocne)
        keys.append(kSpolocne);
    if (list.vyhryPredBodmi)
        keys.append(kVyhryPredBodmi);
    return keys.join(QLatin1Char(','));
}

QString tieListDescription(const TieList& list)
{
    QStringList words;
    for (C c : list.criteria)
        words.append(tieCriterionInfo(c).label);
    QString text = words.isEmpty() ? QStringLiteral("(žiadne kritérium)") : words.join(QStringLiteral(", "));
    if (list.opakovat)
        text += QStringLiteral("; vzájomné kritériá znovu pre tých, čo ostali na rovnosti");
    if (list.lenOdohrate)
        text += QStringLiteral("; vzájomné zápasy len keď sú všetky odohraté");
    if (list.spolocne)
        text += QStringLiteral("; pri úplnej zhode spoločné miesto");
    if (list.vyhryPredBodmi)
        text = QStringLiteral("Poradie podľa počtu víťazstiev, potom bodov; ") + text;
    return text;
}

// For a preset only the key is written, not the lists. A rule with changed lists must therefore
// carry the custom key, or the change is lost when the text is read back.
QString tieRuleText(const TieRule& rule)
{
    if (rule.key != kCustomTieRule && tiePreset(rule.key))
        return rule.key;
    return tieListText(rule.running) + QLatin1Char('/') + tieListText(rule.finished);
}

// Tries a preset key first, then splits at the first slash: "vz-body/rozdiel" gives a custom rule
// with one criterion on each side. Both halves must parse; a single bad key in either gives the
// default rule, not half of a custom one. Since an empty half is a valid list, "/" is a custom
// rule with no criteria.
TieRule tieRuleFromText(const QString& text)
{
    if (const auto preset = tiePreset(text.trimmed()))
        return *preset;
    const int slash = int(text.indexOf(QLatin1Char('/')));
    if (slash >= 0) {
        const auto running = parseTieList(text.left(slash));
        const auto finished = parseTieList(text.mid(slash + 1));
        if (running && finished)
            return TieRule{kCustomTieRule, *running, *finished};
    }
    return TieRule{};
}

// Counts the matches of each pair and requires every pair to be present with the same count. Four
// teams make 4 * 3 / 2 = 6 pairs, so six pairs met twice each pass, while five pairs, or one pair
// met once and the others twice, do not. Matches against teams outside the list are ignored, even
// unplayed ones. Fewer than two teams have no pair to miss and pass.
bool allPairsMet(const QList<qint64>& teams, const QList<TieMatch>& matches)
{
    if (teams.size() < 2)
        return true;
    QHash<qint64, int> index;
    for (int i = 0; i < teams.size(); ++i)
        index.insert(teams.at(i), i);
    QHash<qint64, int> met;
    for (const TieMatch& m : matches) {
        if (!index.contains(m.home) || !index.contains(m.away) || m.home == m.away)
            continue;
        if (!m.played)
            return false;
        ++met[pairKey(m.home, m.away)];
    }
    const qsizetype pairs = teams.size() * (teams.size() - 1) / 2;
    if (met.size() != pairs)
        return false;
    // There is at least one pair by now: two or more teams need one, and met has just been found
    // to hold them all.
    const int times = met.cbegin().value();
    return std::all_of(met.cbegin(), met.cend(), [times](int n) { return n == times; });
}

// Stricter than allPairsMet() in two ways: fewer than two teams do not count as finished, and a
// waiting match blocks it even when one of its sides is not among the teams.
bool competitionFinished(const QList<qint64>& teams, const QList<TieMatch>& matches)
{
    if (teams.size() < 2)
        return false;
    for (const TieMatch& m : matches)
        if (!m.played)
            return false;
    return allPairsMet(teams, matches);
}

namespace {

// A figure a criterion compares: a number, or a ratio for the goal quotient (den 0: none
// conceded, above any ratio).
struct Figure
{
    qint64 num = 0;
    qint64 den = 1;
};

// Returns 1 when a ranks higher, -1 when b does and 0 when they are level. Ratios are
// cross-multiplied, so equal ones compare as exactly equal with no rounding: for 3/2 and 4/3 it
// compares 9 with 8. Plain numbers keep the denominator 1 and go the same way. Denominators must
// not be negative, or the comparison would turn round.
int compare(const Figure& a, const Figure& b)
{
    if (a.den == 0 || b.den == 0)
        return a.den == 0 && b.den == 0 ? 0 : (a.den == 0 ? 1 : -1);
    const qint64 l = a.num * b.den;
    const qint64 r = b.num * a.den;
    return l < r ? -1 : (l > r ? 1 : 0);
}

bool isRatio(TieCriterion c)
{
    return c == C::Podiel || c == C::SetyPodiel || c == C::LoptyPodiel || c == C::VzSetyPodiel ||
           c == C::VzLoptyPodiel;
}

// Won over lost as a figure; nothing won or lost at all (rally points nobody entered) is no
// ratio above every other but none.
Figure ratio(qint64 won, qint64 lost)
{
    // A 0:0 record becomes 0/1, which is level with 0/4, whereas 5:0 stays 5/0 and ranks on top.
    return won == 0 && lost == 0 ? Figure{0, 1} : Figure{won, lost};
}

// Rounded for the note only; the order is decided by compare(). A ratio of 5/3 reads "1,67", so
// two ratios that differ slightly may look the same in a note.
QString figureText(const Figure& f, TieCriterion c)
{
    if (!isRatio(c))
        return QString::number(f.num);
    if (f.den == 0)
        return QStringLiteral("∞");
    return QLocale(QLocale::Slovak, QLocale::Slovakia).toString(double(f.num) / double(f.den), 'f', 2);
}

// The mini-league of a group: points by the scoring, goals for and against, away goals.
struct Mini
{
    qint64 points = 0;
    qint64 scored = 0;
    qint64 conceded = 0;
    qint64 awayScored = 0;
    qint64 wins = 0; // after overtime or a shootout too
    qint64 ballsWon = 0;
    qint64 ballsLost = 0;
};

// A split of a group by one criterion, named under the table once the order is final.
struct Boundary
{
    int at = 0; // index in the order of the first team below the split
    TieCriterion criterion = C::Rozdiel;
    QHash<int, Figure> figures; // by row
};

// Sorts row indexes, not rows. The caller fills order with 0 to n-1, sizes places to n and then
// calls resolve() once for each group level on points. The rows, matches, list and scoring are
// held by reference, so they must outlive the object, and the rows must not move while it is in
// use because the indexes would point to other teams.
class Orderer
{
public:
    Orderer(const QVector<Tmuzstva>& rows, const QList<TieMatch>& matches, const TieList& list,
            const Scoring& scoring)
        : m_rows(rows), m_matches(matches), m_list(list), m_scoring(scoring)
    {
        for (int i = 0; i < rows.size(); ++i)
            m_rowOfTeam.insert(rows.at(i).id_muzstvo, i);
        for (int i = 0; i < matches.size(); ++i) {
            const TieMatch& m = matches.at(i);
            // Waiting matches stay out of both lookups, so mini-leagues and away wins count played
            // matches only. allPairsMet() still sees them, as it goes through the full match list.
            if (!m.played)
                continue;
            // Filed under the home team alone, so a mini-league that visits each of its teams
            // meets every match once.
            m_matchesOfHome[m.home].append(i);
            if (Zisti_vysledok(m.result) == Outcome::AwayWin)
                ++m_awayWins[m.away];
        }
    }

    // The row index at each position of the table. resolve() permutes only the positions it is
    // given.
    QVector<int> order;
    // By position in the final order, not by row index.
    QVector<QString> places;
    QList<Boundary> boundaries;

    // Orders positions b up to but not including e, which are level on everything before criterion
    // k. Each criterion splits the group, and each part goes on alone with the next, until a part
    // has one team or the criteria run out. Teams level to the end keep the order they arrived in,
    // and share a place if the list says so: b = 4 and e = 6 give "5.–6" to both.
    void resolve(int b, int e, int k)
    {
        if (e - b < 2)
            return;
        if (k >= m_list.criteria.size()) {
            if (m_list.spolocne) {
                const QString shared = QStringLiteral("%1.–%2").arg(b + 1).arg(e);
                for (int i = b; i < e; ++i)
                    places[i] = shared;
            }
            return;
        }
        // Neighbouring mutual criteria form one block and are judged on the same mini-league. In
        // "vz-body,vz-rozdiel,rozdiel" the first two are a block, with k = 0 and blockEnd = 2. A
        // mutual criterion that comes after an overall one starts a new block, with a mini-league
        // of just the teams still level by then.
        if (tieCriterionInfo(m_list.criteria.at(k)).mutual) {
            int blockEnd = k;
            while (blockEnd < m_list.criteria.size() && tieCriterionInfo(m_list.criteria.at(blockEnd)).mutual)
                ++blockEnd;
            resolveBlock(b, e, k, blockEnd);
            return;
        }
        const C c = m_list.criteria.at(k);
        QHash<int, Figure> figures;
        for (int i = b; i < e; ++i)
            figures.insert(order.at(i), overallFigure(c, order.at(i)));
        splitAndGoOn(b, e, {c}, {figures}, [this, k](int rb, int re) { resolve(rb, re, k + 1); });
    }

private:
    // The criteria of a block k..blockEnd-1 on the mini-league of the teams in b..e.
    void resolveBlock(int b, int e, int k, int blockEnd)
    {
        QList<qint64> teams;
        for (int i = b; i < e; ++i)
            teams.append(m_rows.at(order.at(i)).id_muzstvo);
        // If the teams have not all met equally often, the whole block is skipped and the group
        // goes on undivided to the first criterion after it.
        if (m_list.lenOdohrate && !allPairsMet(teams, m_matches)) {
            resolve(b, e, blockEnd);
            return;
        }
        const QHash<int, Mini> mini = miniLeague(b, e);
        QList<C> criteria;
        QList<QHash<int, Figure>> figures;
        for (int j = k; j < blockEnd; ++j) {
            const C c = m_list.criteria.at(j);
            QHash<int, Figure> f;
            for (auto it = mini.cbegin(); it != mini.cend(); ++it)
                f.insert(it.key(), mutualFigure(c, it.value()));
            criteria.append(c);
            figures.append(f);
        }
        const int size = e - b;
        // The size test also ends the recursion: a repeat always has fewer teams than the group it
        // came from. If three teams are level and the block puts one of them first, the other two
        // are compared again on their own matches alone; if it separates none, the same
        // mini-league would give the same answer, so the next criterion follows.
        splitAndGoOn(b, e, criteria, figures, [this, k, blockEnd, size](int rb, int re) {
            // The mini-league of the ones still level, if it can tell more than the larger one.
            if (m_list.opakovat && re - rb < size)
                resolveBlock(rb, re, k, blockEnd);
            else
                resolve(rb, re, blockEnd);
        });
    }

    // Gives every team of the group an entry of zeros first, so a team with no mutual match still
    // has figures, and the keys serve as the test of whether an opponent belongs to the group.
    QHash<int, Mini> miniLeague(int b, int e) const
    {
        QHash<int, Mini> mini;
        for (int i = b; i < e; ++i)
            mini.insert(order.at(i), Mini{});
        for (int i = b; i < e; ++i) {
            const int homeRow = order.at(i);
            for (int mi : m_matchesOfHome.value(m_rows.at(homeRow).id_muzstvo)) {
                const TieMatch& m = m_matches.at(mi);
                const int awayRow = m_rowOfTeam.value(m.away, -1);
                if (awayRow < 0 || awayRow == homeRow || !mini.contains(awayRow))
                    continue;
                // Both entries exist already, so neither lookup inserts; an insertion could rehash
                // the table and leave the first reference dangling.
                Mini& h = mini[homeRow];
                Mini& a = mini[awayRow];
                const RowOutcome ho = rowOutcome(m.result, true);
                const RowOutcome ao = rowOutcome(m.result, false);
                h.points += matchPoints(m_scoring, m.result, true);
                a.points += matchPoints(m_scoring, m.result, false);
                for (const SetScore& set : m.result.sets) {
                    h.ballsWon += set.home;
                    h.ballsLost += set.away;
                    a.ballsWon += set.away;
                    a.ballsLost += set.home;
                }
                h.wins += isWin(ho) ? 1 : 0;
                a.wins += isWin(ao) ? 1 : 0;
                h.scored += m.result.home;
                h.conceded += m.result.away;
                a.scored += m.result.away;
                a.conceded += m.result.home;
                a.awayScored += m.result.away;
            }
        }
        return mini;
    }

    // Takes its figure from the mini-league's totals. The default branch is VzVonku, the one
    // mutual criterion without a case, so a new mutual criterion needs its own case or it would be
    // ranked by away goals.
    static Figure mutualFigure(C c, const Mini& m)
    {
        switch (c) {
        case C::VzBody:
            return {m.points};
        case C::VzRozdiel:
            return {m.scored - m.conceded};
        case C::VzStrelene:
            return {m.scored};
        case C::VzVyhry:
            return {m.wins};
        case C::VzSetyPodiel:
            // The set ratio uses the goal totals, because a volleyball result holds sets where
            // other sports have goals.
            return ratio(m.scored, m.conceded);
        case C::VzLoptyPodiel:
            return ratio(m.ballsWon, m.ballsLost);
        default:
            return {m.awayScored};
        }
    }

    // Reads the totals in the row, except for away wins, which the constructor counted from the
    // matches. Mutual criteria do not get here, which leaves Podiel for the default branch; a new
    // overall criterion needs a case of its own.
    Figure overallFigure(C c, int row) const
    {
        const Tmuzstva& t = m_rows.at(row);
        switch (c) {
        case C::Rozdiel:
            return {qint64(t.strelene) - t.obdrzane};
        case C::Strelene:
            return {t.strelene};
        case C::Vyhry:
            return {t.wins() + t.vysledky.extraWins()};
        case C::VyhryRc:
            return {t.wins()};
        case C::VyhryRcPp:
            return {t.wins() + t.count(RowOutcome::OvertimeWin)};
        case C::VyhryPp:
            return {t.count(RowOutcome::OvertimeWin)};
        case C::VyhrySn:
            return {t.count(RowOutcome::ShootoutWin)};
        case C::VyhryVonku:
            return {m_awayWins.value(t.id_muzstvo)};
        case C::SetyPodiel:
            return ratio(t.strelene, t.obdrzane);
        case C::SetyRozdiel:
            return {qint64(t.strelene) - t.obdrzane};
        case C::LoptyPodiel:
            return ratio(t.lopty_vyhrane, t.lopty_prehrane);
        case C::LoptyRozdiel:
            return {t.lopty_vyhrane - t.lopty_prehrane};
        default:
            return {t.strelene, t.obdrzane};
        }
    }

    // Orders b..e by the criteria in turn (a stable sort: teams equal on all of them keep the
    // order they came in), records where they split the group and goes on with each part.
    template <typename Next>
    void splitAndGoOn(int b, int e, const QList<C>& criteria, const QList<QHash<int, Figure>>& figures,
                      Next next)
    {
        // Finds the first criterion on which two rows differ and returns its index with the sign
        // of the difference, or -1 and 0 when they are level on all. The sort uses the sign, and
        // the splitting below uses the index to name the criterion.
        auto decide = [&](int x, int y) {
            for (int j = 0; j < criteria.size(); ++j)
                if (const int d = compare(figures.at(j).value(x), figures.at(j).value(y)); d != 0)
                    return std::pair{j, d};
            return std::pair{-1, 0};
        };
        // A positive sign puts x first, so the higher figure stands higher in the table for each
        // criterion.
        std::stable_sort(order.begin() + b, order.begin() + e,
                         [&](int x, int y) { return decide(x, y).second > 0; });
        // After the sort it is enough to compare neighbours. The loop runs one step past the last
        // team to close the final run: with figures 6, 4, 4 it records a split at 1 and passes on
        // (0, 1), skips the level pair, then passes on (1, 3) without a split.
        int runStart = b;
        for (int i = b + 1; i <= e; ++i) {
            if (i < e && decide(order.at(i - 1), order.at(i)).first < 0)
                continue;
            if (i < e) {
                const int j = decide(order.at(i - 1), order.at(i)).first;
                boundaries.append(Boundary{i, criteria.at(j), figures.at(j)});
            }
            // The continuation reorders only the finished run, so the neighbours still to be
            // compared are not disturbed.
            next(runStart, i);
            runStart = i;
        }
    }

    const QVector<Tmuzstva>& m_rows;
    const QList<TieMatch>& m_matches;
    const TieList& m_list;
    const Scoring& m_scoring;
    QHash<qint64, int> m_rowOfTeam;
    QHash<qint64, QList<int>> m_matchesOfHome;
    QHash<qint64, qint64> m_awayWins;
};

// The same sum as the Vyhry criterion, so sorting by wins before points agrees with what that
// criterion counts.
qint64 winsOf(const Tmuzstva& t)
{
    return t.wins() + t.vysledky.extraWins();
}

QString lowerFirst(QString s)
{
    if (!s.isEmpty())
        s[0] = s.at(0).toLower();
    return s;
}

} // namespace

// Expects teams level on points to stand next to each other, since groups are found by comparing
// neighbours. The default rule returns at once with the rows untouched, places empty and finished
// false, so the caller must look at applied before using the rest.
TieOutcome applyTieRule(QVector<Tmuzstva>& rows, const QList<TieMatch>& matches, const TieRule& rule,
                        const Scoring& scoring)
{
    TieOutcome out;
    if (rule.isDefault())
        return out; // the exchange sort's order is the default rule, full ties included
    out.applied = true;
    QList<qint64> teams;
    for (const Tmuzstva& r : rows)
        teams.append(r.id_muzstvo);
    out.finished = competitionFinished(teams, matches);
    const TieList& list = out.finished ? rule.finished : rule.running;

    // FIVB pools: the wins come before the points, and only teams level on both are level.
    if (list.vyhryPredBodmi)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Tmuzstva& a, const Tmuzstva& b) { return winsOf(a) > winsOf(b); });
    // Created after the sort by wins, because its constructor records the index of each team's
    // row.
    Orderer o(rows, matches, list, scoring);
    const int n = int(rows.size());
    o.order.resize(n);
    for (int i = 0; i < n; ++i)
        o.order[i] = i;
    o.places.resize(n);
    // Takes the longest run of rows level on points, and on wins where these come first, and
    // resolves it from the first criterion. Points of 12, 9, 9, 9, 7 give the groups (0, 1), (1,
    // 4) and (4, 5); those with one team return immediately.
    for (int b = 0; b < n;) {
        int e = b + 1;
        const qint64 level = Standings::points(rows.at(b), kOverall);
        while (e < n && Standings::points(rows.at(e), kOverall) == level &&
               (!list.vyhryPredBodmi || winsOf(rows.at(e)) == winsOf(rows.at(b))))
            ++e;
        o.resolve(b, e, 0);
        b = e;
    }

    QVector<Tmuzstva> ordered;
    ordered.reserve(n);
    for (int i : std::as_const(o.order))
        ordered.append(rows.at(i));
    out.places = o.places;

    // Goal difference is the reason everybody knows; the note names the others.
    std::map<int, QString> notes;
    // Splits are recorded as the recursion meets them, which is not from top to bottom: one at 3
    // comes before one at 1 found later inside the part above it. Keying the notes by position
    // puts them in table order, and a position is split at most once.
    for (const Boundary& bd : std::as_const(o.boundaries)) {
        if (bd.criterion == C::Rozdiel)
            continue;
        // Read from the final order, as later criteria may have changed which team stands beside
        // the split. The recorded figures cover the whole group, so the lookup finds the new
        // neighbour too, and its figure equals that of the team it replaced.
        const int upper = o.order.at(bd.at - 1);
        const int lower = o.order.at(bd.at);
        // Gives, for example, "A pred B (9 b.): body zo vzájomných zápasov 4 : 1". All the values
        // go into one arg() call, so a team name containing a "%1" is not itself filled in.
        notes[bd.at] = QStringLiteral("%1 pred %2 (%3 b.): %4 %5 : %6")
                           .arg(rows.at(upper).nazov, rows.at(lower).nazov,
                                QString::number(Standings::points(rows.at(upper), kOverall)),
                                lowerFirst(tieCriterionInfo(bd.criterion).label),
                                figureText(bd.figures.value(upper), bd.criterion),
                                figureText(bd.figures.value(lower), bd.criterion));
    }
    if (list.vyhryPredBodmi)
        out.notes.append(QStringLiteral("Poradie je podľa počtu víťazstiev, pri ich rovnosti podľa bodov."));
    for (const auto& [at, text] : notes)
        out.notes.append(text);
    // Replaced only now, because the Orderer and the notes above still read the rows at their old
    // indexes.
    rows = std::move(ordered);
    return out;
}

// Moves the rows into a temporary Standings to sort them there by the overall table, which puts
// teams level on points side by side as applyTieRule() needs, and then moves them back.
TieOutcome orderStandings(QVector<Tmuzstva>& rows, const QList<TieMatch>& matches, const TieRule& rule,
                          const Scoring& scoring)
{
    Standings t;
    t.muzstva = std::move(rows);
    t.utried(kOverall);
    TieOutcome out = applyTieRule(t.muzstva, matches, rule, scoring);
    rows = std::move(t.muzstva);
    return out;
}

// Meaningful for an outcome with applied set. The default rule leaves finished false, so the text
// would speak of a running competition whatever its state.
QString tieHeading(const TieRule& rule, const TieOutcome& outcome)
{
    return QStringLiteral("Pri rovnosti bodov: %1, poradie %2.")
        .arg(tieRuleName(rule),
             outcome.finished ? QStringLiteral("po skončení súťaže") : QStringLiteral("počas súťaže"));
}
