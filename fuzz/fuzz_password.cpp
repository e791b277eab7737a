// The password deciphering takes the settings file's text as it stands: any text either
// deciphers or is refused with the program's message, and what is enciphered comes back.
#include "core/util/Error.h"
#include "core/util/Password.h"
#include "fuzz/FuzzInput.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // key text | enciphered text | password to encipher
    const QList<QByteArray> parts = fuzzParts(data, size, '\n', 3);
    const QByteArray& key = parts.at(0);
    try {
        decodePassword(QString::fromLatin1(parts.at(1)), key);
    } catch (const AppError& e) {
        FUZZ_CHECK(!e.message().isEmpty());
    }
    try {
        decodePassword(QString::fromUtf8(parts.at(1)), key);
    } catch (const AppError&) {
    }

    // A password without zero bytes or blanks at its ends comes back as it was.
    const QByteArray& password = parts.at(2);
    const bool keeps = !password.contains('\0') && !password.isEmpty() &&
                       static_cast<unsigned char>(password.front()) > 32 &&
                       static_cast<unsigned char>(password.back()) > 32;
    const QString enciphered = encipherPassword(password, key);
    FUZZ_CHECK(enciphered.size() % 4 == 0);
    const QByteArray back = decodePassword(enciphered, key);
    if (keeps)
        FUZZ_CHECK(back == password);
    return 0;
}
