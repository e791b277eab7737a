#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A CSV file as a spreadsheet saves it: UTF-8 (with or without its mark) or, when the bytes are
// no UTF-8, Windows-1250; fields separated by ";", "," or a tab, whichever the first line uses
// most; fields in double quotes may hold separators, line breaks and doubled quotes.
struct CsvFile
{
    QList<QStringList> records;
    QList<int> lines; // the line of the file where each record starts, from 1
    bool utf8 = true;
    QChar separator = QLatin1Char(';');
    // Set when a quoted field runs to the end of the file: the line where it opened.
    int unclosedQuoteLine = 0;
};

CsvFile readCsv(const QByteArray& bytes);

// Windows-1250 text as Unicode.
QString fromWindows1250(const QByteArray& bytes);
// Unicode as Windows-1250; characters it lacks become "?".
QByteArray toWindows1250(const QString& text);
