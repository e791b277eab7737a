/*
 * Settles how sides, results and cells read, so that the drawings of a bracket agree.
 * aggregateSides is the shared test: an aggregate it can split is shown as two scores, and
 * tieResults adds just the ones it cannot, so that nothing appears twice.
 */
#include "core/publish/BracketTexts.h"

#include <QRegularExpression>
#include <QStringList>

std::optional<std::pair<QString, QString>> aggregateSides(const QString& aggregate)
{
    const QStringList parts = aggregate.split(QLatin1Char(':'));
    // "3 : 2" gives "3" and "2"; "3:" and "3:2:1" give none.
    if (parts.size() != 2 || parts.at(0).trimmed().isEmpty() || parts.at(1).trimmed().isEmpty())
        return std::nullopt;
    return std::pair{parts.at(0).trimmed(), parts.at(1).trimmed()};
}

bool sideGoesThrough(const BracketTie& tie, int side)
{
    // A bye needs no winner set: its first side goes through anyway.
    return tie.winner == side || (tie.bye && side == 1);
}

QString missingSideText(const BracketTie& tie, int side)
{
    if (tie.bye && side == 2)
        return QStringLiteral("voľný postup");
    const QString& source = side == 1 ? tie.firstSource : tie.secondSource;
    return source.isEmpty() ? QStringLiteral("–") : source;
}

QStringList tieResults(const BracketTie& tie)
{
    QStringList results = tie.results;
    if (!tie.aggregate.isEmpty() && !aggregateSides(tie.aggregate))
        results.append(QStringLiteral("spolu %1").arg(tie.aggregate));
    return results;
}

bool isFigure(const QString& cell)
{
    // The star lets an empty cell count as a figure too.
    static const QRegularExpression figure(QStringLiteral(R"(^[\d\s:+\-–.,()]*$)"));
    return figure.match(cell).hasMatch();
}

QString goesThroughNote()
{
    return QStringLiteral("Zvýraznené mužstvá postupujú ďalej.");
}

QString emptyBracketText()
{
    return QStringLiteral("Pavúk zatiaľ nemá žiadne dvojice.");
}

QString drawnText(QString text)
{
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return text;
}
