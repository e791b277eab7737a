// The settings reader takes any file; a write followed by a read gives back what was written,
// and the file the writer makes reads the same again.
#include "core/util/Error.h"
#include "core/util/IniFile.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // file text | section | key | value, separated by a zero byte
    const QList<QByteArray> parts = fuzzParts(data, size, '\0', 4);
    IniFile ini = IniFile::fromText(parts.at(0));
    const QString section = QString::fromUtf8(parts.at(1));
    const QString key = QString::fromUtf8(parts.at(2));
    const QString value = QString::fromUtf8(parts.at(3));

    // Reading never fails, whatever the file holds.
    int number = 0;
    IniFile::parseInteger(value, number);
    ini.readInteger(section, key, 7);
    ini.readBool(section, key, true);
    const QString before = ini.readString(section, key, QStringLiteral("-"));

    // What the writer makes reads the same. A stray CR at the very end of a file turns into a
    // line end on the first rewrite; from then on the text stays as it is.
    const QByteArray text = ini.text();
    FUZZ_CHECK(IniFile::fromText(text).readString(section, key, QStringLiteral("-")) == before);
    FUZZ_CHECK(IniFile::fromText(IniFile::fromText(text).text()).text() == IniFile::fromText(text).text());

    try {
        ini.writeString(section, key, value);
    } catch (const AppError&) {
        // Refused: a name the reader could not find again or a line break in the value.
        const bool breaks = value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
        FUZZ_CHECK(!IniFile::writableName(section, key) || breaks);
        FUZZ_CHECK(ini.readString(section, key, QStringLiteral("-")) == before);
        return 0;
    }
    FUZZ_CHECK(ini.hasKey(section, key));
    FUZZ_CHECK(ini.readString(section, key, QString()) == value.trimmed());
    const IniFile again = IniFile::fromText(ini.text());
    FUZZ_CHECK(again.hasKey(section, key));
    FUZZ_CHECK(again.readString(section, key, QString()) == value.trimmed());
    return 0;
}
