#include "core/store/Sport.h"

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

bool isKept(Sport sport)
{
    return sport != Sport::Volejbal;
}

QString resultProblem(Sport sport, qint64 home, qint64 away, Decided decided)
{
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
    const std::pair<const char*, int*> places[] = {
        {"vyhra", &s.W},       {"remiza", &s.T},     {"prehra", &s.L},      {"vyhra-pp", &s.WOT},
        {"prehra-pp", &s.LOT}, {"vyhra-sn", &s.WSO}, {"prehra-sn", &s.LSO},
    };
    for (const auto& [name, slot] : places)
        if (key == QLatin1String(name))
            return slot;
    return nullptr;
}

} // namespace

QStringList pointKeys(Sport sport)
{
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
    const QStringList keys = pointKeys(scoring.sport);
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
    for (const QString& key : pointKeys(s.sport))
        parts.append(QStringLiteral("%1=%2").arg(key).arg(*pointOf(s, key)));
    return parts.join(QLatin1Char(','));
}
