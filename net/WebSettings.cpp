/*
 * Keeps the web settings in the [Web] section of an ini file and derives what a publish needs from
 * them. read and write are a pair: they must agree on key names and on the comma-separated form of
 * the competition numbers. A PublishPlace decides the other steps: its text names the local
 * manifest file, and whether it is remote picks the kind of uploader. After a sync, its report is
 * turned into three lines of text for the user.
 */
#include "net/WebSettings.h"

#include "core/util/IniFile.h"
#include "net/FolderUploader.h"
#include "net/SiteSync.h"

#include <QCryptographicHash>
#include <QDir>

namespace {
const QString section = QStringLiteral("Web");

QString settingsFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("Nastavenie.ini"));
}
} // namespace

WebSettings WebSettings::read(const QString& folder)
{
    const IniFile ini(settingsFile(folder));
    WebSettings s;
    s.place = ini.readString(section, QStringLiteral("Miesto"), QString());
    s.caFile = ini.readString(section, QStringLiteral("Certifikat"), QString());
    s.automatic = ini.readBool(section, QStringLiteral("Automaticky"), false);
    s.site.title = ini.readString(section, QStringLiteral("Nazov"), QString());
    s.site.headerImage = ini.readString(section, QStringLiteral("Obrazok"), QString());
    s.site.accentColour = ini.readString(section, QStringLiteral("Farba"), QString());
    s.site.backgroundColour = ini.readString(section, QStringLiteral("Pozadie"), QString());
    for (const QString& id : ini.readString(section, QStringLiteral("Sutaze"), QString())
                                 .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Empty parts, entries that do not parse and numbers below 1 are dropped without a
        // message, so "4, 0,,7" gives 4 and 7. Trimming allows a space after the comma.
        int value = 0;
        if (IniFile::parseInteger(id.trimmed(), value) && value > 0)
            s.site.competitions.append(value);
    }
    return s;
}

void WebSettings::write(const QString& folder) const
{
    IniFile ini(settingsFile(folder));
    QStringList ids;
    for (int id : site.competitions)
        ids.append(QString::number(id));
    ini.writeString(section, QStringLiteral("Miesto"), place);
    ini.writeString(section, QStringLiteral("Sutaze"), ids.join(QLatin1Char(',')));
    ini.writeString(section, QStringLiteral("Nazov"), site.title);
    ini.writeString(section, QStringLiteral("Obrazok"), site.headerImage);
    ini.writeString(section, QStringLiteral("Farba"), site.accentColour);
    ini.writeString(section, QStringLiteral("Pozadie"), site.backgroundColour);
    ini.writeString(section, QStringLiteral("Certifikat"), caFile);
    ini.writeBool(section, QStringLiteral("Automaticky"), automatic);
}

QString localManifestPath(const QString& folder, const PublishPlace& place)
{
    // The first 16 hex digits of the SHA-256 of the place's text make a name of fixed length, with
    // no character a file system could refuse. The same text gives the same file every time; a
    // change in the text leads to another file.
    const QByteArray key =
        QCryptographicHash::hash(place.text().toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(folder).filePath(QStringLiteral(".ligovka-web-%1.json").arg(QString::fromLatin1(key)));
}

std::unique_ptr<Uploader> makeUploader(const PublishPlace& place, HostLogin login)
{
    // A folder needs no login, so it is used only for a remote place, where it is moved into the
    // uploader.
    if (!place.remote())
        return std::make_unique<FolderUploader>(place.folder);
    return std::make_unique<CurlUploader>(place, std::move(login));
}

QStringList reportLines(const SyncReport& report, bool dryRun)
{
    // The paths are filled in last, so a percent sign in a file name is not taken for a
    // placeholder. An empty list reads "Odoslané: žiadne".
    const auto line = [](const QString& what, const QStringList& paths) {
        return paths.isEmpty() ? QStringLiteral("%1: žiadne").arg(what)
                               : QStringLiteral("%1 (%2): %3")
                                     .arg(what)
                                     .arg(paths.size())
                                     .arg(paths.join(QStringLiteral(", ")));
    };
    return {line(dryRun ? QStringLiteral("Odoslalo by sa") : QStringLiteral("Odoslané"), report.sent),
            QStringLiteral("Nezmenené: %1").arg(report.kept.size()),
            line(dryRun ? QStringLiteral("Odstránilo by sa") : QStringLiteral("Odstránené"), report.removed)};
}
