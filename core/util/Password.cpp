/*
 * Enciphers a password with AES-128 in CBC chaining into Base64 text, and deciphers such text.
 * Both directions derive the key and the starting chain block from the same key text through
 * PadWithZeros, so they must be given the same one. Deciphering also takes data that does not fill
 * whole blocks, whereas enciphering pads to whole blocks. Failures of the cipher or of the Base64
 * text are thrown as AppError.
 */
#include "core/util/Password.h"

#include "core/util/Error.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

namespace {

const QString kBadBase64 = QStringLiteral("Base64: Incorrect string format");

// Lets unique_ptr free the contexts, also when the Aes128 constructor throws halfway.
struct CipherCtxFree
{
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// Single AES-128 block operations; the chaining is done by hand below because the tail
// of a value that is not whole blocks is handled CFB-style.
class Aes128
{
public:
    // Holds a context for each direction, because deciphering a partial tail needs block
    // encryption too. Of the key, 16 bytes are read.
    explicit Aes128(const unsigned char* key) : m_enc(EVP_CIPHER_CTX_new()), m_dec(EVP_CIPHER_CTX_new())
    {
        if (!m_enc || !m_dec ||
            EVP_EncryptInit_ex(m_enc.get(), EVP_aes_128_ecb(), nullptr, key, nullptr) != 1 ||
            EVP_DecryptInit_ex(m_dec.get(), EVP_aes_128_ecb(), nullptr, key, nullptr) != 1)
            throw AppError(QStringLiteral("Šifra AES sa nedá pripraviť"));
        // With padding on, OpenSSL holds back the last deciphered block, and run would see fewer
        // than 16 bytes come out.
        EVP_CIPHER_CTX_set_padding(m_enc.get(), 0);
        EVP_CIPHER_CTX_set_padding(m_dec.get(), 0);
    }
    void encrypt(const unsigned char* in, unsigned char* out) { run(m_enc.get(), in, out, true); }
    void decrypt(const unsigned char* in, unsigned char* out) { run(m_dec.get(), in, out, false); }

private:
    static void run(EVP_CIPHER_CTX* ctx, const unsigned char* in, unsigned char* out, bool enc)
    {
        int len = 0;
        const int ok =
            enc ? EVP_EncryptUpdate(ctx, out, &len, in, 16) : EVP_DecryptUpdate(ctx, out, &len, in, 16);
        if (ok != 1 || len != 16)
            throw AppError(QStringLiteral("Šifra AES zlyhala"));
    }
    CipherCtx m_enc;
    CipherCtx m_dec;
};

bool isBase64Char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Takes off the zero padding together with spaces and control bytes at both ends. The unsigned
// casts keep bytes from 0x80 up, which would be negative in a signed char and count as blanks.
QByteArray trimControl(const QByteArray& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && static_cast<unsigned char>(s.at(b)) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(s.at(e - 1)) <= 32)
        --e;
    return s.mid(b, e - b);
}

} // namespace

// Pads to the next multiple of n: with n = 16, 5 bytes get 11 zeros and 16 bytes stay as they are.
// An empty text becomes n zeros, so callers can count on at least n bytes.
QByteArray PadWithZeros(const QByteArray& text, int n)
{
    const qsizetype len = text.size();
    if (len > 0 && len % n == 0)
        return text;
    QByteArray out = text;
    out.append(QByteArray(n - len % n, '\0'));
    return out;
}

// An empty text passes and gives empty data.
QByteArray decodeBase64Strict(const QString& text)
{
    const QByteArray in = text.toLatin1();
    if (in.size() % 4 != 0 || text.size() != in.size())
        throw AppError(kBadBase64);
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (isBase64Char(c))
            continue;
        // "=" may only end the last group, at most twice.
        const bool padding =
            c == '=' && i >= in.size() - 2 && (i == in.size() - 1 || in.at(in.size() - 1) == '=');
        // "QQ==" passes. In "QQ=A" the "=" at index 2 is refused, because the last character is
        // not "=".
        if (!padding)
            throw AppError(kBadBase64);
    }
    auto result = QByteArray::fromBase64Encoding(in, QByteArray::Base64Encoding |
                                                         QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        throw AppError(kBadBase64);
    return *result;
}

QByteArray decodePassword(const QString& enciphered, const QByteArray& keyText)
{
    // The buffers are declared outside the try so that the catch can wipe them.
    QByteArray keyBlock = PadWithZeros(keyText, 32);
    QByteArray vector = PadWithZeros(keyText, 16);
    QByteArray data;
    try {
        data = decodeBase64Strict(enciphered);
        Aes128 aes(reinterpret_cast<const unsigned char*>(keyBlock.constData()));
        unsigned char chain[16];
        memcpy(chain, vector.constData(), 16);
        auto* p = reinterpret_cast<unsigned char*>(data.data());
        // For 37 bytes whole is 32, which leaves a tail of 5.
        const qsizetype whole = data.size() / 16 * 16;
        unsigned char plain[16];
        for (qsizetype off = 0; off < whole; off += 16) {
            aes.decrypt(p + off, plain);
            for (int i = 0; i < 16; ++i)
                plain[i] ^= chain[i];
            // The enciphered block must be saved before the next line overwrites it with plain
            // text, since the next block is XORed with it.
            memcpy(chain, p + off, 16);
            memcpy(p + off, plain, 16);
        }
        if (whole < data.size()) {
            // The tail is XORed with the encryption of the last enciphered block, or of the
            // starting vector when there was no whole block. For 37 bytes, bytes 32 to 36 use the
            // first 5 bytes of plain.
            aes.encrypt(chain, plain);
            for (qsizetype i = whole; i < data.size(); ++i)
                p[i] ^= plain[i - whole];
        }
        OPENSSL_cleanse(plain, sizeof plain);
        OPENSSL_cleanse(chain, sizeof chain);
    } catch (...) {
        OPENSSL_cleanse(keyBlock.data(), size_t(keyBlock.size()));
        OPENSSL_cleanse(vector.data(), size_t(vector.size()));
        OPENSSL_cleanse(data.data(), size_t(data.size()));
        throw;
    }
    OPENSSL_cleanse(keyBlock.data(), size_t(keyBlock.size()));
    OPENSSL_cleanse(vector.data(), size_t(vector.size()));
    // The result is taken before data is wiped.
    QByteArray result = trimControl(data);
    OPENSSL_cleanse(data.data(), size_t(data.size()));
    return result;
}

// The output length depends on the padded password: 5 bytes become one block of 16, which is 24
// characters of Base64.
QString encipherPassword(const QByteArray& password, const QByteArray& keyText)
{
    QByteArray keyBlock = PadWithZeros(keyText, 32);
    QByteArray plain = PadWithZeros(password, 16);
    unsigned char chain[16];
    memcpy(chain, PadWithZeros(keyText, 16).constData(), 16);
    Aes128 aes(reinterpret_cast<const unsigned char*>(keyBlock.constData()));
    QByteArray out(plain.size(), '\0');
    for (qsizetype off = 0; off < plain.size(); off += 16) {
        unsigned char block[16];
        for (int i = 0; i < 16; ++i)
            block[i] = static_cast<unsigned char>(plain.at(off + i)) ^ chain[i];
        // chain receives the enciphered block, so it is both this round's output and the value
        // XORed into the next block.
        aes.encrypt(block, chain);
        memcpy(out.data() + off, chain, 16);
    }
    OPENSSL_cleanse(keyBlock.data(), size_t(keyBlock.size()));
    OPENSSL_cleanse(plain.data(), size_t(plain.size()));
    return QString::fromLatin1(out.toBase64());
}

void wipeSecret(QByteArray& secret)
{
    // Overwritten before clear(), which by itself would let go of the buffer with the secret still
    // in it.
    OPENSSL_cleanse(secret.data(), size_t(secret.size()));
    secret.clear();
}
