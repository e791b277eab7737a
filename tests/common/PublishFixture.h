#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A small competition for the published outputs, in the data module of a TestFolder:
// four teams, one with markup characters and one with control characters in its name,
// two match days (a forfeit on the first, an unplayed match on the second).
struct SmallLeague
{
    SmallLeague();
    qint64 competition = 0;
    QList<qint64> teams;
    static QString name() { return QStringLiteral("Okresná liga"); }
};

// A competition of `teams` teams with every team playing every other at home and away on
// successive Saturdays from 2026-08-01, without results: a fixture list.
qint64 insertDoubleRoundRobin(const QString& name, int teams);

// The text of a PDF as pdftotext gives it, pages separated by form feeds. Fails the test
// (and returns an empty list) when pdftotext is missing or the file does not read.
QStringList pdfPages(const QByteArray& pdf);
QStringList pdfFilePages(const QString& path);
