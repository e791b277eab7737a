#include "core/publish/ListExport.h"

#include "core/store/Database.h"
#include "core/table/Standings.h"
#include "core/util/Error.h"

#include <QDate>
#include <QFile>
#include <xlsxwriter.h>

namespace {

QString cellText(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("d.M.yyyy"));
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
    QString out = text;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace

ExportSheet teamsSheet(Connection& c)
{
    ExportSheet s{QStringLiteral("Mužstvá"), {QStringLiteral("Mužstvo")}, {}};
    Query q(c);
    q.setSql(QStringLiteral("SELECT NAZOV FROM MUZSTVA ORDER BY NAZOV COLLATE %1, ID_MUZSTVO")
                 .arg(QLatin1String(kSlovakCollation)));
    q.open();
    for (int r = 0; r < q.recordCount(); ++r)
        s.rows.append({q.cellText(r, 0)});
    return s;
}

ExportSheet matchesSheet(Connection& c, int competitionId)
{
    ExportSheet s{QStringLiteral("Zápasy"),
                  {QStringLiteral("Dátum"), QStringLiteral("Domáci"), QStringLiteral("Hostia"),
                   QStringLiteral("Góly domácich"), QStringLiteral("Góly hostí"),
                   QStringLiteral("Kontumácia")},
                  {}};
    Query q(c);
    q.setSql(QStringLiteral(
        "SELECT v.DATUM AS DATUM, h.NAZOV AS H, a.NAZOV AS A, v.HOME_GOAL AS HG, "
        "v.AWAY_GOAL AS AG, v.KONTUMACIA AS K FROM VYSLEDKY v "
        "LEFT JOIN MUZSTVA h ON h.ID_MUZSTVO = v.HOME LEFT JOIN MUZSTVA a ON a.ID_MUZSTVO = v.AWAY "
        "WHERE v.ID_SUTAZ = ? ORDER BY v.DATUM, v.ID"));
    q.setParams({competitionId});
    q.open();
    for (int r = 0; r < q.recordCount(); ++r) {
        q.setRecNo(r);
        const QDate d = QDate::fromString(q.asString(QStringLiteral("DATUM")).left(10), Qt::ISODate);
        auto goals = [&q](const char* name) {
            const QString n = QLatin1String(name);
            return q.isNull(n) ? QVariant() : QVariant(q.asInteger(n));
        };
        s.rows.append({d, q.asString(QStringLiteral("H")), q.asString(QStringLiteral("A")), goals("HG"),
                       goals("AG"),
                       q.asBoolean(QStringLiteral("K")) ? QStringLiteral("áno") : QStringLiteral("nie")});
    }
    return s;
}

ExportSheet tableSheet(const Standings& table, int view)
{
    ExportSheet s{QStringLiteral("Tabuľka"),
                  {QStringLiteral("Poradie"), QStringLiteral("Mužstvo"), QStringLiteral("Zápasy"),
                   QStringLiteral("Výhry"), QStringLiteral("Remízy"), QStringLiteral("Prehry"),
                   QStringLiteral("Strelené góly"), QStringLiteral("Obdržané góly"), QStringLiteral("Body")},
                  {}};
    if (table.scoring.PlusMinus)
        s.header.append(QStringLiteral("+/-"));
    for (int i = 0; i < table.muzstva.size(); ++i) {
        const Tmuzstva& t = table.muzstva.at(i);
        QVariantList row{i + 1,      t.nazov,    t.zapasy,
                         t.vyhry,    t.remizy,   t.prehry,
                         t.strelene, t.obdrzane, Standings::points(t, view)};
        if (table.scoring.PlusMinus)
            row.append(t.plus_minus);
        s.rows.append(row);
    }
    return s;
}

QByteArray csvText(const ExportSheet& sheet)
{
    QString out;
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
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        throw AppError(QStringLiteral("Súbor %1 sa nedá vytvoriť.").arg(path));
    const QByteArray sheetName = sheet.name.toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(book, sheetName.constData());
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "d.m.yyyy");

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
            if (v.isNull()) {
                continue;
            } else if (v.typeId() == QMetaType::QDate) {
                const QDate d = v.toDate();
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
            if (c < widths.size())
                widths[c] = std::max(widths[c], width);
        }
    }
    for (int c = 0; c < widths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths.at(c) + 2, nullptr);
    if (workbook_close(book) != LXW_NO_ERROR)
        throw AppError(QStringLiteral("Súbor %1 sa nedá zapísať.").arg(path));
}
