#pragma once

#include <QByteArray>
#include <QString>

// The database password is kept enciphered: Base64 of its AES-128-CBC ciphertext, zero-padded
// to whole blocks, with the key text (zero-padded to 16 bytes) as both key and initial vector.

// The text itself when its length is a non-zero multiple of n, else extended with zero bytes
// to the next multiple of n (an empty text becomes n zero bytes).
QByteArray PadWithZeros(const QByteArray& text, int n);

// Strict standard Base64: the length must be a multiple of 4, only the RFC 4648 alphabet,
// "=" only as the padding of the last group. Throws AppError "Base64: Incorrect string format".
QByteArray decodeBase64Strict(const QString& text);

// Deciphers the password. Leading and trailing characters of code 32 or less are removed.
QByteArray decodePassword(const QString& enciphered, const QByteArray& keyText);

// The inverse, for the tool that creates an installation.
QString encipherPassword(const QByteArray& password, const QByteArray& keyText);

// Overwrites a password or key in memory and empties it.
void wipeSecret(QByteArray& secret);
