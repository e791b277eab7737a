#include "core/util/Csv.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

// Windows-1250 from 0x80 up; 0xFFFD where the code page has no character.
constexpr char16_t kHigh1250[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

QChar pickSeparator(const QString& text)
{
    // Counted on the first line outside quotes: the header names the columns.
    int semicolons = 0, commas = 0, tabs = 0;
    bool quoted = false;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')))
            break;
        else if (!quoted && ch == QLatin1Char(';'))
            ++semicolons;
        else if (!quoted && ch == QLatin1Char(','))
            ++commas;
        else if (!quoted && ch == QLatin1Char('\t'))
            ++tabs;
    }
    if (semicolons >= commas && semicolons >= tabs && semicolons > 0)
        return QLatin1Char(';');
    if (tabs >= commas && tabs > 0)
        return QLatin1Char('\t');
    return QLatin1Char(',');
}

bool runsAsFormula(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char('\''))
        ++i;
    return i < text.size() && QStringView(u"=+-@\t\r").contains(text.at(i));
}

} // namespace

QString csvSafeText(const QString& text)
{
    return runsAsFormula(text) ? QLatin1Char('\'') + text : text;
}

QString csvPlainText(const QString& cell)
{
    return cell.startsWith(QLatin1Char('\'')) && runsAsFormula(cell) ? cell.mid(1) : cell;
}

QString fromWindows1250(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.append(b < 0x80 ? QChar(b) : QChar(kHigh1250[b - 0x80]));
    }
    return out;
}

QByteArray toWindows1250(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            out.append(char(ch.unicode()));
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 128; ++i) {
            if (kHigh1250[i] == ch.unicode() && ch.unicode() != 0xFFFD) {
                byte = char(0x80 + i);
                break;
            }
        }
        out.append(byte);
    }
    return out;
}

namespace {

// The lines of a file as byte ranges, each with its line end, split as the reader counts lines:
// at "\r\n", "\n" or a lone "\r".
QList<QByteArrayView> physicalLines(const QByteArray& bytes)
{
    QList<QByteArrayView> out;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char ch = bytes.at(i);
        if (ch == '\n' || (ch == '\r' && (i + 1 == n || bytes.at(i + 1) != '\n'))) {
            out.append(QByteArrayView(bytes).sliced(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < n)
        out.append(QByteArrayView(bytes).sliced(start));
    return out;
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes); // decoding happens only when made a QString
    return !utf8.hasError();
}

// The text of a file whose bytes are not all UTF-8. A spreadsheet saves a whole file in one
// encoding, so a line decides nothing for the lines around it: the encoding most lines with
// letters beyond ASCII are written in is the file's, and a line of the other one is named
// instead of read as the wrong letters. A file with the UTF-8 mark is UTF-8 whatever its lines.
QString decodeMixed(const QByteArray& body, bool utf8Marked, CsvFile& file)
{
    const QList<QByteArrayView> lines = physicalLines(body);
    QList<char> kind(lines.size(), 'a'); // ASCII, UTF-8 or 1250
    int utf8Lines = 0, otherLines = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isAscii(lines.at(i)))
            continue;
        kind[i] = isUtf8(lines.at(i)) ? 'u' : 'w';
        ++(kind[i] == 'u' ? utf8Lines : otherLines);
    }
    file.encoding = utf8Marked || utf8Lines > otherLines ? CsvEncoding::Utf8 : CsvEncoding::Windows1250;
    QString text;
    text.reserve(body.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line;
        if (file.encoding == CsvEncoding::Utf8) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            line = utf8.decode(lines.at(i));
        } else {
            line = fromWindows1250(lines.at(i).toByteArray());
        }
        const bool fits = file.encoding == CsvEncoding::Utf8
                              ? kind.at(i) != 'w'
                              : kind.at(i) != 'u' && !line.contains(QChar(QChar::ReplacementCharacter));
        if (!fits)
            file.misfitLines.append(int(i) + 1);
        text += line;
    }
    return text;
}

// Whether a line ends at i, counted as the lines of a file are: "\r\n" once, at its "\n".
bool endsLine(const QString& text, qsizetype i)
{
    const QChar ch = text.at(i);
    return ch == QLatin1Char('\n') ||
           (ch == QLatin1Char('\r') && (i + 1 == text.size() || text.at(i + 1) != QLatin1Char('\n')));
}

// UTF-16 as Qt decodes it keeps a surrogate without its pair: such a unit is no character, so
// it reads as U+FFFD and its line is named.
void markLoneSurrogates(QString& text, CsvFile& file)
{
    int line = 1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (ch.isSurrogate()) {
            text[i] = QChar(QChar::ReplacementCharacter);
            if (file.misfitLines.isEmpty() || file.misfitLines.constLast() != line)
                file.misfitLines.append(line);
        } else if (endsLine(text, i)) {
            ++line;
        }
    }
}

QString decodeCsv(const QByteArray& bytes, CsvFile& file)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        file.encoding = CsvEncoding::Utf16;
        QStringDecoder utf16(bytes.at(0) == '\xFF' ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        QString text = utf16.decode(QByteArrayView(bytes).sliced(2));
        markLoneSurrogates(text, file);
        return text;
    }
    const bool utf8Marked = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArray body = utf8Marked ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return decodeMixed(body, utf8Marked, file);
}

} // namespace

QString csvEncodingName(CsvEncoding encoding)
{
    switch (encoding) {
    case CsvEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case CsvEncoding::Windows1250:
        return QStringLiteral("Windows-1250");
    case CsvEncoding::Utf16:
        return QStringLiteral("UTF-16");
    }
    return {};
}

CsvFile readCsv(const QByteArray& bytes)
{
    CsvFile file;
    const QString text = decodeCsv(bytes, file);
    file.separator = pickSeparator(text);

    QStringList record;
    QString field;
    int line = 1;
    int recordLine = 1;
    bool quoted = false, wasQuoted = false;
    auto endField = [&] {
        record.append(wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        endField();
        // A line with nothing on it (or only separators) is no record.
        const bool blank =
            std::all_of(record.cbegin(), record.cend(), [](const QString& f) { return f.isEmpty(); });
        if (!blank) {
            file.records.append(record);
            file.lines.append(recordLine);
        }
        record.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field.append(ch);
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (endsLine(text, i))
                    ++line;
                field.append(ch);
            }
            continue;
        }
        if (ch == QLatin1Char('"') && field.trimmed().isEmpty()) {
            quoted = wasQuoted = true;
            field.clear();
        } else if (ch == file.separator) {
            endField();
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            if (ch == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRecord();
            ++line;
            recordLine = line;
        } else {
            field.append(ch);
        }
    }
    if (quoted)
        file.unclosedQuoteLine = recordLine;
    endRecord();
    return file;
}
