/*
 * Turns a CSV file of matches into rows of a competition. planImport only reads: it maps the
 * header to columns, checks line after line and sorts them into matches to store, matches already
 * stored and refused lines with a reason, and collects the teams and memberships to add.
 * importMatches runs that check again inside its own transaction, then writes teams, memberships
 * and match rows, while StagePlacer puts the matches into stages, groups and ties. TeamIndex
 * serves both steps, so the preview and the import compare names alike. Leaving importMatches
 * before its commit, by cancel or exception, stores nothing.
 */
#include "core/records/MatchImport.h"

#include "core/records/EditorData.h"
#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "core/store/StageStore.h"
#include "core/util/Clock.h"
#include "core/util/Csv.h"
#include "core/util/Error.h"

#include <QCollator>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <map>
#include <numeric>
#include <tuple>

namespace {

// Lines checked or matches stored between two reports of progress.
constexpr int kProgressStep = 250;

// The values index both planImport's `at` array and kColumnNames, so a new column needs its name
// at the same place there, and kColCount must stay last to give the arrays their size.
enum ImportColumn {
    kColDate,
    kColHome,
    kColAway,
    kColHomeGoals,
    kColAwayGoals,
    kColForfeit,
    kColDecided,
    kColSetScores,
    kColStage,
    kColGroup,
    kColTie,
    kColHomeEt,
    kColAwayEt,
    kColHomePens,
    kColAwayPens,
    kColCount
};

// The sets won are volleyball's goal columns; these are their names, which only a volleyball
// competition reads.
bool namesSets(const QString& key)
{
    // Expects a key already made by headerKey. columnOf sends these four keys to the goal columns,
    // so the column number alone no longer tells sets from goals; planImport asks here to refuse
    // them in a sport not played in sets.
    return key == QLatin1String("setydomacich") || key == QLatin1String("homesets") ||
           key == QLatin1String("setyhosti") || key == QLatin1String("awaysets");
}

// A header name without accents, letter case, blanks and punctuation.
QString headerKey(const QString& name)
{
    // Decomposition splits an accented letter into its base letter and combining marks. The marks
    // are neither letters nor digits, so the filter drops them along with blanks and punctuation:
    // "Góly domácich" becomes "golydomacich".
    QString out;
    for (const QChar ch : name.normalized(QString::NormalizationForm_D)) {
        if (ch.isLetterOrNumber())
            out.append(ch.toLower());
    }
    return out;
}

// The ImportColumn a header stands for, or -1 for an unknown one, which planImport passes over.
// The keys in the table must have the form headerKey gives, lower case without accents or blanks,
// or they would never match.
int columnOf(const QString& header)
{
    static const QHash<QString, int> names{
        {QStringLiteral("datum"), kColDate},
        {QStringLiteral("date"), kColDate},
        {QStringLiteral("domaci"), kColHome},
        {QStringLiteral("home"), kColHome},
        {QStringLiteral("hometeam"), kColHome},
        {QStringLiteral("hostia"), kColAway},
        {QStringLiteral("away"), kColAway},
        {QStringLiteral("awayteam"), kColAway},
        {QStringLiteral("golydomacich"), kColHomeGoals},
        {QStringLiteral("homegoals"), kColHomeGoals},
        {QStringLiteral("fthg"), kColHomeGoals},
        {QStringLiteral("golyhosti"), kColAwayGoals},
        {QStringLiteral("awaygoals"), kColAwayGoals},
        {QStringLiteral("ftag"), kColAwayGoals},
        {QStringLiteral("kontumacia"), kColForfeit},
        {QStringLiteral("rozhodnutie"), kColDecided},
        {QStringLiteral("decided"), kColDecided},
        {QStringLiteral("setydomacich"), kColHomeGoals},
        {QStringLiteral("homesets"), kColHomeGoals},
        {QStringLiteral("setyhosti"), kColAwayGoals},
        {QStringLiteral("awaysets"), kColAwayGoals},
        {QStringLiteral("sety"), kColSetScores},
        {QStringLiteral("setscores"), kColSetScores},
        {QStringLiteral("faza"), kColStage},
        {QStringLiteral("stage"), kColStage},
        {QStringLiteral("skupina"), kColGroup},
        {QStringLiteral("group"), kColGroup},
        {QStringLiteral("dvojica"), kColTie},
        {QStringLiteral("tie"), kColTie},
        {QStringLiteral("golydomacichpopredlzeni"), kColHomeEt},
        {QStringLiteral("homegoalset"), kColHomeEt},
        {QStringLiteral("golyhostipopredlzeni"), kColAwayEt},
        {QStringLiteral("awaygoalset"), kColAwayEt},
        {QStringLiteral("pokutovekopydomacich"), kColHomePens},
        {QStringLiteral("homepens"), kColHomePens},
        {QStringLiteral("pokutovekopyhosti"), kColAwayPens},
        {QStringLiteral("awaypens"), kColAwayPens},
    };
    return names.value(headerKey(header), -1);
}

// Indexed by ImportColumn and shown in messages about the header. The text is UTF-8, so it has to
// go through QString::fromUtf8.
const char* const kColumnNames[kColCount] = {"Dátum",
                                             "Domáci",
                                             "Hostia",
                                             "Góly domácich",
                                             "Góly hostí",
                                             "Kontumácia",
                                             "Rozhodnutie",
                                             "Sety",
                                             "Fáza",
                                             "Skupina",
                                             "Dvojica",
                                             "Góly domácich po predĺžení",
                                             "Góly hostí po predĺžení",
                                             "Pokutové kopy domácich",
                                             "Pokutové kopy hostí"};

// Goals (volleyball's sets): empty is no result; otherwise a whole number 0..999.
bool parseGoals(const QString& text, QVariant& out, QString& why, bool sets)
{
    // The null value is what later checks read as "not played"; a 0 is a real result and stays
    // distinct from it.
    if (text.isEmpty()) {
        out = QVariant();
        return true;
    }
    const QString what = sets ? QStringLiteral("setov") : QStringLiteral("gólov");
    bool ok = false;
    // toInt also fails on a number too large for an int, so such a text is reported as no whole
    // number, not as greater than 999.
    const int v = text.toInt(&ok);
    if (!ok) {
        why = QStringLiteral("počet %1 „%2“ nie je celé číslo").arg(what, text);
        return false;
    }
    if (v < 0) {
        why = QStringLiteral("záporný počet %1").arg(what);
        return false;
    }
    if (v > 999) {
        why = QStringLiteral("počet %1 väčší ako 999").arg(what);
        return false;
    }
    out = v;
    return true;
}

// The return value says whether the text was understood; the forfeit itself goes to `out`, which
// stays untouched when the text is unknown.
bool parseForfeit(const QString& text, bool& out)
{
    // The key has no accents, letter case or punctuation, so "Áno" is read as "ano", and a cell
    // holding only blanks counts as no forfeit.
    const QString k = headerKey(text);
    if (k.isEmpty() || k == QLatin1String("0") || k == QLatin1String("nie") || k == QLatin1String("n")) {
        out = false;
        return true;
    }
    if (k == QLatin1String("1") || k == QLatin1String("ano") || k == QLatin1String("a") ||
        k == QLatin1String("k") || text.trimmed() == QLatin1String("-1")) {
        out = true;
        return true;
    }
    return false;
}

// How a match was decided: empty or "R" in regulation time, "pp" or "OT" after overtime, "sn"
// or "SO" after a shootout.
bool parseDecided(const QString& text, Decided& out)
{
    // Punctuation and letter case do not matter: "P.P." gives the key "pp" and so overtime. An
    // unknown text leaves `out` as it was.
    const QString k = headerKey(text);
    if (k.isEmpty() || k == QLatin1String("r"))
        out = Decided::Regulation;
    else if (k == QLatin1String("pp") || k == QLatin1String("ot"))
        out = Decided::Overtime;
    else if (k == QLatin1String("sn") || k == QLatin1String("so"))
        out = Decided::Shootout;
    else
        return false;
    return true;
}

// A row of MUZSTVA; `member` tells whether the team belonged to the competition when the index was
// built.
struct Team
{
    qint64 id;
    QString name;
    bool member;
};

// Orders maps by collation key: walking such a map gives the names in Slovak order, and names
// whose keys compare equal share one entry.
struct SortKeyLess
{
    bool operator()(const QCollatorSortKey& a, const QCollatorSortKey& b) const { return a.compare(b) < 0; }
};

// Names found by name as the program compares names (Slovak, letter case ignored). Two names
// are the same exactly when their collation keys are, so a name is looked up by its key in an
// ordered map: a file of tens of thousands of new names is checked in n log n, not name
// against name.
class TeamIndex
{
public:
    // Takes a snapshot of all teams, not only the competition's. Teams inserted later are not
    // found, which is why importMatches builds its own index after adding the new ones.
    TeamIndex(Connection& c, int competitionId) : m_collator(QLocale(QLocale::Slovak, QLocale::Slovakia))
    {
        // Has to come before the first key is made: keys are cached and compared with each other,
        // which only works when all come from the same collator settings.
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
        Query q(c);
        q.setSql(QStringLiteral("SELECT m.ID_MUZSTVO AS ID, m.NAZOV AS NAZOV, "
                                "EXISTS (SELECT 1 FROM SUTAZ_MUZSTVA s WHERE s.ID_SUTAZ = ? AND "
                                "s.ID_MUZSTVO = m.ID_MUZSTVO) AS CLEN FROM MUZSTVA m ORDER BY m.ID_MUZSTVO"));
        q.setParams({competitionId});
        q.open();
        m_teams.reserve(q.recordCount());
        for (int r = 0; r < q.recordCount(); ++r) {
            q.setRecNo(r);
            m_teams.append({q.asInteger(QStringLiteral("ID")), q.asString(QStringLiteral("NAZOV")),
                            q.asBoolean(QStringLiteral("CLEN"))});
            // A member of that name first, else the oldest team of that name.
            const auto [it, added] = m_byKey.try_emplace(key(m_teams.constLast().name), r);
            // Rows come by rising ID and try_emplace keeps the first, so the lowest ID stands
            // until a member turns up, and a later member does not displace an earlier one. With
            // one name held by 3 (no member), 7 (member) and 9 (member), the name stands for 7.
            if (!added && m_teams.constLast().member && !m_teams.at(it->second).member)
                it->second = r;
        }
    }

    // The team a name stands for; null when none.
    const Team* find(const QString& name)
    {
        // The pointer leads into m_teams, which does not change after the constructor, so it stays
        // valid as long as the index lives.
        const auto it = m_byKey.find(key(name));
        return it == m_byKey.end() ? nullptr : &m_teams.at(it->second);
    }

    // The collation key of a name, made once for each spelling the file uses.
    QCollatorSortKey key(const QString& name)
    {
        // The cache goes by exact spelling: "Lúčky" and "LÚČKY" are two entries whose keys compare
        // equal. The key is returned by value, so a later insertion into the hash cannot leave a
        // caller with a dangling reference.
        auto it = m_keys.constFind(name);
        if (it == m_keys.constEnd())
            it = m_keys.insert(name, m_collator.sortKey(name));
        return it.value();
    }

private:
    QCollator m_collator;
    QList<Team> m_teams;
    // Collation key to position in m_teams.
    std::map<QCollatorSortKey, int, SortKeyLess> m_byKey;
    QHash<QString, QCollatorSortKey> m_keys;
};

// Names the plan adds, each once in the spelling it first came in, in Slovak order.
using NameSet = std::map<QCollatorSortKey, QString, SortKeyLess>;

// The map already holds the names in collation order, so copying them is enough and no sort is
// needed.
QStringList inOrder(const NameSet& names)
{
    QStringList out;
    out.reserve(qsizetype(names.size()));
    for (const auto& entry : names)
        out.append(entry.second);
    return out;
}

// What makes two matches the same: the day and both names, home side first, so the return match on
// the same day is a different one. Imported names contain no line feed after simplified(), which
// keeps the parts apart. planImport calls this only after replacing names by their stored
// spelling, since case folding alone is not the collator's comparison.
QString matchKey(const QDate& d, const QString& home, const QString& away)
{
    return d.toString(Qt::ISODate) + QLatin1Char('\n') + home.toCaseFolded() + QLatin1Char('\n') +
           away.toCaseFolded();
}

// A team's name as a file writes it, as the editors would store it: blanks made single and
// invisible characters gone, so that it is the same team as the name that looks the same. A name
// the export marked so that no spreadsheet runs it reads back as it was.
QString importedName(const QString& field)
{
    // Blanks are simplified twice because removing a character between two blanks leaves them side
    // by side, and removing one at an end leaves a blank there; only the second pass mends that.
    return EditorData::withoutControlCharacters(csvPlainText(field).simplified()).simplified();
}

// Why a line's result breaks the sport's rules (volleyball's: the best of `bestOf` sets);
// empty when it does not.
QString sportProblem(Sport sport, int bestOf, const ImportedMatch& m)
{
    // Must run after readStageColumns, which sets `decided` back to regulation time for a line
    // with valid extra time or penalties columns. Before that, such a line would be judged as
    // decided in overtime.
    const bool extra = m.decided != Decided::Regulation;
    if (extra && m.forfeit)
        return QStringLiteral("kontumovaný zápas nemá predĺženie ani nájazdy");
    // Looking at the home goals is enough: planImport has already refused a line with only one of
    // the two counts.
    if (m.homeGoals.isNull()) {
        if (!m.sets.isEmpty())
            return QStringLiteral("zápas bez výsledku nemá skóre setov");
        return extra ? QStringLiteral("zápas bez výsledku nemá predĺženie ani nájazdy") : QString();
    }
    return resultProblem(sport, m.homeGoals.toLongLong(), m.awayGoals.toLongLong(), m.decided, bestOf,
                         m.sets);
}

// A line's stage, group and tie and its score after extra time and penalties, read into `m`;
// the reason in Slovak when they do not fit together or with the sport. In football a result
// "decided" after overtime or a shootout is the one the extra time or penalties columns give.
QString readStageColumns(const QStringList& f, const int* at, Sport sport, ImportedMatch& m)
{
    // A column missing from the header has position -1 and reads as empty text, so the checks
    // below need not tell an absent column from an empty cell.
    const auto text = [&](int col) { return at[col] >= 0 ? f.value(at[col]).simplified() : QString(); };
    m.stage = text(kColStage);
    m.group = text(kColGroup);
    m.tie = text(kColTie);
    for (const QString* name : {&m.stage, &m.group, &m.tie})
        if (name->size() > 50)
            return QStringLiteral("názov fázy, skupiny alebo dvojice je dlhší ako 50 znakov");
    // A group or tie is looked up within its stage, so without a stage there is nowhere to put it.
    if ((!m.group.isEmpty() || !m.tie.isEmpty()) && m.stage.isEmpty())
        return QStringLiteral("skupina a dvojica patria k fáze: chýba fáza");
    if (!m.group.isEmpty() && !m.tie.isEmpty())
        return QStringLiteral("zápas je buď v skupine, alebo v dvojici, nie v oboch");
    QString why;
    for (const auto& [col, out] :
         {std::pair{kColHomeEt, &m.homeGoalsEt}, std::pair{kColAwayEt, &m.awayGoalsEt},
          std::pair{kColHomePens, &m.homePens}, std::pair{kColAwayPens, &m.awayPens}})
        if (!parseGoals(text(col), *out, why, false))
            return why;
    const bool extraTime = !m.homeGoalsEt.isNull() || !m.awayGoalsEt.isNull();
    const bool penalties = !m.homePens.isNull() || !m.awayPens.isNull();
    // Both counts or neither. StagePlacer relies on this pair rule: it looks at the home value
    // alone to know whether there is anything to save. The same holds for the penalties below.
    if (m.homeGoalsEt.isNull() != m.awayGoalsEt.isNull())
        return QStringLiteral("chýba jeden z počtov gólov po predĺžení");
    if (m.homePens.isNull() != m.awayPens.isNull())
        return QStringLiteral("chýba jeden z počtov pokutových kopov");
    // Here `decided` stays as the line gave it, and sportProblem decides whether it suits the
    // sport.
    if (!extraTime && !penalties)
        return {};
    if (playsOn(sport))
        return QStringLiteral(
            "predĺženie a pokutové kopy sa v tomto športe nezapisujú; stĺpec Rozhodnutie hovorí, "
            "ako sa zápas rozhodol");
    if (m.homeGoals.isNull() || m.forfeit)
        return QStringLiteral("predĺženie a pokutové kopy má len odohraný zápas");
    if (m.stage.isEmpty())
        return QStringLiteral("predĺženie a pokutové kopy má len zápas vyraďovacej fázy: chýba fáza");
    if (!m.group.isEmpty())
        return QStringLiteral("zápas skupiny nemá predĺženie ani pokutové kopy");
    // Only a stated decision without its numbers is a contradiction. A line may leave the decision
    // empty and give the extra time or penalties columns alone, and penalties may come without
    // extra time.
    if (m.decided == Decided::Overtime && !extraTime)
        return QStringLiteral("zápas po predĺžení nemá góly po predĺžení");
    if (m.decided == Decided::Shootout && !penalties)
        return QStringLiteral("zápas po pokutových kopoch nemá ich výsledok");
    // Football keeps how it was decided in those columns alone.
    m.decided = Decided::Regulation;
    return {};
}

} // namespace

// Reads "5. 9. 2024", "2024-9-5" and "05/09/24", the last with the day before the month. Anything
// else gives an invalid date, and so does a text of the right shape that is no calendar day, such
// as "31.2.2024", because QDate checks the numbers. Callers have to test isValid().
QDate parseImportDate(const QString& text)
{
    static const QRegularExpression dotted(QStringLiteral("^(\\d{1,2})\\.\\s*(\\d{1,2})\\.\\s*(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression slashed(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    const QString t = text.trimmed();
    if (auto m = dotted.match(t); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (auto m = iso.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (auto m = slashed.match(t); m.hasMatch()) {
        int year = m.captured(3).toInt();
        if (m.captured(3).size() == 2) {
            // The century that puts the year within 50 years of today: football data files
            // write "99" for a season long past and "27" for this one.
            const int now = Clock::now().date().year();
            // The window runs from now - 50 to now + 49, exactly a hundred years, so two digits
            // mean one year only. In 2025, "27" becomes 2027 and stays, "74" stays 2074, while
            // "75" and "99" pass 2074 and fall back to 1975 and 1999. Late in a century the other
            // branch works: in 2080, "10" gives 2010, which is before 2030, and becomes 2110.
            year += now - now % 100;
            if (year > now + 49)
                year -= 100;
            else if (year < now - 50)
                year += 100;
        }
        return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
    }
    return {};
}

// Writes nothing to the store. A fault of the whole file sets fileError and ends the check; a
// faulty line goes to `refused` with its first reason and the check goes on, so the user sees the
// faulty lines at once. A cancelled plan is incomplete and its lists must not be used.
ImportPlan planImport(Connection& c, int competitionId, const QByteArray& file,
                      const ImportProgress& progress)
{
    ImportPlan plan;
    const CsvFile csv = readCsv(file);
    if (csv.records.isEmpty()) {
        plan.fileError = QStringLiteral("Súbor je prázdny.");
        return plan;
    }
    // An open quote swallows everything up to the end of the file, so checking lines after it
    // would only give misleading reasons.
    if (csv.unclosedQuoteLine > 0) {
        plan.fileError = QStringLiteral("Úvodzovky otvorené na riadku %1 sa do konca súboru nezatvárajú.")
                             .arg(csv.unclosedQuoteLine);
        return plan;
    }
    const QString encoding = csvEncodingName(csv.encoding);
    const QSet<int> misfits(csv.misfitLines.cbegin(), csv.misfitLines.cend());
    // Checked before the columns are looked up: a garbled header would otherwise be reported as a
    // missing column.
    if (misfits.contains(csv.lines.constFirst())) {
        plan.fileError = QStringLiteral("Hlavička (riadok %1) nie je v kódovaní %2 ako zvyšok súboru.")
                             .arg(csv.lines.constFirst())
                             .arg(encoding);
        return plan;
    }
    Query sportQuery(c);
    LeagueStore sportStore(sportQuery);
    const Sport sport = sportStore.sport(Scope{competitionId});
    const int bestOf = sportStore.bestOf(Scope{competitionId});
    const bool sets = playsSets(sport);
    int at[kColCount];
    // From here on -1 means that the file lacks the column; any other value is its position in
    // each record.
    std::fill(std::begin(at), std::end(at), -1);
    const QStringList& header = csv.records.constFirst();
    for (int i = 0; i < header.size(); ++i) {
        const int col = columnOf(header.at(i));
        if (col < 0)
            continue;
        // Comes before the test for a repeated column, so that a sets column beside a goals column
        // in football is named for what it is and not as a duplicate.
        if (!sets && namesSets(headerKey(header.at(i)))) {
            plan.fileError = QStringLiteral("Stĺpec „%1“ má len súťaž volejbalu; táto je %2.")
                                 .arg(header.at(i), sportName(sport));
            return plan;
        }
        // Two different spellings of one column count as a repeat too: "Góly domácich" and "FTHG"
        // both lead to kColHomeGoals, and nothing tells which of them to believe.
        if (at[col] >= 0) {
            plan.fileError = QStringLiteral("Stĺpec „%1“ je v hlavičke dvakrát.")
                                 .arg(QString::fromUtf8(kColumnNames[col]));
            return plan;
        }
        at[col] = i;
    }
    for (int col : {kColDate, kColHome, kColAway}) {
        if (at[col] < 0) {
            plan.fileError = QStringLiteral("V hlavičke (riadok %1) chýba stĺpec „%2“.")
                                 .arg(csv.lines.constFirst())
                                 .arg(QString::fromUtf8(kColumnNames[col]));
            return plan;
        }
    }
    // The goal columns come together or not at all. A file without them is a list of fixtures,
    // whose matches are stored without a result.
    if ((at[kColHomeGoals] < 0) != (at[kColAwayGoals] < 0)) {
        plan.fileError =
            QStringLiteral("V hlavičke chýba stĺpec „%1“.")
                .arg(QString::fromUtf8(kColumnNames[at[kColHomeGoals] < 0 ? kColHomeGoals : kColAwayGoals]));
        return plan;
    }

    TeamIndex teams(c, competitionId);
    // Keys of the matches the competition already has, read once so that each line costs a set
    // lookup and not a query.
    QSet<QString> stored;
    {
        Query q(c);
        q.setSql(
            QStringLiteral("SELECT v.DATUM AS DATUM, h.NAZOV AS H, a.NAZOV AS A FROM VYSLEDKY v "
                           "JOIN MUZSTVA h ON h.ID_MUZSTVO = v.HOME JOIN MUZSTVA a ON a.ID_MUZSTVO = v.AWAY "
                           "WHERE v.ID_SUTAZ = ?"));
        q.setParams({competitionId});
        q.open();
        for (int r = 0; r < q.recordCount(); ++r) {
            q.setRecNo(r);
            // Only the first ten characters, the yyyy-MM-dd part, are read, so a time after the
            // date does not spoil the key.
            stored.insert(
                matchKey(QDate::fromString(q.asString(QStringLiteral("DATUM")).left(10), Qt::ISODate),
                         q.asString(QStringLiteral("H")), q.asString(QStringLiteral("A"))));
        }
    }
    QHash<QString, int> seen; // match key -> line of its first appearance in the file
    NameSet newTeams, newMembers;

    // The number of fields a line needs to reach the last column in use; an absent column adds -1
    // + 1 = 0. With columns in use at 0, 2 and 5 it is 6: a line of five fields is refused, and
    // one of six passes even under a header of nine. The plain f.at() calls below depend on this
    // check.
    int widest = 0;
    for (int col = 0; col < kColCount; ++col)
        widest = std::max(widest, at[col] + 1);
    const qsizetype lines = csv.records.size() - 1;
    for (int r = 1; r < csv.records.size(); ++r) {
        // Record 0 is the header, so r - 1 lines are done at this point. A false answer from the
        // callback means the user cancelled.
        if (progress && r % kProgressStep == 0 && !progress(r - 1, lines)) {
            plan.cancelled = true;
            return plan;
        }
        const QStringList& f = csv.records.at(r);
        const int line = csv.lines.at(r);
        auto refuse = [&](const QString& why) { plan.refused.append({line, why}); };
        if (misfits.contains(line)) {
            refuse(QStringLiteral("riadok nie je v kódovaní %1 ako zvyšok súboru").arg(encoding));
            continue;
        }
        // A name never holds a line break: a quote that spans lines is one left open.
        const qsizetype breaks =
            std::accumulate(f.cbegin(), f.cend(), qsizetype(0), [](qsizetype n, const QString& v) {
                // A Windows line end is counted once as a line feed and once as a carriage return,
                // so each pair is taken off once: "a\r\nb" gives 1 + 1 - 1 = 1 break.
                return n + v.count(QLatin1Char('\n')) + v.count(QLatin1Char('\r')) -
                       v.count(QStringLiteral("\r\n"));
            });
        if (breaks > 0) {
            refuse(QStringLiteral("úvodzovky otvorené na tomto riadku sa zatvárajú až na riadku %1")
                       .arg(line + breaks));
            continue;
        }
        if (f.size() < widest) {
            refuse(QStringLiteral("chýbajú stĺpce (%1 namiesto %2)").arg(f.size()).arg(widest));
            continue;
        }
        ImportedMatch m;
        m.line = line;
        m.date = parseImportDate(f.at(at[kColDate]));
        m.home = importedName(f.at(at[kColHome]));
        m.away = importedName(f.at(at[kColAway]));
        if (!m.date.isValid()) {
            refuse(QStringLiteral("neznámy dátum „%1“").arg(f.at(at[kColDate])));
            continue;
        }
        if (m.home.isEmpty() || m.away.isEmpty()) {
            refuse(m.home.isEmpty() ? QStringLiteral("chýba domáce mužstvo")
                                    : QStringLiteral("chýba hosťujúce mužstvo"));
            continue;
        }
        if (m.home.size() > 50 || m.away.size() > 50) {
            refuse(QStringLiteral("názov mužstva je dlhší ako 50 znakov"));
            continue;
        }
        const QCollatorSortKey homeKey = teams.key(m.home);
        const QCollatorSortKey awayKey = teams.key(m.away);
        // Compared by collation key, so "Lúčky" against "LÚČKY" is found to be one team although
        // the texts differ.
        if (homeKey.compare(awayKey) == 0) {
            refuse(QStringLiteral("mužstvo hrá samo so sebou"));
            continue;
        }
        if (at[kColHomeGoals] >= 0) {
            QString why;
            if (!parseGoals(f.at(at[kColHomeGoals]), m.homeGoals, why, sets) ||
                !parseGoals(f.at(at[kColAwayGoals]), m.awayGoals, why, sets)) {
                refuse(why);
                continue;
            }
            // After this the home goals alone tell whether the match has a result; sportProblem
            // and readStageColumns count on it.
            if (m.homeGoals.isNull() != m.awayGoals.isNull()) {
                refuse(sets ? QStringLiteral("chýba jeden z počtov setov")
                            : QStringLiteral("chýba jeden z počtov gólov"));
                continue;
            }
        }
        if (at[kColForfeit] >= 0 && !parseForfeit(f.at(at[kColForfeit]), m.forfeit)) {
            refuse(QStringLiteral("neznáma hodnota kontumácie „%1“").arg(f.at(at[kColForfeit])));
            continue;
        }
        if (at[kColDecided] >= 0 && !parseDecided(f.at(at[kColDecided]), m.decided)) {
            refuse(
                QStringLiteral("neznáme rozhodnutie „%1“ (prázdne, pp alebo sn)").arg(f.at(at[kColDecided])));
            continue;
        }
        if (at[kColSetScores] >= 0) {
            QString why;
            const auto scores = parseSetScores(f.at(at[kColSetScores]), &why);
            if (!scores) {
                refuse(why);
                continue;
            }
            m.sets = *scores;
        }
        // Comes after the goals, forfeit and decision are read, because it checks the extra
        // columns against them, and before sportProblem, because it may change `decided`.
        if (const QString why = readStageColumns(f, at, sport, m); !why.isEmpty()) {
            refuse(why);
            continue;
        }
        if (const QString why = sportProblem(sport, bestOf, m); !why.isEmpty()) {
            refuse(why);
            continue;
        }
        const Team* home = teams.find(m.home);
        const Team* away = teams.find(m.away);
        // The stored spelling of a known team, so that the preview shows what the lists will;
        // a new team's first spelling in the file, so that its lines are one team.
        for (const auto& [team, name, nameKey] :
             {std::tuple{home, &m.home, homeKey}, std::tuple{away, &m.away, awayKey}}) {
            if (team)
                *name = team->name;
            else
                *name = newTeams.try_emplace(nameKey, *name).first->second;
        }
        // The names are in their final spelling now, so two lines that write a team in different
        // letter case get the same key.
        const QString key = matchKey(m.date, m.home, m.away);
        if (const auto first = seen.constFind(key); first != seen.constEnd()) {
            refuse(QStringLiteral("ten istý zápas je už na riadku %1").arg(first.value()));
            continue;
        }
        // Recorded before the look into the store: a second line with a match that is already
        // stored is refused as a repeat, not skipped again.
        seen.insert(key, line);
        // Not an error, so a file that has grown since the last import can be loaded again. The
        // stored match stays as it is, even when the line gives another result.
        if (stored.contains(key)) {
            plan.skipped.append(m);
            continue;
        }
        // Only lines that will be stored bring in members. Teams new to the store are not listed
        // here; importMatches gives them their membership together with these.
        for (const auto& [team, nameKey] : {std::pair{home, homeKey}, std::pair{away, awayKey}}) {
            if (team && !team->member)
                newMembers.try_emplace(nameKey, team->name);
        }
        plan.matches.append(m);
    }
    plan.newTeams = inOrder(newTeams);
    plan.newMembers = inOrder(newMembers);
    return plan;
}

namespace {

// Puts an imported match into its stage and its group or tie, making those the file names: a
// stage of a row with a group is a group stage, of a row with a tie (or extra time, or penalties)
// a knockout stage, otherwise a round-robin one; a knockout row without a tie joins the tie of its
// two teams in the stage, made when there is none yet.
class StagePlacer
{
public:
    // Goes through all matches before any is placed, since the first line of a stage may not show
    // its kind: a knockout line without a tie can be followed by one that names it. A group on any
    // line outweighs ties, whatever the order of the lines.
    StagePlacer(Connection& c, int competition, const QList<ImportedMatch>& matches)
        : m_q(c), m_store(m_q), m_competition(competition)
    {
        for (const ImportedMatch& m : matches) {
            if (m.stage.isEmpty())
                continue;
            StageKind& kind = m_kinds[m.stage.toCaseFolded()];
            if (!m.group.isEmpty())
                kind = StageKind::Groups;
            else if ((!m.tie.isEmpty() || !m.homeGoalsEt.isNull() || !m.homePens.isNull()) &&
                     kind != StageKind::Groups)
                kind = StageKind::Knockout;
        }
    }

    // Needs the match row and both teams to be in the store already. A match without a stage is
    // left outside all stages.
    void place(const ImportedMatch& m, qint64 match, qint64 home, qint64 away)
    {
        if (m.stage.isEmpty())
            return;
        const StageRecord stage = stageNamed(m);
        int group = 0;
        int tie = 0;
        // The kind is that of the stage as found or made. A stage that existed before the import
        // keeps its own kind, which can disagree with the file; the refusals below catch a group
        // or tie that does not fit it. 0 stands for no group and no tie.
        if (stage.kind == StageKind::Groups) {
            if (m.group.isEmpty())
                refuse(m, QStringLiteral("zápas skupinovej fázy %1 nemá skupinu").arg(stage.name));
            group = groupOf(m, stage, home, away);
        } else if (stage.kind == StageKind::Knockout) {
            if (!m.group.isEmpty())
                refuse(m, QStringLiteral("fáza %1 je vyraďovacia, skupiny nemá").arg(stage.name));
            tie = tieOf(m, stage, home, away);
        } else if (!m.group.isEmpty() || !m.tie.isEmpty()) {
            refuse(m, QStringLiteral("fáza %1 je ligová, skupiny ani dvojice nemá").arg(stage.name));
        }
        m_store.placeMatch(match, stage.id, group, tie);
        if (!m.homeGoalsEt.isNull() || !m.homePens.isNull())
            m_store.saveExtraTime(match, m.homeGoalsEt, m.awayGoalsEt, m.homePens, m.awayPens);
    }

private:
    // Throws out of importMatches before its commit, which is what makes the message true that
    // nothing was stored. As it never returns, callers need no else branch.
    [[noreturn]] static void refuse(const ImportedMatch& m, const QString& why)
    {
        throw AppError(QStringLiteral("Riadok %1: %2; nič som neuložil.").arg(m.line).arg(why));
    }

    // Looks in the cache, then in the store, and makes the stage last. The folded name is the
    // cache key, so "Finále" and "FINÁLE" are one stage. A new stage is read back, so that the
    // cache holds it as the store does.
    StageRecord stageNamed(const ImportedMatch& m)
    {
        const QString key = m.stage.toCaseFolded();
        if (const auto it = m_stages.constFind(key); it != m_stages.constEnd())
            return *it;
        std::optional<StageRecord> s = m_store.stageNamed(m_competition, m.stage);
        if (!s) {
            StageRecord made;
            made.competition = m_competition;
            made.name = m.stage;
            made.kind = m_kinds.value(key, StageKind::RoundRobin);
            made.id = m_store.addStage(made);
            s = m_store.stage(made.id);
        }
        m_stages.insert(key, *s);
        return *s;
    }

    int groupOf(const ImportedMatch& m, const StageRecord& stage, qint64 home, qint64 away)
    {
        for (GroupRecord& g : groupsOf(stage))
            if (g.name.compare(m.group, Qt::CaseInsensitive) == 0)
                return addMembers(g, home, away);
        GroupRecord g{m_store.addGroup(m_competition, stage.id, m.group), stage.id, m.group, {}};
        // groupsOf in the loop above has loaded this stage's list, so the new group joins the
        // stored ones. Members are then added through the cached element, not the local copy, or
        // the next match would add the same teams again.
        m_groups[stage.id].append(g);
        return addMembers(m_groups[stage.id].last(), home, away);
    }

    // `g` must be the cached record: its team list is kept in step with the store, so a team is
    // added to the group once, however many matches it plays there.
    int addMembers(GroupRecord& g, qint64 home, qint64 away)
    {
        for (qint64 team : {home, away})
            if (!g.teams.contains(team)) {
                m_store.addGroupMember(m_competition, g.stage, g.id, team);
                g.teams.append(team);
            }
        return g.id;
    }

    // Reads the groups of a stage once. The reference leads into the cache and must not be held
    // while another stage's groups are loaded, as inserting into the hash can move its values.
    QList<GroupRecord>& groupsOf(const StageRecord& stage)
    {
        if (!m_groups.contains(stage.id))
            m_groups.insert(stage.id, m_store.groups(stage.id));
        return m_groups[stage.id];
    }

    // Finds the tie by its label, or by its two teams when the line gives no label, and makes one
    // if neither is found. A label that belongs to a tie of other teams, or an unlabelled match of
    // a team that already has another opponent in the stage, ends the import.
    int tieOf(const ImportedMatch& m, const StageRecord& stage, qint64 home, qint64 away)
    {
        if (!m_ties.contains(stage.id))
            m_ties.insert(stage.id, m_store.ties(stage.id));
        QList<TieRecord>& ties = m_ties[stage.id];
        // A null side is one not yet known and matches no team.
        const auto plays = [](const QVariant& side, qint64 team) {
            return !side.isNull() && Query::variantInteger(side) == team;
        };
        for (TieRecord& t : ties) {
            const bool named = !m.tie.isEmpty() && t.label.compare(m.tie, Qt::CaseInsensitive) == 0;
            // Either order counts, because in the second leg the teams swap home and away.
            const bool theirs = (plays(t.first, home) && plays(t.second, away)) ||
                                (plays(t.first, away) && plays(t.second, home));
            if (!named && !(m.tie.isEmpty() && theirs))
                continue;
            // A tie of the bracket whose sides are still to come gets them from the ties before
            // it as their winners go on; its matches are checked against them then.
            if (theirs || (t.first.isNull() && t.second.isNull() && !t.bye))
                return t.id;
            refuse(m, QStringLiteral("dvojicu %1 hrajú iné mužstvá").arg(t.label));
        }
        // A row that names no tie, of a team already in a tie of the stage, belongs there, not to a
        // tie of its own beside it.
        for (const TieRecord& other : m.tie.isEmpty() ? ties : QList<TieRecord>())
            for (qint64 team : {home, away})
                if (plays(other.first, team) || plays(other.second, team))
                    refuse(m, QStringLiteral("mužstvo %1 už hrá v dvojici %2")
                                  .arg(team == home ? m.home : m.away, other.label));
        TieRecord t;
        t.stage = stage.id;
        t.round = 1;
        // The next free place in the first round. With three first-round ties already there, the
        // index is 3 and a tie without a name is labelled "D4".
        t.index =
            int(std::count_if(ties.cbegin(), ties.cend(), [](const TieRecord& r) { return r.round == 1; }));
        t.label = m.tie.isEmpty() ? QStringLiteral("D%1").arg(t.index + 1) : m.tie;
        t.first = home;
        t.second = away;
        t.id = m_store.addTie(m_competition, t);
        // Kept in the cache so that a later line of the same two teams, such as the second leg,
        // finds this tie.
        ties.append(t);
        return t.id;
    }

    // Declared before m_store, which is built from it: members are initialised in the order of
    // their declaration.
    Query m_q;
    StageStore m_store;
    int m_competition;
    QHash<QString, StageKind> m_kinds;    // of the stages the file names, by their folded name
    QHash<QString, StageRecord> m_stages; // the same, once found or made
    // Groups and ties by stage id, loaded at first use and then extended with whatever is added
    // here.
    QHash<int, QList<GroupRecord>> m_groups;
    QHash<int, QList<TieRecord>> m_ties;
};

} // namespace

// All or nothing: a single refused line stops the import with an AppError. With addTeams false the
// file may name only teams that are already members. `check` runs on the finished rows before the
// commit, so it can still stop the import by throwing. A plan returned with `cancelled` set means
// nothing was stored.
ImportPlan importMatches(Connection& c, int competitionId, const QByteArray& file, bool addTeams,
                         const ImportProgress& progress, const std::function<void(Connection&)>& check)
{
    Transaction t(c);
    // While the file is checked again nothing is counted yet: the window shows it is busy.
    ImportPlan plan =
        planImport(c, competitionId, file,
                   progress ? [&](qsizetype, qsizetype) { return progress(0, 0); } : ImportProgress());
    // Asked first, because a cancelled plan is incomplete and its errors and lists say nothing
    // about the whole file.
    if (plan.cancelled)
        return plan;
    if (!plan.fileError.isEmpty())
        throw AppError(plan.fileError);
    if (!plan.refused.isEmpty())
        throw AppError(
            QStringLiteral("Súbor má %1 chybných riadkov; nič som neuložil.").arg(plan.refused.size()));
    if (!addTeams && !(plan.newTeams.isEmpty() && plan.newMembers.isEmpty()))
        throw AppError(QStringLiteral("Súbor uvádza mužstvá, ktoré v súťaži nie sú: %1.")
                           .arg((plan.newTeams + plan.newMembers).join(QStringLiteral(", "))));

    const bool newcomers = !(plan.newTeams.isEmpty() && plan.newMembers.isEmpty());
    if (newcomers) {
        // Counted before anything is written: a file of thousands of new names is refused at
        // once instead of after storing them all.
        Query q(c);
        q.setSql(QStringLiteral("SELECT count(*) AS N FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = ?"));
        q.setParams({competitionId});
        q.open();
        // The two lists cannot overlap, since new teams are missing from MUZSTVA and new members
        // are in it, so the sum counts nobody twice. With 95 members, 3 new teams and 2 new
        // members it is 100, and the import is refused.
        const qint64 members =
            q.asInteger(QStringLiteral("N")) + plan.newTeams.size() + plan.newMembers.size();
        if (members > 99)
            throw AppError(QStringLiteral("Súťaž by mala %1 mužstiev; najviac môže mať 99.").arg(members));
        for (const QString& name : plan.newTeams)
            c.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES (?)"), {name});
    }
    // Built after the new teams are inserted: the find() calls below are dereferenced without a
    // test and depend on every name of the plan being in the index.
    TeamIndex teams(c, competitionId);
    if (newcomers) {
        for (const QString& name : plan.newTeams + plan.newMembers) {
            c.execute(QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO) VALUES (?, ?)"),
                      {competitionId, teams.find(name)->id});
        }
        // POCET is counted afresh from the memberships, not raised by the number added, so it
        // agrees with the table whatever it held before.
        c.execute(QStringLiteral(
                      "UPDATE SUTAZ SET POCET = (SELECT count(*) FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = ?), "
                      "VERZIA = VERZIA + 1 WHERE ID_SUTAZ = ?"),
                  {competitionId, competitionId});
    }
    const qsizetype total = plan.matches.size();
    StagePlacer stages(c, competitionId, plan.matches);
    for (qsizetype i = 0; i < total; ++i) {
        if (progress && i % kProgressStep == 0 && !progress(i, total)) {
            plan.cancelled = true;
            return plan; // rolled back with the transaction
        }
        const ImportedMatch& m = plan.matches.at(i);
        // Goals of a match without a result go in as null, not 0, which keeps a fixture apart from
        // a goalless draw.
        c.execute(QStringLiteral(
                      "INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, KONTUMACIA, "
                      "ROZHODNUTIE, SETY) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {competitionId, m.date, teams.find(m.home)->id, teams.find(m.away)->id, m.homeGoals,
                   m.awayGoals, m.forfeit ? 1 : 0, decidedText(m.decided), setScoresText(m.sets)});
        // The new row's id is read before place() runs, because place() may insert a stage, group
        // or tie of its own.
        stages.place(m, c.lastInsertId(), teams.find(m.home)->id, teams.find(m.away)->id);
    }
    if (check)
        check(c);
    // The last chance to cancel: after the commit below the matches stay.
    if (progress && !progress(total, total)) {
        plan.cancelled = true;
        return plan;
    }
    t.commit();
    return plan;
}
