#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class Query;

// What a stage of a competition is: everybody plays everybody, groups of such, or ties between two
// teams in rounds.
enum class StageKind { RoundRobin, Groups, Knockout };

// The key FAZA.DRUH stores ("liga", "skupiny", "vyradovacia") and the kind of one.
QString stageKindKey(StageKind kind);
std::optional<StageKind> stageKindFromKey(const QString& key);

// A stage as stored. A competition without stages of its own is one round-robin stage holding all
// its matches (id 0), as every competition of an older file is.
struct StageRecord
{
    int id = 0;
    int competition = 0;
    QString name;
    StageKind kind = StageKind::RoundRobin;
    int order = 1;
    QString ruleText;    // the stage's own rule for teams level on points; empty: the competition's
    int legs = 1;        // a knockout tie: one match or two legs
    int awayGoals = 0;   // 0 none, 1 away goals after the second leg, 2 also after its extra time
    int bestOf = 1;      // games of a series at most; 1: no series
    QString homeGames;   // a series: the games the higher seed plays at home ("1,2,5,7"); empty: the usual
    bool reseed = false; // after each round the best remaining seed meets the worst

    bool operator==(const StageRecord&) const = default;
};

struct GroupRecord
{
    int id = 0;
    int stage = 0;
    QString name;        // "A"
    QList<qint64> teams; // ascending key

    bool operator==(const GroupRecord&) const = default;
};

// A tie of a knockout stage: its round (1 the first), its place in the round in bracket order
// (0 the first), and its sides, null while not known.
struct TieRecord
{
    int id = 0;
    int stage = 0;
    int round = 1;
    int index = 0;
    QString label;
    QVariant first;
    QVariant second;
    QString firstSource; // where a side not yet known comes from ("1A", "Víťaz QF1")
    QString secondSource;
    bool bye = false;   // the first side goes through without playing
    QVariant firstSeed; // the side's place in the table the stage was seeded from; null for none
    QVariant secondSeed;

    bool operator==(const TieRecord&) const = default;
};

// A match of a tie with what a knockout result adds: the running score after extra time and the
// penalties, null where not played.
struct TieMatchRecord
{
    qint64 id = 0;
    QVariant date;
    qint64 home = 0;
    qint64 away = 0;
    QVariant homeGoals;
    QVariant awayGoals;
    QVariant homeGoalsEt;
    QVariant awayGoalsEt;
    QVariant homePens;
    QVariant awayPens;
    QString decided; // as VYSLEDKY.ROZHODNUTIE keeps it
};

// What a match of the match list adds in a competition of stages: the names of its stage, group
// and tie (empty for none), and the score after extra time and the penalties (null for none).
struct MatchStageColumns
{
    QString stage;
    QString group;
    QString tie;
    QVariant homeGoalsEt;
    QVariant awayGoalsEt;
    QVariant homePens;
    QVariant awayPens;

    bool isEmpty() const
    {
        return stage.isEmpty() && group.isEmpty() && tie.isEmpty() && homeGoalsEt.isNull() &&
               homePens.isNull();
    }
};

// The stages, groups and ties of competitions, read and written on the query it is given (left
// closed), as LeagueStore does for the rest.
class StageStore
{
public:
    explicit StageStore(Query& q) : m_q(q) {}

    // The competition's stages in their order; one round-robin stage of id 0, named as given,
    // when it has none stored.
    QList<StageRecord> stages(int competition, const QString& implicitName = QStringLiteral("Základná časť"));
    // The stage of that name, compared as the program compares names.
    std::optional<StageRecord> stageNamed(int competition, const QString& name);
    std::optional<StageRecord> stage(int id);
    // Stores a new stage after the competition's others; its key. A competition without stored
    // stages first gets its implicit round-robin stage as a stage of its own, holding its matches
    // so far, so that those keep their stage when others follow.
    int addStage(const StageRecord& stage);
    void changeStage(const StageRecord& stage);

    QList<GroupRecord> groups(int stage);
    int addGroup(int competition, int stage, const QString& name);
    void addGroupMember(int competition, int stage, int group, qint64 team);

    // The stage's ties by round and place.
    QList<TieRecord> ties(int stage);
    int addTie(int competition, const TieRecord& tie);
    // The sides of a tie and their seeds, null for one not known.
    void setTieSides(int tie, const QVariant& first, const QVariant& second, const QVariant& firstSeed = {},
                     const QVariant& secondSeed = {});
    // The tie's matches by date, then as entered.
    QList<TieMatchRecord> tieMatches(int tie);

    // The tie a match belongs to (0 for none) and its stage.
    std::pair<int, int> matchTie(qint64 match);
    // Puts a match into a stage and a group or a tie of it (0 for none).
    void placeMatch(qint64 match, int stage, int group, int tie);
    // A match of the tie added to be played; its key.
    qint64 addTieMatch(int competition, int stage, int tie, const QVariant& date, qint64 home, qint64 away);
    // The score after extra time and the penalties of a match; nulls for none.
    void saveExtraTime(qint64 match, const QVariant& homeEt, const QVariant& awayEt, const QVariant& homePens,
                       const QVariant& awayPens);

    // Those of every match of the competition, in the match list's order (by date, then as
    // entered).
    QList<MatchStageColumns> matchStageColumns(int competition);

private:
    QList<StageRecord> readStages(const QString& where, const QVariantList& params);

    Query& m_q;
};
