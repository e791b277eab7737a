/*
 * Collects teams, matches or a league table into an ExportSheet, then writes any such sheet as CSV
 * text or as a workbook. The sheet carries typed values and no formatting: both writers look at
 * each value's type to decide how a date, a text, a number or an empty cell comes out. A new kind
 * of list therefore needs only a function that fills a sheet, with its values in the order of the
 * header.
 */
#include "core/publish/ListExport.h"

#include "core/store/Database.h"
#include "core/store/StageStore.h"
#include "core/table/Standings.h"
#include "core/table/TableColumns.h"
#include "core/util/Csv.h"
#include "core/util/Error.h"

#include <QDate>
#include <QFile>
#include <xlsxwriter.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The workbook library tells its failures on standard error, in English; the program says
// them itself, in Slovak, so the library's words go nowhere while it works.
class QuietStderr
{
public:
    // The old standard error is duplicated before the redirection, since dup2 closes what the
    // descriptor pointed to. The descriptor belongs to the whole process, so anything else written
    // there meanwhile is dropped too.
    QuietStderr() : m_saved(::dup(STDERR_FILENO))
    {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~QuietStderr()
    {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved;
};

// Why a file could not be written, for the end of a sentence.
QString writeFailure(int error)
{
    // Each text brings its own punctuation, because it is joined straight onto the sentence. An
    // error not listed, 0 included, just ends the sentence with a full stop.
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral(": jeho priečinok neexistuje.");
    case EACCES:
    case EPERM:
        return QStringLiteral(": chýba právo na zápis.");
    case EROFS:
        return QStringLiteral(": disk je len na čítanie.");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral(": na disku nie je miesto.");
    case EISDIR:
        return QStringLiteral(": je to priečinok.");
    default:
        return QStringLiteral(".");
    }
}

QString cellText(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("d.M.yyyy"));
    // Only texts: a number is written as the number it is, "-3" included.
    if (v.typeId() == QMetaType::QString)
        return csvSafeText(v.toString());
    // A ratio with the decimal comma a Slovak spreadsheet reads as a number.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 12).replace(QLatin1Char('.'), QLatin1Char(','));
    return v.toString();
}

QString quoted(const QString& text)
{
    // Commas and tabs too: a reader that guesses the separator must find ";" outside quotes.
    static const QString special = QStringLiteral(";\",\t\r\n");
    // A field that opens with a byte order mark is quoted too: as the file's first field it
    // would be read as the file's own mark and lost.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar ch) { return special.contains(ch); }) &&
        text.trimmed() == text && !text.startsWith(QChar(0xFEFF)))
        return text;
    // Quotes inside are doubled before the outer ones go on: a"b becomes "a""b". In the other
    // order the outer quotes would be doubled as well.
    QString out = text;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace

ExportSheet teamsSheet(LeagueStore store)
{
    ExportSheet s{QStringLiteral("Mužstvá"), {QStringLiteral("Mužstvo")}, {}};
    for (const QString& name : store.teamNames())
        s.rows.append({name});
    return s;
}

namespace {

// A competition of stages writes each match's stage, group and tie and its score after extra time
// and penalties, as the import reads them back; one of a single stage writes its list as before.
void appendStageColumns(ExportSheet& s, LeagueStore& store, Scope scope)
{
    // Only a whole competition gets these columns; a scope narrowed to a stage or a group keeps
    // the plain list.
    if (scope.stage != 0 || scope.group != 0)
        return;
    const QList<MatchStageColumns> columns = StageStore(store.query()).matchStageColumns(scope.competition);
    // The two lists are joined by position alone, so both must hold the same matches in the same
    // order. When the sizes differ nothing is added, as the values could land on other matches.
    if (columns.size() != s.rows.size() ||
        std::all_of(columns.cbegin(), columns.cend(), [](const MatchStageColumns& c) { return c.isEmpty(); }))
        return;
    s.header << QStringLiteral("Fáza") << QStringLiteral("Skupina") << QStringLiteral("Dvojica")
             << QStringLiteral("Góly domácich po predĺžení") << QStringLiteral("Góly hostí po predĺžení")
             << QStringLiteral("Pokutové kopy domácich") << QStringLiteral("Pokutové kopy hostí");
    // A missing score stays null and so an empty cell; read as an integer it could not be told
    // from a real 0.
    const auto number = [](const QVariant& v) {
        return v.isNull() ? QVariant() : QVariant(Query::variantInteger(v));
    };
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const MatchStageColumns& c = columns.at(i);
        s.rows[i] << c.stage << c.group << c.tie << number(c.homeGoalsEt) << number(c.awayGoalsEt)
                  << number(c.homePens) << number(c.awayPens);
    }
}

} // namespace

ExportSheet matchesSheet(LeagueStore store, Scope scope)
{
    ExportSheet s{QStringLiteral("Zápasy"),
                  {QStringLiteral("Dátum"), QStringLiteral("Domáci"), QStringLiteral("Hostia"),
                   QStringLiteral("Góly domácich"), QStringLiteral("Góly hostí"),
                   QStringLiteral("Kontumácia")},
                  {}};
    // How each match was decided, where the sport plays on after a level game, and volleyball's
    // sets and set scores: the import reads the columns back.
    const Sport sport = store.sport(scope);
    const bool decided = playsOn(sport);
    const bool sets = playsSets(sport);
    if (decided)
        s.header.append(QStringLiteral("Rozhodnutie"));
    if (sets) {
        s.header[3] = QStringLiteral("Sety domácich");
        s.header[4] = QStringLiteral("Sety hostí");
        s.header.append(QStringLiteral("Sety"));
    }
    store.forEachMatchLine(scope, [&s, decided, sets](QVector<QVariant>& row) {
        enum { Date, Home, Away, HomeGoal, AwayGoal, Forfeit, HomeName, AwayName, HowDecided, SetScores };
        // The first ten characters are the ISO day, so a stored time is cut off: "2026-12-05
        // 18:00" is read as 5 December 2026.
        const QDate d = QDate::fromString(Query::variantText(row.at(Date)).left(10), Qt::ISODate);
        const auto goals = [&row](int column) {
            const QVariant& v = row.at(column);
            return v.isNull() ? QVariant() : QVariant(Query::variantInteger(v));
        };
        s.rows.append(
            {d, Query::variantText(row.at(HomeName)), Query::variantText(row.at(AwayName)), goals(HomeGoal),
             goals(AwayGoal),
             Query::variantBoolean(row.at(Forfeit)) ? QStringLiteral("áno") : QStringLiteral("nie")});
        // These appends must keep the order in which the header got its columns above, the
        // decision before the set scores, or values would stand under the wrong headings.
        if (decided)
            s.rows.last().append(Query::variantText(row.at(HowDecided)));
        if (sets)
            s.rows.last().append(Query::variantText(row.at(SetScores)));
    });
    // Has to come after the rows are filled, since it compares their count and extends each of
    // them.
    appendStageColumns(s, store, scope);
    return s;
}

ExportSheet tableSheet(const Standings& table, TableView view)
{
    const TableColumns columns = tableColumns(table.scoring);
    ExportSheet s{QStringLiteral("Tabuľka"), {}, {}};
    for (const TableColumn& c : columns)
        s.header.append(c.exportHeadings);
    // The position is the index plus one, so the teams must already be in the order of the table.
    // Header and rows walk the same column list, which keeps headings and values in step.
    for (int i = 0; i < table.muzstva.size(); ++i) {
        QVariantList row;
        for (const TableColumn& c : columns)
            row.append(c.values(table.muzstva.at(i), view, i + 1));
        s.rows.append(row);
    }
    return s;
}

QByteArray csvText(const ExportSheet& sheet)
{
    QString out;
    // Quoting comes last, on the finished text: a ratio 1.5 has become 1,5 by then and is quoted
    // for its comma.
    auto line = [&out](const QStringList& cells) {
        QStringList q;
        for (const QString& c : cells)
            q.append(quoted(c));
        out += q.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    };
    line(sheet.header);
    for (const QVariantList& row : sheet.rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells.append(cellText(v));
        line(cells);
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

void writeXlsx(const ExportSheet& sheet, const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    // Lives to the end of the function, so it also covers workbook_close, and its destructor
    // restores standard error when an exception leaves early.
    const QuietStderr quiet;
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        throw AppError(QStringLiteral("Súbor %1 sa nedá vytvoriť.").arg(path));
    const QByteArray sheetName = sheet.name.toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(book, sheetName.constData());
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "d.m.yyyy");

    // Widths are counted in characters, starting from the headings and raised by longer cells. A
    // date column headed "Dátum" starts at 5, grows to 10 for a date such as 31.12.2026, and is
    // set to 12 with the margin of 2.
    QList<int> widths;
    for (const QString& h : sheet.header)
        widths.append(int(h.size()));
    for (int c = 0; c < sheet.header.size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), sheet.header.at(c).toUtf8().constData(), bold);
    for (int r = 0; r < sheet.rows.size(); ++r) {
        const QVariantList& row = sheet.rows.at(r);
        for (int c = 0; c < row.size(); ++c) {
            const QVariant& v = row.at(c);
            const auto rr = lxw_row_t(r + 1);
            const auto cc = lxw_col_t(c);
            int width = 0;
            // Must be asked first: a null value falling through to the number branch would be
            // written as 0 instead of leaving the cell empty.
            if (v.isNull()) {
                continue;
            } else if (v.typeId() == QMetaType::QDate) {
                const QDate d = v.toDate();
                // A workbook stores a date as a number, so without the date format the cell would
                // show that number.
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0.0};
                worksheet_write_datetime(ws, rr, cc, &dt, date);
                width = 10;
            } else if (v.typeId() == QMetaType::QString) {
                worksheet_write_string(ws, rr, cc, v.toString().toUtf8().constData(), nullptr);
                width = int(v.toString().size());
            } else {
                worksheet_write_number(ws, rr, cc, v.toDouble(), nullptr);
                width = int(v.toString().size());
            }
            // A row may be longer than the header: its extra cells are written but have no width
            // to raise.
            if (c < widths.size())
                widths[c] = std::max(widths[c], width);
        }
    }
    for (int c = 0; c < widths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths.at(c) + 2, nullptr);
    // The file is put together and written only in workbook_close, so this is where a bad path or
    // a full disk shows. errno is cleared first, as successful calls do not reset it, and copied
    // at once, before building the message can change it.
    errno = 0;
    const lxw_error closed = workbook_close(book);
    const int why = errno;
    if (closed != LXW_NO_ERROR)
        throw AppError(QStringLiteral("Súbor %1 sa nedá zapísať%2").arg(path, writeFailure(why)));
}
