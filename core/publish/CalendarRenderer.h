#pragma once

#include "core/publish/Outputs.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

// Calendar feeds of a league's matches (iCalendar), to subscribe to on a phone: a match keeps
// its UID from one publish to the next, so that a calendar updates it in place.

struct CalendarEvent
{
    QString uid;
    QDate date;
    QTime time; // invalid: an event of the whole day
    QString summary;
    QString description;
    int sequence = 0; // raised when the event changes: a result came in
    bool cancelled = false;
};

// The UID of a match: its stored key, its competition's and the league's, never its place
// in a list.
QString matchUid(qint64 match, int competition, const QString& league);

// An event for every match with a date: "Domáci – Hostia", the result after it once played.
QList<CalendarEvent> matchEvents(const QList<MatchLine>& matches, int competition,
                                 const QString& competitionName, const QString& league);

// The feed: CR LF line ends, long lines folded, the same bytes for the same events.
QByteArray calendarFeed(const QString& name, const QList<CalendarEvent>& events);

// A text value escaped as the format wants it (backslash, semicolon, comma, line break).
QString calendarText(const QString& text);
// One content line folded at 75 octets without splitting a character, with its CR LF.
QByteArray foldedLine(const QString& line);
