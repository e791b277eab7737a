/*
 * Turns the text a user gives for a publishing target into a PublishPlace and back. parse() takes
 * text without "://" as a local folder and the rest as a strict URL, and stops at the first
 * problem it finds. text() builds the form that is parsed again, describe() a shorter one for
 * messages.
 */
#include "net/PublishPlace.h"

#include <QDir>
#include <QUrl>

std::optional<PublishPlace> PublishPlace::parse(const QString& text, QString* why)
{
    // `why` may be null, and it is written only on a refusal.
    const auto refuse = [why](const QString& reason) -> std::optional<PublishPlace> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return refuse(QStringLiteral("Nie je zadané, kam sa má stránka zverejniť."));
    PublishPlace place;
    const qsizetype colon = trimmed.indexOf(QStringLiteral("://"));
    if (colon < 0) {
        // Relative text counts from the current directory and is tidied: in /home/a,
        // "www/../site/" becomes /home/a/site.
        place.folder = QDir::cleanPath(QDir(trimmed).absolutePath());
        return place;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("sftp"))
        place.kind = Kind::Sftp;
    else if (scheme == QLatin1String("ftps"))
        place.kind = Kind::Ftps;
    else if (scheme == QLatin1String("ftp"))
        place.kind = Kind::Ftp;
    else
        return refuse(
            QStringLiteral("Adresa %1 nie je priečinok ani sftp://, ftps:// či ftp://.").arg(trimmed));
    if (!url.isValid() || url.host().isEmpty())
        return refuse(QStringLiteral("Adresa %1 nemá platný názov servera.").arg(trimmed));
    // A password in the address would be kept in the settings in the clear.
    if (!url.password().isEmpty())
        return refuse(QStringLiteral("Heslo nepatrí do adresy; program sa naň opýta a uloží ho bezpečne."));
    if (url.hasQuery() || url.hasFragment())
        return refuse(QStringLiteral("Adresa %1 nesmie obsahovať ? ani #.").arg(trimmed));
    place.user = url.userName();
    place.host = url.host();
    // 0 when the address names no port; text() and describe() then leave it out.
    place.port = url.port(0);
    place.path = url.path();
    // "/www/" becomes "/www" and "/" becomes empty, which text() writes as "/" again.
    while (place.path.endsWith(QLatin1Char('/')))
        place.path.chop(1);
    // Both parts are percent-decoded by now, so "%0A" or "%22" in the address is caught as a line
    // break or a quote.
    for (const QChar c : place.path + place.user)
        if (c.category() == QChar::Other_Control || c == QLatin1Char('"') || c == QLatin1Char('\\'))
            return refuse(QStringLiteral("Adresa %1 obsahuje nepovolený znak.").arg(trimmed));
    return place;
}

QString PublishPlace::text() const
{
    if (kind == Kind::Folder)
        return folder;
    QUrl url;
    url.setScheme(kind == Kind::Sftp   ? QStringLiteral("sftp")
                  : kind == Kind::Ftps ? QStringLiteral("ftps")
                                       : QStringLiteral("ftp"));
    url.setUserName(user);
    url.setHost(host);
    if (port > 0)
        url.setPort(port);
    url.setPath(path.isEmpty() ? QStringLiteral("/") : path);
    return url.toString();
}

QString PublishPlace::describe() const
{
    if (kind == Kind::Folder)
        return QDir::toNativeSeparators(folder);
    // User web, host h and port 2222 give "web@h:2222"; the scheme and path are left out, so two
    // places on one host can read the same.
    return (user.isEmpty() ? host : user + QLatin1Char('@') + host) +
           (port > 0 ? QLatin1Char(':') + QString::number(port) : QString());
}
