#pragma once

#include "core/store/Sport.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class Connection;

// One line of an import file as it will be stored.
struct ImportedMatch
{
    int line = 0;
    QDate date;
    QString home, away; // as the file names them
    QVariant homeGoals; // null: a fixture without a result
    QVariant awayGoals;
    bool forfeit = false;
    Decided decided = Decided::Regulation; // after overtime or a shootout, where the sport has them
    QList<SetScore> sets;                  // volleyball's set scores, where the file gives them
    // In a competition of stages: the stage, group and tie the match belongs to (empty for none),
    // and football's running score after extra time and its penalties (null for none).
    QString stage, group, tie;
    QVariant homeGoalsEt, awayGoalsEt, homePens, awayPens;
};

struct RefusedLine
{
    int line = 0;
    QString reason;
};

// What importing a file into a competition would do, line by line.
struct ImportPlan
{
    QString fileError;            // the whole file is refused (no header, a column missing...)
    QList<ImportedMatch> matches; // to be stored
    QList<ImportedMatch> skipped; // already stored (same date, home and away)
    QList<RefusedLine> refused;
    QStringList newTeams;   // not in the team list yet, Slovak order
    QStringList newMembers; // known teams that are not members of the competition yet
    bool cancelled = false; // stopped through its progress; nothing was written
    bool ok() const { return fileError.isEmpty() && refused.isEmpty() && !cancelled; }
};

// Told how far a long import is (done of total; a total of 0 while it is not known yet), now and
// then; returning false stops it.
using ImportProgress = std::function<bool(qsizetype done, qsizetype total)>;

// Reads a CSV file of matches (see readCsv) against a competition's stored matches and teams.
// Progress counts the lines of the file checked.
ImportPlan planImport(Connection& c, int competitionId, const QByteArray& file,
                      const ImportProgress& progress = {});

// Stores the plan's matches in one transaction after planning the file again inside it, so that
// what another copy wrote meanwhile is taken into account. New teams and non-members are
// created and made members (the competition's team count follows) when allowed; otherwise, or
// with any refused line, nothing is written and AppError says why. Returns the stored plan.
// Progress counts the matches stored; stopped, it returns a cancelled plan with nothing written.
// `check`, when given, runs on what was written before it is committed (the ties of the knockout
// stages decided again); an AppError it throws leaves nothing written.
ImportPlan importMatches(Connection& c, int competitionId, const QByteArray& file, bool addTeams,
                         const ImportProgress& progress = {},
                         const std::function<void(Connection&)>& check = {});

// A date as an import file may write it: d.M.yyyy, yyyy-MM-dd, dd/MM/yyyy or dd/MM/yy (the
// year within 50 years of the clock's today).
QDate parseImportDate(const QString& text);
