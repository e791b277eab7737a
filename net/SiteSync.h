#pragma once

#include "core/publish/Site.h"
#include "net/Uploader.h"

#include <QMap>
#include <optional>

// The site's own file on the host (and its copy here): the content hash of every file the site
// put there. Only files it lists are ever replaced or removed.
inline constexpr char siteManifestName[] = ".ligovka-web.json";

struct SiteManifest
{
    // False while a publish is under way: a publish cut off leaves it so, and the next one
    // sends every file whose hash it does not know.
    bool complete = true;
    QMap<QString, QByteArray> files; // path -> SHA-256 in hex; empty: what the host holds is unknown

    // None for a text that is not such a manifest. Entries with a path the sync would refuse
    // are left out, so a host's file can never steer a removal outside the site.
    static std::optional<SiteManifest> fromJson(const QByteArray& json);
    QByteArray toJson() const;
};

struct SyncOptions
{
    bool dryRun = false;   // only say what would be sent and removed
    QString localManifest; // the copy kept on this computer; empty: none
};

struct SyncReport
{
    QStringList sent, kept, removed; // paths of the site's files, in the order of names
    bool changed() const { return !sent.isEmpty() || !removed.isEmpty(); }
};

// Why a path of the site may not be published (absolute, "..", a backslash, a control
// character, the manifest's or a temporary name); empty when it may.
QString sitePathProblem(const QString& path);

// The name a file is written under before it is renamed into place.
QString temporaryName(const QString& path);

// Brings the site on the host to `files`: sends the files whose content changed, each under a
// temporary name and then renamed, the pages before the index pages and the site's first
// index.html last; then removes the files of the previous publish the site no longer has.
// Throws PublishError; whatever was done by then is finished by the next call.
SyncReport syncSite(Uploader& uploader, const QList<SiteFile>& files, const SyncOptions& options = {});
