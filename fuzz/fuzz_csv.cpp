// The CSV reader takes any file: every record it gives comes from the text, the lines of the
// records rise, and what the export writes reads back to the same cells.
#include "core/publish/ListExport.h"
#include "core/records/MatchImport.h"
#include "core/util/Csv.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const CsvFile file = readCsv(bytes);
    FUZZ_CHECK(file.records.size() == file.lines.size());
    const int newlines = int(bytes.count('\n') + bytes.count('\r'));
    for (int i = 0; i < file.lines.size(); ++i) {
        FUZZ_CHECK(file.lines.at(i) >= 1 && file.lines.at(i) <= newlines + 1);
        if (i > 0)
            FUZZ_CHECK(file.lines.at(i) > file.lines.at(i - 1));
    }
    for (const QStringList& record : file.records) {
        for (const QString& field : record)
            parseImportDate(field);
    }

    // The records written out as the export writes them read back the same, except for blanks
    // around unquoted fields and empty records, which the reader drops; a text cell that a
    // spreadsheet would run comes back marked, and csvPlainText takes the mark off.
    ExportSheet sheet;
    if (file.records.isEmpty() || file.unclosedQuoteLine)
        return 0;
    sheet.header = file.records.constFirst();
    for (int i = 1; i < file.records.size(); ++i) {
        QVariantList row;
        for (const QString& f : file.records.at(i))
            row.append(f);
        sheet.rows.append(row);
    }
    CsvFile again = readCsv(csvText(sheet));
    FUZZ_CHECK(again.separator == QLatin1Char(';') || sheet.header.size() == 1);
    // A single column may be read with another separator, so its cells are not the ones written.
    if (sheet.header.size() == 1)
        return 0;
    for (int i = 1; i < again.records.size(); ++i) {
        for (QString& f : again.records[i]) {
            const QString plain = csvPlainText(f);
            FUZZ_CHECK(csvSafeText(plain) == f);
            f = plain;
        }
    }
    FUZZ_CHECK(again.records == file.records);
    return 0;
}
