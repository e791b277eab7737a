#pragma once

#include "core/publish/Bracket.h"

#include "core/publish/Outputs.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The pages of the league's web site made from publications: semantic HTML5 in Slovak, one
// stylesheet, no script, tables that scroll inside their box on a phone.

// The colours of the site. Whatever the options give, every text keeps a contrast of at least
// 4.5 : 1 against what it stands on (WCAG 2.1 AA).
struct SiteLook
{
    QColor background;
    QColor text;
    QColor accent;   // the header's and the tables' headings' background
    QColor onAccent; // their text
    QColor link;     // on the background
    QColor stripe;   // every second row of a table
};

// The contrast ratio of two colours, from 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);
// `colour` moved towards black or white, whichever gains contrast, until it has at least
// `ratio` against `behind` (black or white itself at worst).
QColor withContrast(const QColor& colour, const QColor& behind, double ratio = 4.5);
// The look of the given colours ("#1a5276"); an empty or unreadable one takes the site's own.
SiteLook siteLook(const QString& accent, const QString& background);

QByteArray siteStylesheet(const SiteLook& look);

// A link of a page's navigation.
struct SiteLink
{
    QString text;
    QString href;
    bool current = false;
};

// One page: `root` leads from the page's folder back to the site's ("", "../", "../../").
struct SitePage
{
    QString title;     // the browser's title
    QString siteTitle; // the header's
    QString heading;   // the page's own heading
    QString root;
    QString headerImage; // inside the site; empty: none
    QList<SiteLink> nav;
    QStringList body; // the lines inside <main>, after the heading
    QString jsonLd;   // structured data of the page; empty: none
};

QByteArray sitePage(const SitePage& page);

// The publication's tables (and its chart), for a page's body. Team names found in `teamLinks`
// link to their pages; `id` makes the ids of the publication's elements unique on its page.
QStringList siteBlock(const Publication& publication, const QHash<QString, QString>& teamLinks,
                      const QString& id);

// The chart drawn as inline SVG, named for a screen reader, followed by its values as a table
// in a box that opens.
QStringList siteChart(const ChartData& chart, const QString& id);

// The bracket drawn as inline SVG in a box that scrolls, named for a screen reader, followed by
// its ties as a table.
QStringList siteBracket(const Bracket& bracket, const QString& id);

// schema.org SportsEvent data of the matches (JSON-LD), safe inside a <script> element.
QString matchesJsonLd(const QList<MatchLine>& matches, const QString& competition);

// A name as an ASCII part of a path: lower case, letters without their accents, digits and
// single hyphens; `fallback` when nothing is left.
QString siteSlug(const QString& name, const QString& fallback);
