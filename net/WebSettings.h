#pragma once

#include "core/publish/Site.h"
#include "net/CurlUploader.h"
#include "net/SiteSync.h"

#include <memory>

// What the program and the tool remember of the web site, in section [Web] of the folder's
// Nastavenie.ini (never the password: that is the keyring's).
struct WebSettings
{
    QString place; // PublishPlace::text(); empty: not set yet
    QString caFile;
    bool automatic = false; // "Zverejňovať automaticky"
    SiteOptions site;

    // `folder` ends with a separator, as ProgramFolder gives it; missing keys give the defaults.
    static WebSettings read(const QString& folder);
    // Throws AppError when the file cannot be written.
    void write(const QString& folder) const;
};

// The copy of the host's list of the site's files kept in the folder, one for each place.
QString localManifestPath(const QString& folder, const PublishPlace& place);

// The uploader for a place: a folder, or a host through libcurl.
std::unique_ptr<Uploader> makeUploader(const PublishPlace& place, HostLogin login);

// "Odoslané (2): a.html, index.html" and so on, the lines the tool prints and the program shows.
QStringList reportLines(const SyncReport& report, bool dryRun);
