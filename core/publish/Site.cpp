/*
 * Builds the league's site in memory as a list of paths and bytes; nothing here writes to disk.
 * buildSite settles the title, look and header image first, because pageOf copies the title and
 * image path into the pages. It then picks the competitions and has addCompetition append their
 * pages and feeds to the shared Site. That call also leaves match lines and team links in the
 * Competition, which addIndex reads, so the front page comes last. competitionCalendar makes a
 * single feed through the same helpers, so its names and events agree with the site's.
 */
#include "core/publish/Site.h"

#include "core/publish/BracketData.h"
#include "core/store/StageStore.h"

#include "core/publish/CalendarRenderer.h"
#include "core/publish/SiteRenderer.h"
#include "core/publish/StatsOutputs.h"
#include "core/table/HtmlFragment.h"
#include "core/util/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// The title a site takes when the options give none: the records hold no name of the league.
const QString kDefaultTitle = QStringLiteral("Výsledky a tabuľky");
// How far back from the league's last match day a competition still belongs to the season.
constexpr int kSeasonDays = 365;

// The file name is both the link target and the key by which navigation finds the current page;
// the text is UTF-8 and has to be decoded with fromUtf8.
struct PageName
{
    const char* file;
    const char* text;
};

// A competition's pages, in the order of its navigation.
const PageName kPages[] = {
    {"index.html", "Tabuľka"},
    {"vysledky.html", "Výsledky"},
    {"rozpis.html", "Rozpis"},
    {"krizova-tabulka.html", "Krížová tabuľka"},
    {"forma.html", "Forma"},
    {"grafy.html", "Grafy"},
    {"kalendar.ics", "Kalendár zápasov"},
};

// Slugs unique among `names` (key → name, in ascending key): a name another one shares takes
// its key after it, so that no slug moves when another record comes or goes.
template <typename Key>
QHash<Key, QString> uniqueSlugs(const QList<QPair<Key, QString>>& names, const QString& fallback)
{
    // Uses are counted before any slug is given out, so that all the sharers of a name get their
    // key, not just the later ones. Two teams "Nitra" with keys 3 and 8 become nitra-3 and
    // nitra-8.
    QHash<QString, int> uses;
    for (const auto& [key, name] : names)
        ++uses[siteSlug(name, fallback)];
    QHash<Key, QString> slugs;
    QSet<QString> taken;
    for (const auto& [key, name] : names) {
        QString slug = siteSlug(name, fallback);
        // The second test catches a slug an earlier key has already taken. With "A" under keys 1
        // and 2 and "A 2" under key 5, the first two become a-1 and a-2, so the third, also a-2 by
        // its name, becomes a-2-5.
        if (uses.value(slug) > 1 || taken.contains(slug))
            slug += QStringLiteral("-%1").arg(key);
        taken.insert(slug);
        slugs.insert(key, slug);
    }
    return slugs;
}

// A title of blanks alone counts as none. Pages and calendars both take their title from here, so
// a feed made alone carries the same one as the site.
QString siteTitle(const SiteOptions& options)
{
    return options.title.trimmed().isEmpty() ? kDefaultTitle : options.title.trimmed();
}

// Compares ids, not names, so two teams that share a name keep separate matches. The order of the
// list is kept.
QList<MatchLine> teamLines(const QList<MatchLine>& lines, qint64 team)
{
    QList<MatchLine> own;
    for (const MatchLine& m : lines)
        if (m.homeId == team || m.awayId == team)
            own.append(m);
    return own;
}

// Shared by the site and competitionCalendar, so that a team's feed has one name wherever it is
// made.
QString teamFeedName(const QString& team, const QString& competition)
{
    return team + QStringLiteral(" – ") + competition;
}

// The site under construction. Title and header image must be set before the first page is made,
// since pageOf copies them and addPage renders at once; files grows in the order of the calls.
struct Site
{
    SiteOptions options;
    QString title;
    QString headerImage; // its path inside the site
    QList<SiteFile> files;
};

// buildSite fills this by position, so the order of the fields matters. It sets the first three;
// lines and links stay empty until addCompetition has run.
struct Competition
{
    CompetitionSummary summary;
    QString slug;
    bool active = false;
    QList<MatchLine> lines;
    QHash<QString, QString> links; // its teams' pages from the site's folder
};

// `root` leads from the page's folder back to the site's: empty for the front page, "../" for a
// competition's page, "../../" for a team's. An empty title leaves the site's title alone in the
// browser tab. Navigation, body and structured data are left to the caller.
SitePage pageOf(const Site& site, const QString& root, const QString& heading, const QString& title)
{
    SitePage page;
    page.siteTitle = site.title;
    page.title = title.isEmpty() ? site.title : title + QStringLiteral(" – ") + site.title;
    page.heading = heading;
    page.root = root;
    page.headerImage = site.headerImage;
    return page;
}

// What a competition's pages are: those of a league; a league's and the bracket of its knockout
// stages; or, for a cup of knockout stages alone, the bracket in place of the table, and no
// cross-table, form or charts, which only a table has.
enum class SiteShape { League, LeagueAndBracket, Cup };

// The names are compared by content, since two equal literals need not share an address. The three
// names must match the pages that addCompetition leaves out for a cup, or the navigation would
// link to files that do not exist.
bool onCupSite(const char* file)
{
    return qstrcmp(file, "krizova-tabulka.html") != 0 && qstrcmp(file, "forma.html") != 0 &&
           qstrcmp(file, "grafy.html") != 0;
}

// `prefix` leads from the page's folder to the competition's: empty for the competition's own
// pages, "../" for a team's, which turns the first link into "../../index.html". An empty
// `current` marks no entry.
QList<SiteLink> competitionNav(const QString& prefix, const QString& current, SiteShape shape)
{
    QList<SiteLink> nav{{QStringLiteral("Všetky súťaže"), prefix + QStringLiteral("../index.html"), false}};
    for (const PageName& p : kPages) {
        if (shape == SiteShape::Cup && !onCupSite(p.file))
            continue;
        // The bracket has no entry in kPages because just one shape gives it a page of its own; it
        // is slipped in ahead of the calendar, which ends the list.
        if (shape == SiteShape::LeagueAndBracket && qstrcmp(p.file, "kalendar.ics") == 0)
            nav.append({QStringLiteral("Pavúk"), prefix + QStringLiteral("pavuk.html"),
                        current == QLatin1String("pavuk.html")});
        // A cup's index.html holds the bracket, so its link takes the bracket's name instead of
        // the table's.
        const bool front = shape == SiteShape::Cup && qstrcmp(p.file, "index.html") == 0;
        nav.append({front ? QStringLiteral("Pavúk") : QString::fromUtf8(p.text),
                    prefix + QLatin1String(p.file), current == QLatin1String(p.file)});
    }
    return nav;
}

// The bracket decides first: with neither rounds nor placement matches the stages are not even
// read.
SiteShape shapeOf(LeagueStore& store, int competition, const Bracket& bracket)
{
    if (bracket.rounds.isEmpty() && bracket.placement.isEmpty())
        return SiteShape::League;
    const QList<StageRecord> stages = StageStore(store.query()).stages(competition);
    // all_of is true for an empty list, so a competition with a bracket but no stage records
    // counts as a cup.
    const bool knockoutOnly = std::all_of(stages.cbegin(), stages.cend(),
                                          [](const StageRecord& s) { return s.kind == StageKind::Knockout; });
    return knockoutOnly ? SiteShape::Cup : SiteShape::LeagueAndBracket;
}

// The page is rendered to bytes here; a later change to the SitePage does not reach the file.
void addPage(Site& site, const QString& path, const SitePage& page)
{
    site.files.append({path, sitePage(page)});
}

// The played matches of the fixture list, newest round first.
Publication resultsByRound(const QList<MatchLine>& lines, const QString& competition, bool rounds)
{
    // Starts from the full fixture list and thins it out, so the headings of rounds and days are
    // the same as on the schedule page.
    Publication p = schedulePublication(lines, competition);
    p.what = rounds ? QStringLiteral("Výsledky po kolách") : QStringLiteral("Výsledky po hracích dňoch");
    QList<PublishSection> played;
    for (PublishSection& s : p.sections) {
        QList<QStringList> rows;
        // Column 2 is the score, empty while a match is pending; value() also gives an empty text
        // for a row that is too short. Rows are moved out, so the section must get its new rows
        // before it is used again.
        for (QStringList& r : s.rows)
            if (!r.value(2).isEmpty())
                rows.append(std::move(r));
        if (!rows.isEmpty()) {
            s.rows = std::move(rows);
            // Prepending turns the rounds around: 1, 2, 3 come out as 3, 2, 1. The matches inside
            // a round keep their order, and a round with no result yet is dropped.
            played.prepend(std::move(s));
        }
    }
    p.sections = std::move(played);
    return p;
}

// One team's matches of the fixture list, each under its round or day as the list heads it.
Publication teamMatches(const QList<MatchLine>& lines, const Publication& schedule, qint64 team,
                        const QString& competition, bool played)
{
    // Called twice for a team with the same lines and schedule, once for the matches with a score
    // and once for those without.
    Publication p;
    p.competition = competition;
    p.what = played ? QStringLiteral("Odohrané zápasy") : QStringLiteral("Zápasy na programe");
    p.layout = Layout::Matches;
    p.headers = {QStringLiteral("KOLO"), QStringLiteral("DOMÁCI"), QStringLiteral("HOSTIA"),
                 QStringLiteral("SKÓRE")};
    p.centred = {false, false, false, true};
    p.screen = {
        {QStringLiteral("Kolo"), QStringLiteral("Domáci"), QStringLiteral("Hostia"), QStringLiteral("Skóre")},
        {200, 250, 250, 56}};
    PublishSection s;
    // Counts along with the schedule's sections: a new one starts wherever the date differs from
    // the line before, so dates d1, d1, d2, d3 give sections 0, 0, 1, 2. This relies on the
    // schedule being made from these same lines, with one section per run of equal dates.
    int section = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const MatchLine& m = lines.at(i);
        // Must come before the team's filter below; a day on which the team did not play still
        // moves the section on, or later matches would get an earlier round's heading.
        if (i == 0 || m.date != lines.at(i - 1).date)
            ++section;
        // With `played` set, a line without a score is skipped; without it, a line that has one
        // is.
        if ((m.homeId != team && m.awayId != team) || m.score.isEmpty() != !played)
            continue;
        // value() yields a blank section when the index is out of range, so a mismatch costs the
        // heading and not the match.
        s.rows.append({schedule.sections.value(section).heading, m.home, m.away, m.score});
    }
    // Without a match the publication keeps no section at all, and blockOrNote then shows its
    // note.
    if (!s.rows.isEmpty())
        p.sections = {s};
    return p;
}

// A publication may have sections and still no rows, so the rows are what is looked for. The note
// goes into the paragraph as it is, so `none` must already be valid HTML; the heading is escaped.
QStringList blockOrNote(const Publication& p, const QHash<QString, QString>& links, const QString& id,
                        const QString& none)
{
    bool rows = false;
    for (const PublishSection& s : p.sections)
        rows = rows || !s.rows.isEmpty();
    if (rows)
        return siteBlock(p, links, id);
    return {QStringLiteral("<h2>%1</h2>").arg(htmlCellText(p.what)), QStringLiteral("<p>%1</p>").arg(none)};
}

// Needs the summary and slug set, and fills c.lines and c.links for addIndex. All the records are
// read at the start, and the shape found from them decides which pages follow.
void addCompetition(Site& site, LeagueStore& store, Competition& c)
{
    const Scope scope{c.summary.id};
    const QString& name = c.summary.name;
    const QString dir = c.slug + QLatin1Char('/');
    const Scoring scoring = store.scoring(scope);
    c.lines = loadMatchLines(store, scope);
    const QList<MemberRecord> members = store.members(scope);
    const TieRule rule = loadTieRule(store, scope);
    const QList<MatchRecord> matches = store.matches(scope);
    const SeasonData d = seasonData(members, rule, scoring, matches, c.lines);
    const Bracket bracket = loadBracket(store, scope.competition);
    const SiteShape shape = shapeOf(store, scope.competition, bracket);

    QList<QPair<qint64, QString>> teamNames;
    for (const MemberRecord& m : members)
        teamNames.append({m.team, m.name});
    // A name with no Latin letter or digit gets the fallback; two such teams share it and are told
    // apart by their keys.
    const QHash<qint64, QString> teamSlugs = uniqueSlugs(teamNames, QStringLiteral("muzstvo"));
    // The same team needs a different relative link from each folder. For slug "nitra" in
    // competition folder "liga": muzstva/nitra.html from the competition's pages, nitra.html from
    // a team's page, and liga/muzstva/nitra.html in c.links for the front page.
    QHash<QString, QString> links;     // from the competition's folder
    QHash<QString, QString> teamLinks; // from a team's page
    for (const MemberRecord& m : members) {
        if (links.contains(m.name))
            continue; // two teams of one name: the name links to the first
        links.insert(m.name, QStringLiteral("muzstva/") + teamSlugs.value(m.team) + QStringLiteral(".html"));
        teamLinks.insert(m.name, teamSlugs.value(m.team) + QStringLiteral(".html"));
        c.links.insert(m.name, dir + links.value(m.name));
    }

    // The file name serves to mark the current entry of the navigation; the path is given again to
    // addPage, and the two must agree. The page's heading starts with the competition, the browser
    // title with the kind of page.
    const auto competitionPage = [&](const char* file, const QString& heading, const QStringList& body) {
        SitePage page = pageOf(site, QStringLiteral("../"), name + QStringLiteral(" – ") + heading,
                               heading + QStringLiteral(" – ") + name);
        page.nav = competitionNav(QString(), QLatin1String(file), shape);
        page.body = body;
        return page;
    };

    QStringList table;
    // The three views share one page, so their blocks get different ids; the caption ids built
    // from these must not repeat in a document.
    for (const TableView view : {kOverall, kHome, kAway}) {
        const Standings s = openedTable(members, rule, matches, scoring, view);
        table << siteBlock(tablePublication(s, view, name), links,
                           view == kOverall ? QStringLiteral("celkom")
                           : view == kHome  ? QStringLiteral("doma")
                                            : QStringLiteral("vonku"));
    }
    if (shape == SiteShape::Cup)
        addPage(site, dir + QStringLiteral("index.html"),
                competitionPage("index.html", QStringLiteral("Pavúk"),
                                siteBracket(bracket, QStringLiteral("pavuk"))));
    else
        addPage(site, dir + QStringLiteral("index.html"),
                competitionPage("index.html", QStringLiteral("Tabuľka"), table));

    // Made once and used twice: for the schedule page and, in teamMatches, as the source of round
    // headings for the teams' pages.
    const Publication schedule = schedulePublication(c.lines, name);
    addPage(site, dir + QStringLiteral("vysledky.html"),
            competitionPage("vysledky.html", QStringLiteral("Výsledky"),
                            blockOrNote(resultsByRound(c.lines, name, d.rounds), links,
                                        QStringLiteral("vysledky"),
                                        QStringLiteral("Zatiaľ sa nehral žiadny zápas."))));
    SitePage schedulePage = competitionPage("rozpis.html", QStringLiteral("Rozpis"),
                                            blockOrNote(schedule, links, QStringLiteral("rozpis"),
                                                        QStringLiteral("Súťaž zatiaľ nemá rozpis zápasov.")));
    // With no lines jsonLd stays empty, and sitePage then writes no script element.
    if (!c.lines.isEmpty())
        schedulePage.jsonLd = matchesJsonLd(c.lines, name);
    addPage(site, dir + QStringLiteral("rozpis.html"), schedulePage);
    // These are the pages that onCupSite keeps out of a cup's navigation; a change here needs the
    // same change there.
    if (shape != SiteShape::Cup) {
        addPage(site, dir + QStringLiteral("krizova-tabulka.html"),
                competitionPage("krizova-tabulka.html", QStringLiteral("Krížová tabuľka"),
                                siteBlock(crossTablePublication(crossTable(d.table, d.matches), name), links,
                                          QStringLiteral("krizova"))));
        addPage(site, dir + QStringLiteral("forma.html"),
                competitionPage("forma.html", QStringLiteral("Forma"),
                                siteBlock(formTablePublication(d.table, teamForm(d.matches), name), links,
                                          QStringLiteral("forma"))));
        QStringList charts;
        // Without a matchday the charts would have no point to draw, so a sentence stands in for
        // them. The page itself is still made, because the navigation links to it.
        if (d.progress.days.isEmpty()) {
            charts.append(QStringLiteral("<p>Grafy pribudnú po prvom odohranom zápase.</p>"));
        } else {
            charts << siteChart(progressChart(d.progress, ChartKind::Positions, d.rounds),
                                QStringLiteral("poradie"))
                   << siteChart(progressChart(d.progress, ChartKind::Points, d.rounds),
                                QStringLiteral("body"));
        }
        addPage(site, dir + QStringLiteral("grafy.html"),
                competitionPage("grafy.html", QStringLiteral("Grafy"), charts));
    }
    // Here index.html is taken by the table, so the bracket gets its own file, the one
    // competitionNav links to for this shape.
    if (shape == SiteShape::LeagueAndBracket)
        addPage(site, dir + QStringLiteral("pavuk.html"),
                competitionPage("pavuk.html", QStringLiteral("Pavúk"),
                                siteBracket(bracket, QStringLiteral("pavuk"))));
    // The events receive the site's title, as they do in competitionCalendar; both must pass the
    // same text for the two feeds to match.
    const QString league = site.title;
    site.files.append({dir + QStringLiteral("kalendar.ics"),
                       calendarFeed(name, matchEvents(c.lines, scope.competition, name, league))});

    // The position in progress.teams is also the index by which progressChart picks out a single
    // team, hence the counting loop.
    for (int i = 0; i < d.progress.teams.size(); ++i) {
        const qint64 team = d.progress.teams.at(i).id_muzstvo;
        const TeamCard card = teamCard(d.table, d.matches, team);
        // Before the first matchday the chart stays default-made and is handed to the card that
        // way.
        ChartData position;
        if (!d.progress.days.isEmpty())
            position = progressChart(d.progress, ChartKind::Positions, d.rounds, i);
        Publication cardPublication = teamCardPublication(card, position, name);
        // The page and the feed share this base and so lie side by side, which the page's bare
        // "slug.ics" link depends on.
        const QString base = dir + QStringLiteral("muzstva/") + teamSlugs.value(team);
        SitePage page =
            pageOf(site, QStringLiteral("../../"), card.name, card.name + QStringLiteral(" – ") + name);
        // A team's page is not an entry of the navigation, so none is marked as current.
        page.nav = competitionNav(QStringLiteral("../"), QString(), shape);
        // A cup's team has its matches: a card counts the table's, which a cup has none of.
        if (shape == SiteShape::Cup)
            page.body << QStringLiteral(R"(<p>Zápasy mužstva v súťaži %1. <a href="%2.ics">Kalendár zápasov )"
                                        R"(mužstva</a></p>)")
                             .arg(htmlCellText(name), teamSlugs.value(team));
        else
            page.body << QStringLiteral(R"(<p>Karta mužstva v súťaži %1. <a href="%2.ics">Kalendár zápasov )"
                                        R"(mužstva</a></p>)")
                             .arg(htmlCellText(name), teamSlugs.value(team))
                      << siteBlock(cardPublication, teamLinks, QStringLiteral("karta"));
        // Results and coming matches are separate blocks, each with its own id and its own note
        // when empty.
        page.body << blockOrNote(teamMatches(c.lines, schedule, team, name, true), teamLinks,
                                 QStringLiteral("odohrane"), QStringLiteral("Mužstvo zatiaľ nehralo."))
                  << blockOrNote(teamMatches(c.lines, schedule, team, name, false), teamLinks,
                                 QStringLiteral("program"), QStringLiteral("Mužstvo nemá ďalšie zápasy."));
        addPage(site, base + QStringLiteral(".html"), page);
        site.files.append(
            {base + QStringLiteral(".ics"),
             calendarFeed(teamFeedName(card.name, name),
                          matchEvents(teamLines(c.lines, team), scope.competition, name, league))});
    }
}

// Run after addCompetition has filled the lines and links of the competitions, or the latest
// results would be missing.
void addIndex(Site& site, const QList<Competition>& competitions)
{
    SitePage page = pageOf(site, QString(), site.title, QString());
    QStringList active;
    QStringList others;
    for (const Competition& c : competitions)
        (c.active ? active : others)
            .append(QStringLiteral(R"(<li><a href="%1/index.html">%2</a></li>)")
                        .arg(c.slug, htmlCellText(c.summary.name)));
    // Headings go in without escaping, so they have to be plain literals; an empty group leaves no
    // heading behind.
    const auto list = [&page](const QString& heading, const QStringList& items) {
        if (items.isEmpty())
            return;
        page.body << QStringLiteral("<h2>%1</h2>").arg(heading) << QStringLiteral(R"(<ul class="zoznam">)")
                  << items << QStringLiteral("</ul>");
    };
    if (competitions.isEmpty())
        page.body.append(QStringLiteral("<p>Na stránke zatiaľ nie je žiadna súťaž.</p>"));
    list(QStringLiteral("Súťaže aktuálnej sezóny"), active);
    // When no competition is active there is nothing for "Ďalšie" to be set against, so the plain
    // heading is used. With no competitions at all the sizes are equal too, but the empty list
    // writes nothing.
    list(others.size() == competitions.size() ? QStringLiteral("Súťaže") : QStringLiteral("Ďalšie súťaže"),
         others);
    QStringList results;
    for (int i = 0; i < competitions.size(); ++i) {
        const Competition& c = competitions.at(i);
        // An invalid date means that the competition has no result to show.
        const QDate latest = latestResultDate(c.lines);
        if (!latest.isValid())
            continue;
        Publication p = resultsPublication(c.lines, latest, c.summary.name);
        // The blocks of several competitions follow one another here, so each caption begins with
        // its competition's name.
        p.what = c.summary.name + QStringLiteral(" – ") + p.what;
        // The number is the competition's place in the list, skipped ones included: if the first
        // has no results, the second is still posledne-2. The ids stay unique either way.
        results << siteBlock(p, c.links, QStringLiteral("posledne-%1").arg(i + 1));
    }
    if (!results.isEmpty())
        page.body << QStringLiteral("<h2>Posledné výsledky</h2>") << results;
    addPage(site, QStringLiteral("index.html"), page);
}

// The competitions of the season now played: those with a match within a year of the league's
// last match day, and those without any match yet, which a new season is made of.
QSet<int> activeSeason(LeagueStore& store, const QList<CompetitionSummary>& all)
{
    // The newest valid day in the whole league is found first and sets the limit for all
    // competitions.
    const QHash<int, QDate> last = store.lastMatchDays();
    QDate latest;
    for (const QDate& d : last)
        if (d.isValid() && (!latest.isValid() || d > latest))
            latest = d;
    QSet<int> active;
    for (const CompetitionSummary& c : all) {
        // A competition missing from the hash gives an invalid date, which counts as no match yet.
        const QDate d = last.value(c.id);
        // The limit itself is included: with the latest day 30 May 2025, a competition that last
        // played on 30 May 2024 is still active. If no competition has a valid day, they all are.
        if (!d.isValid() || !latest.isValid() || d >= latest.addDays(-kSeasonDays))
            active.insert(c.id);
    }
    return active;
}

// Adds the picture to the site and returns its path there, or an empty text when none is set, in
// which case sitePage writes no image. A failure throws and ends the build.
QString headerImageFile(Site& site)
{
    const QString path = site.options.headerImage;
    if (path.isEmpty())
        return {};
    static const QStringList kinds{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("gif"), QStringLiteral("webp")};
    // The kind is judged by the suffix in lower case, so "Foto.JPG" passes.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!kinds.contains(suffix))
        throw AppError(QStringLiteral("Obrázok hlavičky %1 musí byť PNG, JPEG, GIF alebo WebP.").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Obrázok hlavičky %1 sa nepodarilo prečítať.").arg(path));
    // The picture gets a fixed name with its own suffix, so spaces or accents in the original
    // never reach a link: "Štadión 1.JPG" becomes hlavicka.jpg.
    QString inside = QStringLiteral("hlavicka.") + suffix;
    site.files.append({inside, file.readAll()});
    return inside;
}

} // namespace

// Returns the files in the order they were made: stylesheet, header image if there is one, the
// competitions' files, and the front page last.
QList<SiteFile> buildSite(LeagueStore store, const SiteOptions& options)
{
    Site site;
    site.options = options;
    site.title = siteTitle(options);
    const SiteLook look = siteLook(options.accentColour, options.backgroundColour);
    site.files.append({QStringLiteral("styl.css"), siteStylesheet(look)});
    site.headerImage = headerImageFile(site);

    const QList<CompetitionSummary> all = store.competitions();
    QList<QPair<int, QString>> names;
    for (const CompetitionSummary& c : all)
        names.append({c.id, c.name});
    // uniqueSlugs expects ascending keys. It is given all competitions, not just those chosen, so
    // that another choice in the options moves no address.
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const QHash<int, QString> slugs = uniqueSlugs(names, QStringLiteral("sutaz"));
    const QSet<int> active = activeSeason(store, all);

    // The active season first, each part in the Slovak order of names.
    QList<Competition> chosen;
    // Two passes over the same list put the active ones first while each part keeps the store's
    // order. With no ids in the options the second pass adds nothing; an id in the options that
    // the store does not have is silently passed over.
    for (const bool inSeason : {true, false})
        for (const CompetitionSummary& c : all)
            if (active.contains(c.id) == inSeason &&
                (options.competitions.isEmpty() ? inSeason : options.competitions.contains(c.id)))
                chosen.append({c, slugs.value(c.id), inSeason, {}, {}});
    // By reference, because addCompetition writes the lines and links that addIndex needs next.
    for (Competition& c : chosen)
        addCompetition(site, store, c);
    addIndex(site, chosen);
    return site.files;
}

// Throws AppError when the team is not among the competition's members; zero or a negative team
// means the whole competition.
QByteArray competitionCalendar(LeagueStore store, int competition, qint64 team, const SiteOptions& options)
{
    const Scope scope{competition};
    const QString name = store.competitionName(scope);
    const QList<MatchLine> lines = loadMatchLines(store, scope);
    if (team <= 0)
        return calendarFeed(name, matchEvents(lines, competition, name, siteTitle(options)));
    QString teamName;
    for (const MemberRecord& m : store.members(scope))
        if (m.team == team)
            teamName = m.name;
    // An empty name is the sign that the search found no member.
    if (teamName.isEmpty())
        throw AppError(QStringLiteral("Mužstvo nie je členom súťaže %1.").arg(name));
    return calendarFeed(teamFeedName(teamName, name),
                        matchEvents(teamLines(lines, team), competition, name, siteTitle(options)));
}

// The check reads the text alone and does not touch the disk.
bool isSitePath(const QString& path)
{
    if (path.isEmpty())
        return false;
    // split keeps empty parts, so a leading, trailing or doubled '/' shows up as an empty part and
    // is refused.
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        for (const QChar ch : part) {
            const char16_t u = ch.unicode();
            // Checked by code value, so accented letters, spaces, colons and backslashes fail.
            // Dots inside a name are fine: "a..b" passes, while ".." as a whole part was refused
            // above.
            const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                               u == '-' || u == '_' || u == '.';
            if (!plain)
                return false;
        }
    }
    return true;
}
