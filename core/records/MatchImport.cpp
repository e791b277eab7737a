#include "core/records/MatchImport.h"

#include "core/store/Database.h"
#include "core/util/Csv.h"
#include "core/util/Error.h"

#include <QCollator>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

enum ImportColumn { kColDate, kColHome, kColAway, kColHomeGoals, kColAwayGoals, kColForfeit, kColCount };

// A header name without accents, letter case, blanks and punctuation.
QString headerKey(const QString& name)
{
    QString out;
    for (const QChar ch : name.normalized(QString::NormalizationForm_D)) {
        if (ch.isLetterOrNumber())
            out.append(ch.toLower());
    }
    return out;
}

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
    };
    return names.value(headerKey(header), -1);
}

const char* const kColumnNames[kColCount] = {"Dátum",         "Domáci",     "Hostia",
                                             "Góly domácich", "Góly hostí", "Kontumácia"};

// Goals: empty is no result; otherwise a whole number 0..999.
bool parseGoals(const QString& text, QVariant& out, QString& why)
{
    if (text.isEmpty()) {
        out = QVariant();
        return true;
    }
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok) {
        why = QStringLiteral("počet gólov „%1“ nie je celé číslo").arg(text);
        return false;
    }
    if (v < 0) {
        why = QStringLiteral("záporný počet gólov");
        return false;
    }
    if (v > 999) {
        why = QStringLiteral("počet gólov väčší ako 999");
        return false;
    }
    out = v;
    return true;
}

bool parseForfeit(const QString& text, bool& out)
{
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

struct Team
{
    qint64 id;
    QString name;
    bool member;
};

// The stored teams, found by name as the program compares names (Slovak, letter case ignored).
class TeamIndex
{
public:
    TeamIndex(Connection& c, int competitionId) : m_collator(QLocale(QLocale::Slovak, QLocale::Slovakia))
    {
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
        Query q(c);
        q.setSql(QStringLiteral("SELECT m.ID_MUZSTVO AS ID, m.NAZOV AS NAZOV, "
                                "EXISTS (SELECT 1 FROM SUTAZ_MUZSTVA s WHERE s.ID_SUTAZ = ? AND "
                                "s.ID_MUZSTVO = m.ID_MUZSTVO) AS CLEN FROM MUZSTVA m ORDER BY m.ID_MUZSTVO"));
        q.setParams({competitionId});
        q.open();
        for (int r = 0; r < q.recordCount(); ++r) {
            q.setRecNo(r);
            m_teams.append({q.asInteger(QStringLiteral("ID")), q.asString(QStringLiteral("NAZOV")),
                            q.asBoolean(QStringLiteral("CLEN"))});
        }
    }

    // A member of that name first, else the oldest team of that name; null when none.
    const Team* find(const QString& name)
    {
        const auto cached = m_found.constFind(name);
        if (cached != m_found.constEnd())
            return cached.value() < 0 ? nullptr : &m_teams.at(cached.value());
        int best = -1;
        for (int i = 0; i < m_teams.size(); ++i) {
            if (m_collator.compare(m_teams.at(i).name, name) != 0)
                continue;
            if (best < 0 || (m_teams.at(i).member && !m_teams.at(best).member))
                best = i;
        }
        m_found.insert(name, best);
        return best < 0 ? nullptr : &m_teams.at(best);
    }

    bool same(const QString& a, const QString& b) const { return m_collator.compare(a, b) == 0; }
    QCollator& collator() { return m_collator; }

private:
    QCollator m_collator;
    QList<Team> m_teams;
    QHash<QString, int> m_found;
};

QString matchKey(const QDate& d, const QString& home, const QString& away)
{
    return d.toString(Qt::ISODate) + QLatin1Char('\n') + home.toCaseFolded() + QLatin1Char('\n') +
           away.toCaseFolded();
}

void addSorted(QStringList& list, const QString& name, TeamIndex& teams)
{
    for (const QString& n : list) {
        if (teams.same(n, name))
            return;
    }
    list.append(name);
}

} // namespace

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
        if (m.captured(3).size() == 2)
            year += 2000; // football data files write this century's seasons so
        return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
    }
    return {};
}

ImportPlan planImport(Connection& c, int competitionId, const QByteArray& file)
{
    ImportPlan plan;
    const CsvFile csv = readCsv(file);
    if (csv.records.isEmpty()) {
        plan.fileError = QStringLiteral("Súbor je prázdny.");
        return plan;
    }
    int at[kColCount];
    std::fill(std::begin(at), std::end(at), -1);
    const QStringList& header = csv.records.constFirst();
    for (int i = 0; i < header.size(); ++i) {
        const int col = columnOf(header.at(i));
        if (col < 0)
            continue;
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
    if ((at[kColHomeGoals] < 0) != (at[kColAwayGoals] < 0)) {
        plan.fileError =
            QStringLiteral("V hlavičke chýba stĺpec „%1“.")
                .arg(QString::fromUtf8(kColumnNames[at[kColHomeGoals] < 0 ? kColHomeGoals : kColAwayGoals]));
        return plan;
    }

    TeamIndex teams(c, competitionId);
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
            stored.insert(
                matchKey(QDate::fromString(q.asString(QStringLiteral("DATUM")).left(10), Qt::ISODate),
                         q.asString(QStringLiteral("H")), q.asString(QStringLiteral("A"))));
        }
    }
    QHash<QString, int> seen; // match key -> line of its first appearance in the file

    int widest = 0;
    for (int col = 0; col < kColCount; ++col)
        widest = std::max(widest, at[col] + 1);
    for (int r = 1; r < csv.records.size(); ++r) {
        const QStringList& f = csv.records.at(r);
        const int line = csv.lines.at(r);
        auto refuse = [&](const QString& why) { plan.refused.append({line, why}); };
        if (f.size() < widest) {
            refuse(QStringLiteral("chýbajú stĺpce (%1 namiesto %2)").arg(f.size()).arg(widest));
            continue;
        }
        ImportedMatch m;
        m.line = line;
        m.date = parseImportDate(f.at(at[kColDate]));
        // A name the export marked so that no spreadsheet runs it reads back as it was.
        m.home = csvPlainText(f.at(at[kColHome])).simplified();
        m.away = csvPlainText(f.at(at[kColAway])).simplified();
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
        if (teams.same(m.home, m.away)) {
            refuse(QStringLiteral("mužstvo hrá samo so sebou"));
            continue;
        }
        if (at[kColHomeGoals] >= 0) {
            QString why;
            if (!parseGoals(f.at(at[kColHomeGoals]), m.homeGoals, why) ||
                !parseGoals(f.at(at[kColAwayGoals]), m.awayGoals, why)) {
                refuse(why);
                continue;
            }
            if (m.homeGoals.isNull() != m.awayGoals.isNull()) {
                refuse(QStringLiteral("chýba jeden z počtov gólov"));
                continue;
            }
        }
        if (at[kColForfeit] >= 0 && !parseForfeit(f.at(at[kColForfeit]), m.forfeit)) {
            refuse(QStringLiteral("neznáma hodnota kontumácie „%1“").arg(f.at(at[kColForfeit])));
            continue;
        }
        const Team* home = teams.find(m.home);
        const Team* away = teams.find(m.away);
        // The stored spelling of a known team, so that the preview shows what the lists will.
        if (home)
            m.home = home->name;
        if (away)
            m.away = away->name;
        const QString key = matchKey(m.date, m.home, m.away);
        if (const auto first = seen.constFind(key); first != seen.constEnd()) {
            refuse(QStringLiteral("ten istý zápas je už na riadku %1").arg(first.value()));
            continue;
        }
        seen.insert(key, line);
        if (stored.contains(key)) {
            plan.skipped.append(m);
            continue;
        }
        for (const auto& [team, name] : {std::pair{home, m.home}, std::pair{away, m.away}}) {
            if (!team)
                addSorted(plan.newTeams, name, teams);
            else if (!team->member)
                addSorted(plan.newMembers, team->name, teams);
        }
        plan.matches.append(m);
    }
    auto slovakOrder = [&teams](const QString& a, const QString& b) {
        return teams.collator().compare(a, b) < 0;
    };
    std::sort(plan.newTeams.begin(), plan.newTeams.end(), slovakOrder);
    std::sort(plan.newMembers.begin(), plan.newMembers.end(), slovakOrder);
    return plan;
}

ImportPlan importMatches(Connection& c, int competitionId, const QByteArray& file, bool addTeams)
{
    Transaction t(c);
    ImportPlan plan = planImport(c, competitionId, file);
    if (!plan.fileError.isEmpty())
        throw AppError(plan.fileError);
    if (!plan.refused.isEmpty())
        throw AppError(
            QStringLiteral("Súbor má %1 chybných riadkov; nič som neuložil.").arg(plan.refused.size()));
    if (!addTeams && !(plan.newTeams.isEmpty() && plan.newMembers.isEmpty()))
        throw AppError(QStringLiteral("Súbor uvádza mužstvá, ktoré v súťaži nie sú: %1.")
                           .arg((plan.newTeams + plan.newMembers).join(QStringLiteral(", "))));

    for (const QString& name : plan.newTeams)
        c.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES (?)"), {name});
    TeamIndex teams(c, competitionId);
    for (const QString& name : plan.newTeams + plan.newMembers) {
        const Team* team = teams.find(name);
        c.execute(QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO) VALUES (?, ?)"),
                  {competitionId, team->id});
    }
    if (!(plan.newTeams.isEmpty() && plan.newMembers.isEmpty())) {
        Query q(c);
        q.setSql(QStringLiteral("SELECT count(*) AS N FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = ?"));
        q.setParams({competitionId});
        q.open();
        const qint64 members = q.asInteger(QStringLiteral("N"));
        if (members > 99)
            throw AppError(QStringLiteral("Súťaž by mala %1 mužstiev; najviac môže mať 99.").arg(members));
        c.execute(QStringLiteral("UPDATE SUTAZ SET POCET = ?, VERZIA = VERZIA + 1 WHERE ID_SUTAZ = ?"),
                  {members, competitionId});
    }
    TeamIndex members(c, competitionId);
    for (const ImportedMatch& m : plan.matches) {
        c.execute(QStringLiteral(
                      "INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, KONTUMACIA) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {competitionId, m.date, members.find(m.home)->id, members.find(m.away)->id, m.homeGoals,
                   m.awayGoals, m.forfeit ? 1 : 0});
    }
    t.commit();
    return plan;
}
