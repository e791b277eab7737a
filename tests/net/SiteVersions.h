#pragma once

#include "core/publish/Site.h"
#include "net/Uploader.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

// Two versions of a small site for the publishing tests: the second changes a page and the
// stylesheet, drops one page and adds two, one of which a changed page links to.
inline QList<SiteFile> siteBefore()
{
    return {
        {QStringLiteral("index.html"), "<a href=\"a.html\">A</a> <a href=\"b.html\">B</a>"},
        {QStringLiteral("a.html"), "<link href=\"styl.css\"> A1"},
        {QStringLiteral("b.html"), "<a href=\"index.html\">B1</a>"},
        {QStringLiteral("styl.css"), "body{color:#000}"},
        {QStringLiteral("timy/index.html"), "<a href=\"../a.html\">tímy</a>"},
    };
}

inline QList<SiteFile> siteAfter()
{
    return {
        {QStringLiteral("index.html"), "<a href=\"a.html\">A</a> <a href=\"c.html\">C</a>"},
        {QStringLiteral("a.html"), "<link href=\"styl.css\"> A2 <a href=\"timy/d.html\">D</a>"},
        {QStringLiteral("c.html"), "<a href=\"index.html\">C1</a>"},
        {QStringLiteral("styl.css"), "body{color:#111}"},
        {QStringLiteral("timy/index.html"), "<a href=\"../a.html\">tímy</a> <a href=\"d.html\">D</a>"},
        {QStringLiteral("timy/d.html"), "<a href=\"../c.html\">D1</a>"},
    };
}

// What a visitor could meet on the host: a page of neither version, or a link to a missing file;
// empty when every file of the site there is whole, of one version or the other, and every link
// of every page leads somewhere.
inline QString siteProblems(const QHash<QString, QByteArray>& host)
{
    QHash<QString, QList<QByteArray>> versions;
    for (const SiteFile& f : siteBefore() + siteAfter())
        versions[f.path].append(f.content);
    static const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
    for (auto it = host.begin(); it != host.end(); ++it) {
        if (!versions.contains(it.key()))
            continue;
        if (!versions.value(it.key()).contains(it.value()))
            return QStringLiteral("%1 holds neither version").arg(it.key());
        if (!it.key().endsWith(QLatin1String(".html")))
            continue;
        const QString folder =
            it.key().contains(QLatin1Char('/')) ? it.key().section(QLatin1Char('/'), 0, -2) + "/" : QString();
        for (const auto& m : link.globalMatch(QString::fromUtf8(it.value()))) {
            const QString target = QDir::cleanPath(folder + m.captured(1));
            if (!host.contains(target))
                return QStringLiteral("%1 links to missing %2").arg(it.key(), target);
        }
    }
    return {};
}

// The paths of a site's files, in the order of names.
inline QStringList sitePaths(const QList<SiteFile>& files)
{
    QStringList p;
    for (const SiteFile& f : files)
        p.append(f.path);
    p.sort();
    return p;
}

inline QHash<QString, QByteArray> asHost(const QList<SiteFile>& files)
{
    QHash<QString, QByteArray> host;
    for (const SiteFile& f : files)
        host.insert(f.path, f.content);
    return host;
}
