#pragma once

#include <QByteArray>
#include <QList>
#include <cstddef>
#include <cstdint>

// The fuzzer's bytes cut into parts at a separator byte, so that one input carries several
// values (a text, a section, a key...). Missing parts are empty.
inline QList<QByteArray> fuzzParts(const uint8_t* data, size_t size, char separator, int count)
{
    QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split(separator);
    while (parts.size() < count)
        parts.append(QByteArray());
    return parts;
}

// Stops the run with the fuzzer's crash report when a property does not hold.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            __builtin_trap();                                                                                \
    } while (false)
