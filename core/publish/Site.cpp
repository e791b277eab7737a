// A stand-in for the site's pages, only so that publishing builds and runs on this branch.
#include "core/publish/Site.h"

namespace {
QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}
} // namespace

QList<SiteFile> buildSite(LeagueStore store, const SiteOptions& options)
{
    QList<SiteFile> files;
    QByteArray index = "<!DOCTYPE html>\n<html lang=\"sk\"><head><meta charset=\"utf-8\"><title>" +
                       escaped(options.title) + "</title></head><body><ul>\n";
    for (const CompetitionSummary& c : store.competitions()) {
        if (!options.competitions.isEmpty() && !options.competitions.contains(c.id))
            continue;
        const QString path = QStringLiteral("sutaz-%1.html").arg(c.id);
        index += "<li><a href=\"" + path.toUtf8() + "\">" + escaped(c.name) + "</a></li>\n";
        files.append({path, "<!DOCTYPE html>\n<html lang=\"sk\"><body><h1>" + escaped(c.name) + "</h1><p>" +
                                QByteArray::number(c.matches) + "</p></body></html>\n"});
    }
    files.append({QStringLiteral("index.html"), index + "</ul></body></html>\n"});
    return files;
}
