#include "core/store/Sport.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

struct SportInfo
{
    Sport sport;
    const char* key;
    const char* name;
};

constexpr SportInfo kSports[] = {
    {Sport::Futbal, "futbal", "Futbal"},       {Sport::Futsal, "futsal", "Futsal"},
    {Sport::Hadzana, "hadzana", "Hádzaná"},    {Sport::Hokej, "hokej", "Ľadový hokej"},
    {Sport::Hokejbal, "hokejbal", "Hokejbal"}, {Sport::Florbal, "florbal", "Florbal"},
    {Sport::Volejbal, "volejbal", "Volejbal"}, {Sport::Basketbal, "basketbal", "Basketbal"},
};

const SportInfo& info(Sport sport)
{
    for (const SportInfo& s : kSports)
        if (s.sport == sport)
            return s;
    return kSports[0];
}

} // namespace

const QList<Sport>& allSports()
{
    static const QList<Sport> sports = [] {
        QList<Sport> out;
        for (const SportInfo& s : kSports)
            out.append(s.sport);
        return out;
    }();
    return sports;
}

QString sportKey(Sport sport)
{
    return QLatin1String(info(sport).key);
}

QString sportName(Sport sport)
{
    return QString::fromUtf8(info(sport).name);
}

std::optional<Sport> sportFromKey(const QString& key)
{
    for (const SportInfo& s : kSports)
        if (key == QLatin1String(s.key))
            return s.sport;
    return std::nullopt;
}

bool playsOn(Sport sport)
{
    return sport == Sport::Hokej || sport == Sport::Hokejbal || sport == Sport::Florbal;
}

bool hasDraws(Sport sport)
{
    return sport == Sport::Futbal || sport == Sport::Futsal || sport == Sport::Hadzana;
}

bool playsSets(Sport sport)
{
    return sport == Sport::Volejbal;
}

int setPoints(const Scoring& s, qint64 won, qint64 lost)
{
    const qint64 toWin = s.bestOf / 2 + 1;
    if (won > lost)
        return lost == 0 ? s.S30 : (lost == toWin - 1 ? s.S32 : s.S31);
    return won == 0 ? s.S03 : (won == toWin - 1 ? s.S23 : s.S13);
}

std::optional<QList<SetScore>> parseSetScores(const QString& text, QString* why)
{
    QList<SetScore> sets;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    static const QRegularExpression one(QStringLiteral("^(\\d{1,3})[:\\-](\\d{1,3})$"));
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = one.match(part);
        if (!m.hasMatch()) {
            if (why)
                *why = QStringLiteral("„%1“ nie je skóre setu (napríklad 25:19)").arg(part);
            return std::nullopt;
        }
        sets.append({m.captured(1).toInt(), m.captured(2).toInt()});
    }
    return sets;
}

QString setScoresText(const QList<SetScore>& sets)
{
    QStringList parts;
    for (const SetScore& s : sets)
        parts.append(QStringLiteral("%1:%2").arg(s.home).arg(s.away));
    return parts.join(QStringLiteral(", "));
}

namespace {

// Why the sets do not make a finished match of the best of `bestOf`, or the set scores do not fit.
QString setsProblem(qint64 home, qint64 away, int bestOf, const QList<SetScore>& sets)
{
    const qint64 toWin = bestOf / 2 + 1;
    if (std::max(home, away) != toWin || std::min(home, away) >= toWin)
        return QStringLiteral("sety %1:%2 nie sú skončený zápas na %3 víťazné sety")
            .arg(home)
            .arg(away)
            .arg(toWin);
    if (sets.isEmpty())
        return {};
    qint64 homeSets = 0;
    qint64 awaySets = 0;
    for (qsizetype i = 0; i < sets.size(); ++i) {
        const SetScore& s = sets.at(i);
        const QString which = QStringLiteral("%1. set %2:%3").arg(i + 1).arg(s.home).arg(s.away);
        if (homeSets == toWin || awaySets == toWin)
            return QStringLiteral("%1 sa už nehral, zápas sa skončil").arg(which);
        const int target = i == bestOf - 1 ? 15 : 25;
        const int high = std::max(s.home, s.away);
        const int low = std::min(s.home, s.away);
        if (high < target || high - low < 2 || (high > target && high - low != 2))
            return QStringLiteral("%1 nie je skončený set (do %2 bodov s rozdielom dvoch)")
                .arg(which)
                .arg(target);
        (s.home > s.away ? homeSets : awaySets) += 1;
    }
    if (homeSets != home || awaySets != away)
        return QStringLiteral("skóre setov dáva %1:%2, nie %3:%4")
            .arg(homeSets)
            .arg(awaySets)
            .arg(home)
            .arg(away);
    return {};
}

} // namespace

QString resultProblem(Sport sport, qint64 home, qint64 away, Decided decided, int bestOf,
                      const QList<SetScore>& sets)
{
    if (!sets.isEmpty() && !playsSets(sport))
        return QStringLiteral("%1 nemá sety").arg(sportName(sport));
    if (playsSets(sport) && decided != Decided::Overtime && decided != Decided::Shootout)
        return setsProblem(home, away, bestOf, sets);
    const bool extra = decided == Decided::Overtime || decided == Decided::Shootout;
    if (extra && !playsOn(sport))
        return QStringLiteral("%1 nemá predĺženie ani nájazdy").arg(sportName(sport));
    if (home == away && !hasDraws(sport))
        return QStringLiteral("%1 nekončí remízou").arg(sportName(sport));
    if (extra && (home - away != 1 && away - home != 1))
        return QStringLiteral("po predĺžení aj po nájazdoch vyhráva jedno mužstvo o jeden gól");
    return {};
}

Scoring sportScoring(Sport sport, const Scoring& football)
{
    Scoring s;
    s.sport = sport;
    switch (sport) {
    case Sport::Futbal:
        s = football;
        s.sport = sport;
        break;
    case Sport::Futsal:
        s.PlusMinus = football.PlusMinus;
        break;
    case Sport::Hadzana:
        s.W = 2;
        s.PlusMinus = football.PlusMinus;
        break;
    case Sport::Hokej:
    case Sport::Hokejbal:
    case Sport::Florbal:
        s.PlusMinus = false;
        break;
    case Sport::Volejbal:
        s.L = 0;
        s.PlusMinus = false;
        break;
    case Sport::Basketbal:
        s.W = 2;
        s.L = 1;
        s.PlusMinus = false;
        break;
    }
    return s;
}

namespace {

// Where each key's value lives in a scoring.
int* pointOf(Scoring& s, const QString& key)
{
    // The best of three's counts of sets take the places of the best of five's alike.
    const std::pair<const char*, int*> places[] = {
        {"vyhra", &s.W},       {"remiza", &s.T},     {"prehra", &s.L},      {"vyhra-pp", &s.WOT},
        {"prehra-pp", &s.LOT}, {"vyhra-sn", &s.WSO}, {"prehra-sn", &s.LSO}, {"3:0", &s.S30},
        {"3:1", &s.S31},       {"3:2", &s.S32},      {"2:3", &s.S23},       {"1:3", &s.S13},
        {"0:3", &s.S03},       {"2:0", &s.S30},      {"2:1", &s.S32},       {"1:2", &s.S23},
        {"0:2", &s.S03},
    };
    for (const auto& [name, slot] : places)
        if (key == QLatin1String(name))
            return slot;
    return nullptr;
}

} // namespace

QStringList pointKeys(Sport sport, int bestOf)
{
    if (playsSets(sport))
        return bestOf == 3 ? QStringList{QStringLiteral("2:0"), QStringLiteral("2:1"), QStringLiteral("1:2"),
                                         QStringLiteral("0:2")}
                           : QStringList{QStringLiteral("3:0"), QStringLiteral("3:1"), QStringLiteral("3:2"),
                                         QStringLiteral("2:3"), QStringLiteral("1:3"), QStringLiteral("0:3")};
    if (hasDraws(sport))
        return {QStringLiteral("vyhra"), QStringLiteral("remiza"), QStringLiteral("prehra")};
    if (playsOn(sport))
        return {QStringLiteral("vyhra"),     QStringLiteral("prehra"),   QStringLiteral("vyhra-pp"),
                QStringLiteral("prehra-pp"), QStringLiteral("vyhra-sn"), QStringLiteral("prehra-sn")};
    return {QStringLiteral("vyhra"), QStringLiteral("prehra")};
}

QString applyPoints(const QString& list, Scoring& scoring)
{
    constexpr int kMaxPoints = 1000;
    Scoring changed = scoring;
    const QStringList keys = pointKeys(scoring.sport, scoring.bestOf);
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        const QString key = item.left(eq).trimmed();
        if (eq < 0 || !keys.contains(key))
            return QStringLiteral("Šport %1 nemá body „%2“; má tieto: %3.")
                .arg(sportName(scoring.sport), eq < 0 ? item.trimmed() : key,
                     keys.join(QStringLiteral(", ")));
        bool ok = false;
        const int value = item.mid(eq + 1).trimmed().toInt(&ok);
        if (!ok || value < 0 || value > kMaxPoints)
            return QStringLiteral("Body „%1“ musia byť celé číslo od 0 do %2, nie „%3“.")
                .arg(key)
                .arg(kMaxPoints)
                .arg(item.mid(eq + 1).trimmed());
        *pointOf(changed, key) = value;
    }
    scoring = changed;
    return {};
}

QString pointsText(const Scoring& scoring)
{
    Scoring s = scoring;
    QStringList parts;
    for (const QString& key : pointKeys(s.sport, s.bestOf))
        parts.append(QStringLiteral("%1=%2").arg(key).arg(*pointOf(s, key)));
    return parts.join(QLatin1Char(','));
}
