#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

enum class CsvEncoding { Utf8, Windows1250, Utf16 };

// A CSV file as a spreadsheet saves it: UTF-16 with its byte order mark, UTF-8 (with or without
// its mark) or Windows-1250, decided for the file as a whole; fields separated by ";", "," or a
// tab, whichever the first line uses most; fields in double quotes may hold separators, line
// breaks and doubled quotes.
struct CsvFile
{
    QList<QStringList> records;
    QList<int> lines; // the line of the file where each record starts, from 1
    CsvEncoding encoding = CsvEncoding::Utf8;
    // Lines whose bytes are not text of the file's encoding, in rising order (their characters
    // read as U+FFFD): a 1250 line pasted into a UTF-8 file, or the reverse.
    QList<int> misfitLines;
    QChar separator = QLatin1Char(';');
    // Set when a quoted field runs to the end of the file: the line where it opened.
    int unclosedQuoteLine = 0;
};

CsvFile readCsv(const QByteArray& bytes);

// The encoding's name as a message gives it: "UTF-8", "Windows-1250", "UTF-16".
QString csvEncodingName(CsvEncoding encoding);
// A text cell that a spreadsheet would run as a formula (one opening with "=", "+", "-", "@", a
// tab or a CR) with an apostrophe before it, as spreadsheets mark a text. A text that already
// opens with apostrophes before such a character gets one more, so that csvPlainText takes off
// exactly what was added and every name reads back as it was written.
QString csvSafeText(const QString& text);
// A cell of a file as csvSafeText wrote it, back to the text.
QString csvPlainText(const QString& cell);

// Windows-1250 text as Unicode.
QString fromWindows1250(const QByteArray& bytes);
// Unicode as Windows-1250; characters it lacks become "?".
QByteArray toWindows1250(const QString& text);
