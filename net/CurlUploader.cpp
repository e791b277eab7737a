/*
 * Lists, writes, renames, removes and reads files on an FTP, FTPS or SFTP host through one libcurl
 * easy handle. An operation builds its address, calls prepare, adds its own options, runs perform
 * and hands a failing code to fail, which throws a PublishError with a Slovak message. Renaming
 * and removing travel the same way as server commands, through quote. State keeps the place, the
 * login, the handle and the position among the SSH keys between operations, so one object can
 * serve only one transfer at a time.
 */
#include "net/CurlUploader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <curl/curl.h>
#include <mutex>

// What the host-key check concluded; kept in the uploader's state, so not in the file's own namespace.
enum class KeyVerdict { None, Changed, Declined };

namespace {

// The user pointer of readChunk and writeChunk. It lives on the stack of one put, list or read,
// which is enough because perform blocks until the transfer ends. The upload's content is
// borrowed, not copied.
struct Buffer
{
    const QByteArray* out = nullptr; // an upload's content
    qsizetype sent = 0;
    QByteArray in; // a download's
    // Largest download in bytes, inclusive. Left at 0, it refuses the first byte received.
    qint64 limit = 0;
};

// Hands libcurl the smaller of its buffer size and what is left. For 100000 bytes of content and a
// 65536-byte buffer the calls give 65536, then 34464; a further one gives 0, which libcurl takes
// as the end of the data.
size_t readChunk(char* to, size_t size, size_t count, void* userdata)
{
    auto* b = static_cast<Buffer*>(userdata);
    const qsizetype n = qMin<qsizetype>(qsizetype(size * count), b->out->size() - b->sent);
    memcpy(to, b->out->constData() + b->sent, size_t(n));
    b->sent += n;
    return size_t(n);
}

size_t writeChunk(char* from, size_t size, size_t count, void* userdata)
{
    auto* b = static_cast<Buffer*>(userdata);
    const size_t n = size * count;
    // Checked before appending, so the buffer never outgrows its limit: with limit 10 and 8 bytes
    // held, a chunk of 2 is taken and a chunk of 3 refused.
    if (b->in.size() + qint64(n) > b->limit)
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    b->in.append(from, qsizetype(n));
    return n;
}

// The fingerprint OpenSSH prints for a key: SHA-256 of its blob in unpadded Base64.
QString fingerprint(const curl_khkey* key)
{
    // libcurl gives the key either as raw bytes with a length or, when len is 0, as
    // zero-terminated Base64 text. Both have to become the same blob before hashing, or the user
    // could not compare the result with what ssh shows.
    QByteArray blob = key->len == 0 ? QByteArray::fromBase64(QByteArray(key->key))
                                    : QByteArray(key->key, qsizetype(key->len));
    return QStringLiteral("SHA256:") +
           QString::fromLatin1(QCryptographicHash::hash(blob, QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::OmitTrailingEquals));
}

// libcurl calls this throughout a transfer, also while no data moves, and aborts on a non-zero
// return. The flag is atomic so that another thread can set it while perform blocks this one.
int progress(void* clientp, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* cancel = static_cast<const std::atomic<bool>*>(clientp);
    return cancel->load() ? 1 : 0;
}

QString quoted(const QString& path)
{
    // Paths reaching here hold no '"' or '\' (PublishPlace and the sync refuse them).
    return QLatin1Char('"') + path + QLatin1Char('"');
}
} // namespace

struct CurlUploader::State
{
    PublishPlace place;
    HostLogin login;
    CURL* curl = nullptr;
    QStringList keyFiles;
    // Kept across operations: once a key has been refused, later logins start from the one after
    // it and do not offer it again.
    qsizetype keyIndex = 0;
    // Written by checkHostKey during perform and read by fail, because libcurl's code alone does
    // not tell a changed key from a declined one.
    KeyVerdict verdict = KeyVerdict::None;
    QByteArray knownHosts;

    bool sftp() const { return place.kind == PublishPlace::Kind::Sftp; }
    QByteArray url(const QString& path) const;
    QString commandPath(const QString& path) const;
    void prepare(const QByteArray& url);
    CURLcode perform();
    [[noreturn]] void fail(CURLcode code, const QString& what) const;
    void quote(const QStringList& commands, const QString& what);
    bool exists(const QString& path);
};

extern "C" {
// Called by libcurl inside perform, before any login. A key that matches known_hosts passes, a
// different one is rejected without asking, and an unknown host goes to the acceptNewHost
// callback; with no callback set, it is declined.
static int checkHostKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match, void* clientp)
{
    auto* s = static_cast<CurlUploader::State*>(clientp);
    if (match == CURLKHMATCH_OK)
        return CURLKHSTAT_FINE;
    if (match == CURLKHMATCH_MISMATCH) {
        s->verdict = KeyVerdict::Changed;
        return CURLKHSTAT_REJECT;
    }
    // A callback that throws must not unwind through libcurl's C frames.
    bool accepted = false;
    try {
        accepted = s->login.acceptNewHost && s->login.acceptNewHost(s->place.host, fingerprint(found));
    } catch (...) {
        accepted = false;
    }
    // This status also makes libcurl write the key to known_hosts, so the next connection finds a
    // match and does not ask.
    if (accepted)
        return CURLKHSTAT_FINE_ADD_TO_FILE;
    s->verdict = KeyVerdict::Declined;
    return CURLKHSTAT_REJECT;
}
}

// Joins the place's folder and the given path, encoding segment by segment so that the slashes
// between them survive: folder "/web/a b" and path "x.html" end as "/web/a%20b/x.html". Empty
// segments are dropped, so doubled slashes do no harm.
QByteArray CurlUploader::State::url(const QString& path) const
{
    QByteArray u = sftp() ? "sftp://" : "ftp://";
    const QString host =
        place.host.contains(QLatin1Char(':')) ? QLatin1Char('[') + place.host + QLatin1Char(']') : place.host;
    // International names go out in their ASCII form. Where toAce gives nothing, the host is used
    // as it stands.
    u += QUrl::toAce(host).isEmpty() ? host.toUtf8() : QUrl::toAce(host);
    if (place.port > 0)
        u += ':' + QByteArray::number(place.port);
    QStringList segments = place.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    segments += path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& s : segments)
        u += '/' + QUrl::toPercentEncoding(s);
    // The closing slash tells libcurl that the address is a folder; without it the last segment
    // would be taken for a file.
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        u += '/';
    return u;
}

QString CurlUploader::State::commandPath(const QString& path) const
{
    // FTP's commands run after the change into the address's folder (a reused connection may
    // stand anywhere before it); SFTP's paths are absolute unless the address starts under the
    // home folder ("/~/").
    if (!sftp())
        return path;
    // Folder "/~/web" with path "a/b.html" gives "web/a/b.html", as mid(2) cuts off "/~" and no
    // leading slash is put back; folder "/web" gives "/web/a/b.html".
    QString base = place.path;
    bool relative = false;
    if (base == QLatin1String("/~") || base.startsWith(QLatin1String("/~/"))) {
        base = base.mid(2);
        relative = true;
    }
    const QStringList parts =
        base.split(QLatin1Char('/'), Qt::SkipEmptyParts) + path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return (relative ? QString() : QStringLiteral("/")) + parts.join(QLatin1Char('/'));
}

// Asks for the file without its content. Only the code for a missing file means false; other
// errors throw, so a lost connection is not mistaken for an absent file.
bool CurlUploader::State::exists(const QString& path)
{
    prepare(url(path));
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    const CURLcode code = perform();
    if (code == CURLE_REMOTE_FILE_NOT_FOUND)
        return false;
    if (code != CURLE_OK)
        fail(code, QStringLiteral("súbor %1").arg(path));
    return true;
}

// Sets the handle up afresh for one operation. The reset drops all earlier options but keeps open
// connections for reuse, so callers must set their own options after this call, not before.
// Temporaries may be passed as strings because libcurl copies them.
void CurlUploader::State::prepare(const QByteArray& address)
{
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, sftp() ? "sftp" : "ftp");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // A host that stops answering ends the publish instead of holding it for ever.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Less than 1 byte per second for 60 seconds ends the transfer with CURLE_OPERATION_TIMEDOUT,
    // which fail reports as Unreachable.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    if (login.cancel) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, login.cancel);
    }
    if (!place.user.isEmpty())
        curl_easy_setopt(curl, CURLOPT_USERNAME, place.user.toUtf8().constData());
    if (!login.password.isEmpty())
        curl_easy_setopt(curl, CURLOPT_PASSWORD, login.password.constData());
    if (sftp()) {
        curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, knownHosts.constData());
        curl_easy_setopt(curl, CURLOPT_SSH_KEYFUNCTION, checkHostKey);
        curl_easy_setopt(curl, CURLOPT_SSH_KEYDATA, this);
        // Without a password the login uses the agent and the key file at keyIndex; perform moves
        // on to the next file when the server refuses.
        if (login.password.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PUBLICKEY | CURLSSH_AUTH_AGENT));
            if (keyIndex < keyFiles.size())
                curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE,
                                 keyFiles.at(keyIndex).toUtf8().constData());
        } else {
            curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES,
                             long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
        }
        curl_easy_setopt(curl, CURLOPT_NEW_FILE_PERMS, 0644L);
        curl_easy_setopt(curl, CURLOPT_NEW_DIRECTORY_PERMS, 0755L);
    } else {
        // The scheme stays "ftp", so the connection starts plain and is then raised to TLS.
        // Requiring it for everything makes a server without TLS fail with CURLE_USE_SSL_FAILED
        // instead of continuing unencrypted.
        if (place.kind == PublishPlace::Kind::Ftps)
            curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        // FTP servers (vsftpd, ProFTPD) refuse a data connection that does not resume the control
        // connection's TLS session; over TLS 1.3 the session ticket often comes too late for that.
        curl_easy_setopt(curl, CURLOPT_SSLVERSION,
                         long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!login.caFile.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(login.caFile).constData());
    }
    // Uploads into folders that do not exist yet create them on the way. list switches this off
    // for itself.
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
}

// Runs the prepared transfer and repeats it while the server refuses a key and another is left.
// With three key files it makes at most three attempts, then returns CURLE_LOGIN_DENIED. A repeat
// is possible because the login comes before any content, so the caller's Buffer is still
// untouched.
CURLcode CurlUploader::State::perform()
{
    for (;;) {
        // Cleared for each attempt so that fail never judges by an earlier connection's verdict.
        verdict = KeyVerdict::None;
        const CURLcode code = curl_easy_perform(curl);
        // The next of the user's keys, as OpenSSH tries them one after another.
        if (code == CURLE_LOGIN_DENIED && sftp() && login.password.isEmpty() &&
            keyIndex + 1 < keyFiles.size()) {
            ++keyIndex;
            curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, keyFiles.at(keyIndex).toUtf8().constData());
            continue;
        }
        return code;
    }
}

// Turns a libcurl code into a PublishError and never returns. The kind matters as much as the
// text: rename and remove react to Refused, the kind given to every code not singled out here, and
// pass the others on.
void CurlUploader::State::fail(CURLcode code, const QString& what) const
{
    const QString host = place.describe();
    long response = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        throw PublishError(
            PublishFailure::Unreachable,
            QStringLiteral("Server %1 sa nenašiel; skontrolujte jeho názov a pripojenie k sieti.")
                .arg(place.host));
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_CANT_GET_HOST:
        throw PublishError(PublishFailure::Unreachable, QStringLiteral("Server %1 je nedostupný.").arg(host));
    case CURLE_LOGIN_DENIED:
        throw PublishError(
            PublishFailure::LoginRefused,
            QStringLiteral("Server %1 odmietol prihlásenie (meno, heslo alebo kľúč).").arg(host));
    // libcurl uses this one code for a rejected SSH host key and for a TLS certificate that fails
    // the check, so the protocol and then the verdict choose the message.
    case CURLE_PEER_FAILED_VERIFICATION:
        if (sftp() && verdict == KeyVerdict::Changed)
            throw PublishError(
                PublishFailure::HostKey,
                QStringLiteral(
                    "Kľúč servera %1 sa nezhoduje s kľúčom uloženým v súbore %2. Môže ísť o podvrhnutý "
                    "server, preto sa nič neodoslalo. Ak kľúč naozaj zmenil správca servera, "
                    "odstráňte jeho starý záznam z tohto súboru.")
                    .arg(place.host, QDir::toNativeSeparators(QString::fromUtf8(knownHosts))));
        if (sftp())
            throw PublishError(
                PublishFailure::HostKey,
                QStringLiteral("Kľúč servera %1 nebol prijatý, preto sa nič neodoslalo.").arg(place.host));
        throw PublishError(
            PublishFailure::Certificate,
            QStringLiteral("Certifikát servera %1 sa nepodarilo overiť (nepodpísala ho dôveryhodná "
                           "autorita alebo patrí inému serveru), preto sa nič neodoslalo.")
                .arg(place.host));
    case CURLE_SSL_CONNECT_ERROR:
        throw PublishError(
            PublishFailure::Certificate,
            QStringLiteral("Šifrované spojenie so serverom %1 sa nepodarilo nadviazať, preto sa nič "
                           "neodoslalo.")
                .arg(place.host));
    case CURLE_USE_SSL_FAILED:
        throw PublishError(
            PublishFailure::Certificate,
            QStringLiteral("Server %1 nepodporuje šifrované spojenie (TLS), preto sa nič neodoslalo.")
                .arg(place.host));
    case CURLE_SSL_CACERT_BADFILE:
        throw PublishError(PublishFailure::Local,
                           QStringLiteral("Súbor certifikátu autority %1 sa nepodarilo prečítať.")
                               .arg(QDir::toNativeSeparators(login.caFile)));
    case CURLE_REMOTE_DISK_FULL:
        throw PublishError(PublishFailure::DiskFull, QStringLiteral("Na serveri %1 je plný disk.").arg(host));
    default:
        break;
    }
    // FTP servers report lack of space through the reply number: 452 is insufficient storage, 552
    // an exceeded allocation. Other refused uploads fall through to the general message.
    if (code == CURLE_UPLOAD_FAILED && (response == 452 || response == 552))
        throw PublishError(PublishFailure::DiskFull, QStringLiteral("Na serveri %1 je plný disk.").arg(host));
    throw PublishError(PublishFailure::Refused,
                       QStringLiteral("Server %1 odmietol %2 (chyba %3).").arg(host, what).arg(int(code)));
}

// Runs server commands in the place's folder without transferring anything. libcurl stops at the
// first command that fails, so later ones in the list can rely on the earlier ones having worked.
void CurlUploader::State::quote(const QStringList& commands, const QString& what)
{
    prepare(url(QString()));
    curl_slist* list = nullptr;
    for (const QString& c : commands)
        list = curl_slist_append(list, c.toUtf8().constData());
    // CURLOPT_QUOTE runs before libcurl changes folder, CURLOPT_POSTQUOTE after it. FTP needs the
    // second because commandPath leaves its paths relative to that folder.
    const CURLoption when = sftp() ? CURLOPT_QUOTE : CURLOPT_POSTQUOTE;
    curl_easy_setopt(curl, when, list);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    const CURLcode code = perform();
    // libcurl keeps only a pointer to the list, so it must live until perform returns and be
    // detached before it is freed.
    curl_easy_setopt(curl, when, nullptr);
    curl_slist_free_all(list);
    if (code != CURLE_OK)
        fail(code, what);
}

// Both refusals come before the handle exists, so a local folder or an unconfirmed plain FTP place
// never causes any network traffic.
CurlUploader::CurlUploader(PublishPlace place, HostLogin login) : m_state(std::make_unique<State>())
{
    if (!place.remote())
        throw PublishError(PublishFailure::Local, QStringLiteral("Priečinok sa nezverejňuje cez sieť."));
    if (place.kind == PublishPlace::Kind::Ftp && !login.plainConfirmed)
        throw PublishError(
            PublishFailure::Refused,
            QStringLiteral("FTP bez šifrovania posiela heslo aj súbory čitateľne; bez potvrdenia sa "
                           "na %1 nič neodoslalo.")
                .arg(place.describe()));
    // libcurl's global setup is needed once per process, and call_once keeps uploaders created in
    // several threads from running it together.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    State& s = *m_state;
    s.place = std::move(place);
    s.login = std::move(login);
    const QString ssh =
        s.login.sshFolder.isEmpty() ? QDir::homePath() + QStringLiteral("/.ssh") : s.login.sshFolder;
    if (s.sftp()) {
        // libssh2 cannot write a new host into a folder that is not there.
        QDir().mkpath(ssh);
        // Only the owner may enter the folder, also when it existed before.
        QFile::setPermissions(ssh, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        s.knownHosts = QFile::encodeName(ssh + QStringLiteral("/known_hosts"));
        // The order here is the order in which perform offers the keys. Files that do not exist
        // are left out, so the list may be empty and only the agent remains.
        for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"})
            if (QFile::exists(ssh + QLatin1Char('/') + QLatin1String(name)))
                s.keyFiles.append(ssh + QLatin1Char('/') + QLatin1String(name));
    }
    s.curl = curl_easy_init();
    if (!s.curl)
        throw PublishError(PublishFailure::Local,
                           QStringLiteral("Sieťové spojenie sa nepodarilo pripraviť."));
}

CurlUploader::~CurlUploader()
{
    curl_easy_cleanup(m_state->curl);
}

// Returns the sorted names in a folder, with an empty argument meaning the place's own folder. A
// folder that is missing or cannot be entered gives an empty list, not an error.
QStringList CurlUploader::list(const QString& folder)
{
    State& s = *m_state;
    s.prepare(s.url(folder.isEmpty() ? QString() : folder + QLatin1Char('/')));
    Buffer b;
    // 16 MiB (16777216 bytes) of names; a longer listing fails the transfer.
    b.limit = 16 << 20;
    curl_easy_setopt(s.curl, CURLOPT_DIRLISTONLY, 1L);
    // Overrides what prepare has set, since looking into a folder must not create it.
    curl_easy_setopt(s.curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(s.curl, CURLOPT_WRITEFUNCTION, writeChunk);
    curl_easy_setopt(s.curl, CURLOPT_WRITEDATA, &b);
    const CURLcode code = s.perform();
    if (code == CURLE_REMOTE_FILE_NOT_FOUND || code == CURLE_REMOTE_ACCESS_DENIED)
        return {};
    if (code != CURLE_OK)
        s.fail(code, QStringLiteral("zoznam súborov"));
    QStringList names;
    // Lines may end in CR LF: "a.html\r" is trimmed to "a.html", and the empty piece after the
    // last line end is skipped.
    for (const QByteArray& line : b.in.split('\n')) {
        const QString name = QString::fromUtf8(line.trimmed());
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
            names.append(name);
    }
    names.sort();
    return names;
}

// Uploads the content from the caller's own bytes, which must stay unchanged until the call
// returns. Missing folders on the path are created.
void CurlUploader::put(const QString& path, const QByteArray& content)
{
    State& s = *m_state;
    s.prepare(s.url(path));
    Buffer b;
    b.out = &content;
    curl_easy_setopt(s.curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(s.curl, CURLOPT_READFUNCTION, readChunk);
    curl_easy_setopt(s.curl, CURLOPT_READDATA, &b);
    // Announcing the size lets libcurl notice an upload that ends short.
    curl_easy_setopt(s.curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(content.size()));
    if (const CURLcode code = s.perform(); code != CURLE_OK)
        s.fail(code, QStringLiteral("súbor %1").arg(path));
}

// Moves a file onto a name that may already be taken. RNFR and RNTO must reach an FTP server one
// right after the other, so they go in a single quote call.
void CurlUploader::rename(const QString& from, const QString& to)
{
    State& s = *m_state;
    const QString a = s.commandPath(from);
    const QString b = s.commandPath(to);
    if (!s.sftp()) {
        // FTP's RNTO replaces the target in one step on the common servers.
        s.quote({QStringLiteral("RNFR ") + a, QStringLiteral("RNTO ") + b},
                QStringLiteral("premenovanie %1").arg(to));
        return;
    }
    // SFTP version 3, which OpenSSH speaks, renames only onto a free name: when the target is
    // there, it is removed just before (a gap of one round trip).
    try {
        s.quote({QStringLiteral("rename ") + quoted(a) + QLatin1Char(' ') + quoted(b)},
                QStringLiteral("premenovanie %1").arg(to));
    } catch (const PublishError& e) {
        // Only a refusal can mean that the target's name is taken. After a network, login or host
        // key failure a second attempt would be pointless, so those go straight to the caller.
        if (e.kind() != PublishFailure::Refused)
            throw;
        s.quote({QStringLiteral("rm ") + quoted(b),
                 QStringLiteral("rename ") + quoted(a) + QLatin1Char(' ') + quoted(b)},
                QStringLiteral("premenovanie %1").arg(to));
    }
}

// Succeeds also when the file is not there. After a refusal exists decides: a file still present
// rethrows the refusal, and an error during that check replaces it.
void CurlUploader::remove(const QString& path)
{
    State& s = *m_state;
    const QString p = s.commandPath(path);
    try {
        s.quote({(s.sftp() ? QStringLiteral("rm ") + quoted(p) : QStringLiteral("DELE ") + p)},
                QStringLiteral("odstránenie %1").arg(path));
    } catch (const PublishError& e) {
        // Gone already is what was asked for; anything else is the host's refusal.
        if (e.kind() != PublishFailure::Refused || s.exists(path))
            throw;
    }
}

// Returns nullopt for a missing file and an empty array for an empty one, so callers can tell them
// apart. A file of exactly limit bytes is returned; a longer one throws instead of coming back cut
// short.
std::optional<QByteArray> CurlUploader::read(const QString& path, qint64 limit)
{
    State& s = *m_state;
    s.prepare(s.url(path));
    Buffer b;
    b.limit = limit;
    curl_easy_setopt(s.curl, CURLOPT_WRITEFUNCTION, writeChunk);
    curl_easy_setopt(s.curl, CURLOPT_WRITEDATA, &b);
    const CURLcode code = s.perform();
    if (code == CURLE_REMOTE_FILE_NOT_FOUND)
        return std::nullopt;
    if (code != CURLE_OK)
        s.fail(code, QStringLiteral("súbor %1").arg(path));
    return b.in;
}

QString CurlUploader::describe() const
{
    return m_state->place.describe();
}
