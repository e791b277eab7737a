#pragma once

#include "core/store/LeagueStore.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The league's web site: static pages, a stylesheet and calendar feeds made from the records,
// nothing to run on the host.

struct SiteOptions
{
    QString title;           // the site's heading; empty: the league's name
    QList<int> competitions; // the competitions on the site; empty: those of the active season
    QString headerImage;     // a picture file shown at the top of every page, optional
    QString accentColour;    // "#1a5276", optional; the site keeps its contrast whatever is given
    QString backgroundColour;
};

// One file of the site: its path inside the site ('/'-separated, no leading '/') and content.
struct SiteFile
{
    QString path;
    QByteArray content;

    bool operator==(const SiteFile&) const = default;
};

// Every file of the site, the same bytes for the same records and options (no time of making
// is written into a page), so that a publish sends only what changed.
QList<SiteFile> buildSite(LeagueStore store, const SiteOptions& options);

// The calendar feed of a competition, or of one of its member teams (team > 0), as the site
// holds it: the same UIDs for the same options' title.
QByteArray competitionCalendar(LeagueStore store, int competition, qint64 team, const SiteOptions& options);

// Whether a file's path stays inside the site's folder: relative, '/'-separated, its parts
// neither empty nor "." nor "..", and ASCII letters, digits, '-', '_' and '.' alone.
bool isSitePath(const QString& path);
