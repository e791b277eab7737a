#pragma once

#include "core/table/Standings.h"

#include <QList>
#include <QString>
#include <QVariant>

// Fixture helpers shared by the league-table tests; they work on dm of a TestFolder.
namespace TableFixture {

void setDeduction(qint64 competition, qint64 team, const QVariant& points);
// Writes section "Body" of ProgramFolder + "Nastavenie.ini", and on a server the server's points.
void writeScoring(const Scoring& s);
// The table as the window holds it after opening and pressing the view's button.
Standings opened(qint64 competition, TableView view = kOverall);
QList<qint64> ids(const Standings& t);
QStringList names(const Standings& t);

} // namespace TableFixture
