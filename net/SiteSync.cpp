#include "net/SiteSync.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <algorithm>

namespace {
constexpr qint64 manifestLimit = 32 << 20;
const QString temporarySuffix = QStringLiteral(".ligovka-tmp");

QByteArray hashOf(const QByteArray& content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

void writeManifest(Uploader& uploader, const SiteManifest& manifest)
{
    const QString name = QLatin1String(siteManifestName);
    uploader.put(temporaryName(name), manifest.toJson());
    uploader.rename(temporaryName(name), name);
}

std::optional<SiteManifest> readLocal(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > manifestLimit)
        return std::nullopt;
    return SiteManifest::fromJson(file.readAll());
}

void writeLocal(const QString& path, const SiteManifest& manifest)
{
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(manifest.toJson()) < 0 || !file.commit())
        throw PublishError(
            PublishFailure::Local,
            QStringLiteral("Súbor %1 sa nepodarilo zapísať.").arg(QDir::toNativeSeparators(path)));
}

// A path the sync itself puts in a manifest: a site's path or the temporary name of one.
bool listable(const QString& path)
{
    if (sitePathProblem(path).isEmpty())
        return true;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    if (!path.endsWith(temporarySuffix) || !name.startsWith(QLatin1Char('.')))
        return false;
    const QString original = path.left(slash + 1) + name.mid(1, name.size() - 1 - temporarySuffix.size());
    return sitePathProblem(original).isEmpty() && temporaryName(original) == path;
}

// Assets first, then pages, then index pages, the site's own index.html last; among equals the
// files new to the host first, so that no page ever links to a file not yet there.
int rank(const QString& path)
{
    if (path == QLatin1String("index.html"))
        return 3;
    if (path.endsWith(QLatin1String("/index.html")))
        return 2;
    return path.endsWith(QLatin1String(".html")) ? 1 : 0;
}
} // namespace

QString sitePathProblem(const QString& path)
{
    QString why = QStringLiteral("Súbor stránky „%1“ má nepovolený názov.").arg(path);
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('/')) ||
        path.size() > 1024 || path.endsWith(temporarySuffix) || path == QLatin1String(siteManifestName))
        return why;
    for (const QChar c : path)
        if (c.category() == QChar::Other_Control || c == QLatin1Char('\\') || c == QLatin1Char('"') ||
            c == QLatin1Char(':'))
            return why;
    for (const QString& part : path.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return why;
    return {};
}

QString temporaryName(const QString& path)
{
    // Hidden beside the file (web servers do not serve dot files), so the rename stays in one folder.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return path.left(slash + 1) + QLatin1Char('.') + path.mid(slash + 1) + temporarySuffix;
}

std::optional<SiteManifest> SiteManifest::fromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toInt() != 1 || !root.value(QStringLiteral("files")).isObject())
        return std::nullopt;
    SiteManifest m;
    m.complete = root.value(QStringLiteral("complete")).toBool(false);
    const QJsonObject files = root.value(QStringLiteral("files")).toObject();
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString path = it.key();
        if (!listable(path))
            continue;
        m.files.insert(path, it.value().toString().toLatin1());
    }
    return m;
}

QByteArray SiteManifest::toJson() const
{
    QJsonObject list;
    for (auto it = files.begin(); it != files.end(); ++it)
        list.insert(it.key(), QString::fromLatin1(it.value()));
    QJsonObject root;
    root.insert(QStringLiteral("format"), 1);
    root.insert(QStringLiteral("complete"), complete);
    root.insert(QStringLiteral("files"), list);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

SyncReport syncSite(Uploader& uploader, const QList<SiteFile>& files, const SyncOptions& options)
{
    QMap<QString, QByteArray> wanted;
    for (const SiteFile& f : files) {
        if (const QString why = sitePathProblem(f.path); !why.isEmpty())
            throw PublishError(PublishFailure::Local, why);
        if (wanted.contains(f.path))
            throw PublishError(PublishFailure::Local,
                               QStringLiteral("Súbor stránky „%1“ je v nej dvakrát.").arg(f.path));
        wanted.insert(f.path, hashOf(f.content));
    }

    SiteManifest old;
    if (const auto text = uploader.read(QLatin1String(siteManifestName), manifestLimit)) {
        const auto parsed = SiteManifest::fromJson(*text);
        if (!parsed)
            throw PublishError(
                PublishFailure::Refused,
                QStringLiteral("Súbor %1 na %2 nie je zoznam súborov stránky; nič sa nezmenilo.")
                    .arg(QLatin1String(siteManifestName), uploader.describe()));
        old = *parsed;
    } else if (auto local = readLocal(options.localManifest)) {
        // The host lost its list: what this computer put there is still the site's own, but
        // what it holds now is unknown, so every file is sent again.
        old = *local;
        old.complete = false;
        for (QByteArray& hash : old.files)
            hash.clear();
    }

    SyncReport report;
    QStringList send;
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        const QByteArray known = old.files.value(it.key());
        (known.isEmpty() || known != it.value() ? send : report.kept).append(it.key());
    }
    QStringList obsolete;
    for (auto it = old.files.begin(); it != old.files.end(); ++it)
        if (!wanted.contains(it.key()))
            obsolete.append(it.key());
    report.sent = send;
    for (const QString& path : obsolete)
        if (!path.endsWith(temporarySuffix))
            report.removed.append(path);
    if (options.dryRun)
        return report;
    if (send.isEmpty() && obsolete.isEmpty() && old.complete && !old.files.isEmpty()) {
        // The list's own temporary name is in no list: one left by a publish cut off while
        // writing the list goes here.
        const QString stale = temporaryName(QLatin1String(siteManifestName));
        if (uploader.list(QString()).contains(stale))
            uploader.remove(stale);
        return report;
    }

    // Before anything changes, the host's list says which files are about to change, and owns
    // their temporary names: a publish cut off anywhere leaves a list the next one can finish from.
    SiteManifest progress = old;
    progress.complete = false;
    for (const QString& path : send) {
        progress.files.insert(path, QByteArray());
        progress.files.insert(temporaryName(path), QByteArray());
    }
    for (const QString& path : obsolete)
        progress.files.insert(path, QByteArray()); // may be gone after a cut: sent again if wanted again
    writeManifest(uploader, progress);
    writeLocal(options.localManifest, progress);

    QHash<QString, const QByteArray*> content;
    for (const SiteFile& f : files)
        content.insert(f.path, &f.content);
    std::stable_sort(send.begin(), send.end(), [&old](const QString& a, const QString& b) {
        return std::pair(rank(a), old.files.contains(a)) < std::pair(rank(b), old.files.contains(b));
    });
    for (const QString& path : send) {
        uploader.put(temporaryName(path), *content.value(path));
        uploader.rename(temporaryName(path), path);
    }
    // Removed only once the index pages no longer link to them.
    for (const QString& path : obsolete)
        uploader.remove(path);

    SiteManifest done;
    done.files = wanted;
    writeManifest(uploader, done);
    writeLocal(options.localManifest, done);
    return report;
}
