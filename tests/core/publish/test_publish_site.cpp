// The league's web site: paths that stay inside its folder, colours that keep their contrast,
// calendar lines folded without splitting a letter, the same bytes for the same records, names
// escaped, and calendar UIDs that stay with their match when results come in.
#include "core/publish/CalendarRenderer.h"
#include "core/publish/ChartPainter.h"
#include "core/publish/Site.h"
#include "core/publish/SiteRenderer.h"
#include "core/publish/StatsOutputs.h"
#include "core/store/Database.h"
#include "tests/common/PublishFixture.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Builds the whole site in memory from the current records. A new store is made at each call, so a
// test can change the database between two calls and compare the two results.
QList<SiteFile> site(const SiteOptions& options = {})
{
    return buildSite(LeagueStore(dm->Work1, ProgramFolder), options);
}

// Looks a file up by its exact path. A missing file marks the test as failed and gives empty
// bytes, so the caller goes on with an empty file.
QByteArray fileOf(const QList<SiteFile>& files, const QString& path)
{
    for (const SiteFile& f : files)
        if (f.path == path)
            return f.content;
    // QFAIL ends in a plain return, which would not compile in a function that gives back a value.
    // The lambda takes that return, so the lines after it still run.
    [&] { QFAIL(qPrintable(QStringLiteral("the site has no %1").arg(path))); }();
    return {};
}

// Keeps the order of the site, so comparing two such lists also compares the order of their files.
QStringList paths(const QList<SiteFile>& files)
{
    QStringList out;
    for (const SiteFile& f : files)
        out.append(f.path);
    return out;
}

// Every event of a feed: its UID and its unfolded lines.
QMap<QString, QStringList> events(const QByteArray& feed)
{
    QMap<QString, QStringList> out;
    QStringList current;
    // A long line is continued after a line break by a single space. Taking out these three octets
    // joins the pieces again, and it has to come before the split at line breaks. The copy is
    // needed because replace changes the array it is called on.
    const QString text = QString::fromUtf8(QByteArray(feed).replace("\r\n ", ""));
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        // Clearing here drops the calendar's own header lines and whatever stood between two
        // events, so an event's list starts at its BEGIN line.
        if (line == QLatin1String("BEGIN:VEVENT"))
            current.clear();
        current.append(line);
        // The END line has already been appended, so the stored list holds the event complete. The
        // UID may stand on any line of it, and its key is what follows the four characters of the
        // prefix.
        if (line == QLatin1String("END:VEVENT")) {
            for (const QString& l : current)
                if (l.startsWith(QLatin1String("UID:")))
                    out.insert(l.mid(4), current);
        }
    }
    return out;
}

// Made from the fixture's name instead of being spelled out, so the expected folder follows when
// that name changes.
QString slugOfSmallLeague()
{
    return siteSlug(SmallLeague::name(), QString());
}

} // namespace

// Slots ending in _data give the rows for the slot of the same name. The tests that need records
// fill the database first, build the site through site() and look at its files, with no step left
// over for another test.
class TestPublishSite : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and before each data row, so records put in by one never
    // reach the next.
    void init() { m_folder.reset(new TestFolder); }
    // Runs after a failed test too. The old folder has to be gone here, because reset in init
    // would make the new one before destroying the one it replaces.
    void cleanup() { m_folder.reset(); }

    // The fallback passed in the test is x, so a row that expects x is one where nothing of the
    // name is left to use.
    void slugs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("slug");
        QTest::newRow("Slovak letters")
            << QStringLiteral("Krajská liga mužov 2026/27") << QStringLiteral("krajska-liga-muzov-2026-27");
        QTest::newRow("capitals with carons")
            << QStringLiteral("ŠK Žitava Čierna") << QStringLiteral("sk-zitava-cierna");
        // Dots and slashes become separators, and those at the start are dropped, so no step to a
        // parent folder survives.
        QTest::newRow("a way up") << QStringLiteral("../../etc/passwd") << QStringLiteral("etc-passwd");
        QTest::newRow("markup alone") << QStringLiteral("<>&\"'") << QStringLiteral("x");
        QTest::newRow("empty") << QString() << QStringLiteral("x");
        QTest::newRow("no Latin letter") << QStringLiteral("日本 ∞") << QStringLiteral("x");
        // A slug is cut at 60 characters: the seven of "daleko-" leave room for 53 of the 80
        // letters a.
        QTest::newRow("long") << QStringLiteral("Ďaleko %1").arg(QString(80, QLatin1Char('a')))
                              << QStringLiteral("daleko-") + QString(53, QLatin1Char('a'));
    }
    void slugs()
    {
        QFETCH(QString, name);
        QFETCH(QString, slug);
        const QString made = siteSlug(name, QStringLiteral("x"));
        QCOMPARE(made, slug);
        // Ties the two functions together: what siteSlug makes, the fallback included, has to pass
        // the path check once an ending is added.
        QVERIFY(isSitePath(made + QStringLiteral(".html")));
    }

    // Paths are judged as written and not tidied first. That is why a dot part or an empty part is
    // refused, although a file system would resolve both to a place inside the folder.
    void sitePaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inside");
        QTest::newRow("page") << QStringLiteral("index.html") << true;
        QTest::newRow("team") << QStringLiteral("liga/muzstva/fk-a.ics") << true;
        QTest::newRow("up") << QStringLiteral("../index.html") << false;
        // Starts in a folder of the site, but its two steps up end above the root, so looking at
        // the start of a path is not enough.
        QTest::newRow("up inside") << QStringLiteral("liga/../../x") << false;
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false;
        QTest::newRow("empty part") << QStringLiteral("liga//x.html") << false;
        QTest::newRow("dot part") << QStringLiteral("liga/./x.html") << false;
        // The doubled backslashes stand for single ones. Windows takes them as separators, so this
        // path would climb there even though it holds no forward slash.
        QTest::newRow("backslash") << QStringLiteral("liga\\..\\x") << false;
        // Letters outside ASCII are refused, so names must go through siteSlug before they become
        // part of a path.
        QTest::newRow("letter with accent") << QStringLiteral("č.html") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void sitePaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, inside);
        QCOMPARE(isSitePath(path), inside);
    }

    // Whatever colours the options give, every text keeps 4.5 : 1 on what it stands on, and
    // nothing but a colour reaches the stylesheet.
    void contrast_data()
    {
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QString>("background");
        QTest::newRow("none") << QString() << QString();
        QTest::newRow("yellow on white") << QStringLiteral("#ffff00") << QStringLiteral("#ffffff");
        QTest::newRow("white on white") << QStringLiteral("#ffffff") << QStringLiteral("#ffffff");
        // Both colours are the same, so neither the link nor the header can pass unless siteLook
        // moves a colour away from what was asked.
        QTest::newRow("mid grey on itself") << QStringLiteral("#777777") << QStringLiteral("#777777");
        QTest::newRow("near black") << QStringLiteral("#000000") << QStringLiteral("#101010");
        QTest::newRow("green on grey") << QStringLiteral("#00ff00") << QStringLiteral("#808080");
        // Neither text is a colour. Each carries a piece of CSS that the test then looks for in
        // the stylesheet.
        QTest::newRow("a rule, not a colour")
            << QStringLiteral("red;}body{display:none") << QStringLiteral("#fff;background:url(x)");
    }
    void contrast()
    {
        QFETCH(QString, accent);
        QFETCH(QString, background);
        const SiteLook look = siteLook(accent, background);
        // Each entry is a text colour and the surface it is drawn on. A new combination in the
        // stylesheet needs an entry here to be covered.
        const struct
        {
            const char* what;
            QColor front;
            QColor back;
        } pairs[] = {{"text", look.text, look.background},
                     {"header", look.onAccent, look.accent},
                     {"link", look.link, look.background},
                     {"text on stripe", look.text, look.stripe},
                     {"link on stripe", look.link, look.stripe}};
        for (const auto& p : pairs)
            QVERIFY2(contrastRatio(p.front, p.back) >= 4.5,
                     qPrintable(QStringLiteral("%1: %2 on %3 is %4")
                                    .arg(QLatin1String(p.what), p.front.name(), p.back.name())
                                    .arg(contrastRatio(p.front, p.back))));
        const QByteArray css = siteStylesheet(look);
        // These two checks run for all rows, so the stylesheet's own rules cannot use display:none
        // or url( either.
        QVERIFY(!css.contains("display:none"));
        QVERIFY(!css.contains("url("));
        // The form marks do not depend on the options. Their colours are corrected against white,
        // so they are measured against white here.
        for (const char* mark : {"V", "R", "P"})
            QVERIFY(contrastRatio(withContrast(formColour(QLatin1String(mark)), Qt::white), Qt::white) >=
                    4.5);
    }

    void folding_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("short") << QStringLiteral("SUMMARY:FK A – FK B");
        // The prefix has 8 octets and 67 letters follow, which makes 75, the most a line may have
        // without its line break. The next row has one more and must be folded.
        QTest::newRow("exactly 75 octets") << QStringLiteral("SUMMARY:") + QString(67, QLatin1Char('a'));
        QTest::newRow("76 octets") << QStringLiteral("SUMMARY:") + QString(68, QLatin1Char('a'));
        QTest::newRow("long ASCII") << QStringLiteral("DESCRIPTION:") + QString(300, QLatin1Char('x'));
        QTest::newRow("two-octet letters") << QStringLiteral("SUMMARY:a") + QString(120, QChar(0x17E)); // ž
        // After the 8 octets of the prefix, 67 are left, enough for 22 dashes of three octets and
        // one octet over. The first part can therefore hold 74 octets at most, and a cut at
        // exactly 75 would split a dash.
        QTest::newRow("three-octet dashes") << QStringLiteral("SUMMARY:") + QString(90, QChar(0x2013));
        // Each sign takes four octets, and two units in a QString, so a cut between units would
        // break it as well. After the 10 octets at the start, 16 signs fit and the first part ends
        // at 74.
        QTest::newRow("four-octet signs")
            << QStringLiteral("SUMMARY:ab") + QString::fromUtf8("⚽🏒").repeated(40);
    }
    void folding()
    {
        QFETCH(QString, line);
        const QByteArray folded = foldedLine(line);
        QVERIFY(folded.endsWith("\r\n"));
        // The last line break is taken off first, otherwise the split would give an empty part at
        // the end.
        const QList<QByteArray> parts = folded.chopped(2).split('\n');
        for (int i = 0; i < parts.size(); ++i) {
            QByteArray part = parts.at(i);
            // Splitting at the line feed leaves the carriage return on each part but the last. It
            // belongs to the line break, so it is checked and removed before the octets are
            // counted.
            if (i + 1 < parts.size()) {
                QVERIFY(part.endsWith('\r'));
                part.chop(1);
            }
            // The leading space of a continued part counts towards the 75, so such a part has room
            // for 74 octets of text.
            QVERIFY2(part.size() <= 75, part.constData());
            if (i > 0)
                QVERIFY(part.startsWith(' '));
            // A part that splits a character does not read back as the same octets.
            QCOMPARE(QString::fromUtf8(part).toUtf8(), part);
        }
        // Unfolding must give back the exact line, so folding may neither drop nor add a
        // character.
        QCOMPARE(QString::fromUtf8(QByteArray(folded).replace("\r\n ", "").chopped(2)), line);
    }

    // Comma, semicolon and backslash get a backslash before them, a line break becomes a backslash
    // and the letter n, and another control character becomes a space.
    void calendarTexts()
    {
        QCOMPARE(calendarText(QStringLiteral("a,b;c\\d\ne\x01")), QStringLiteral("a\\,b\\;c\\\\d\\ne "));
    }

    // A match with a time of day is an event at that time; one without is a whole day.
    void eventTimes()
    {
        // No time is set on this match, which is what makes it a whole-day event. The second match
        // is a copy that differs in its key, time and score.
        MatchLine day;
        day.id = 7;
        day.date = QDate(2026, 8, 15);
        day.home = QStringLiteral("FK A");
        day.away = QStringLiteral("FK B");
        MatchLine timed = day;
        timed.id = 8;
        timed.time = QTime(17, 30);
        timed.score = QStringLiteral("2 : 1");
        const QByteArray feed =
            calendarFeed(QStringLiteral("Liga"),
                         matchEvents({day, timed}, 3, QStringLiteral("Liga"), QStringLiteral("Liga")));
        const QMap<QString, QStringList> e = events(feed);
        const QStringList allDay = e.value(matchUid(7, 3, QStringLiteral("Liga")));
        QVERIFY(allDay.contains(QStringLiteral("DTSTART;VALUE=DATE:20260815")));
        // The end date of a whole-day event is the first day after it, so a match on 15 August
        // ends on the 16th.
        QVERIFY(allDay.contains(QStringLiteral("DTEND;VALUE=DATE:20260816")));
        QVERIFY(allDay.contains(QStringLiteral("SUMMARY:FK A – FK B")));
        const QStringList atTime = e.value(matchUid(8, 3, QStringLiteral("Liga")));
        // There is no Z and no time zone, so a calendar shows 17:30 wherever it is opened.
        QVERIFY(atTime.contains(QStringLiteral("DTSTART:20260815T173000")));
        QVERIFY(atTime.contains(QStringLiteral("SUMMARY:FK A – FK B 2 : 1")));
        // A match with a score has sequence 1 and one without has 0, which lets a calendar program
        // see that the event it already holds has changed.
        QVERIFY(atTime.contains(QStringLiteral("SEQUENCE:1")));
        QVERIFY(atTime.contains(QStringLiteral("STATUS:CONFIRMED")));

        QList<CalendarEvent> cancelled =
            matchEvents({day}, 3, QStringLiteral("Liga"), QStringLiteral("Liga"));
        // The flag is set on the event itself, after matchEvents made it. The UID stays the same,
        // so a subscriber's calendar can find the event to cancel.
        cancelled[0].cancelled = true;
        QVERIFY(events(calendarFeed(QStringLiteral("Liga"), cancelled))
                    .value(matchUid(7, 3, QStringLiteral("Liga")))
                    .contains(QStringLiteral("STATUS:CANCELLED")));
    }

    // A chart of names with markup and control characters is still well-formed SVG.
    void chartSvgWellFormed()
    {
        ChartData chart;
        chart.title = QStringLiteral("Poradie\t<po> kolách");
        chart.labels = {QStringLiteral("1. kolo"), QStringLiteral("2. kolo")};
        // The first name needs escaping. The second holds a character that XML 1.0 does not allow
        // even when escaped, so it has to be replaced, and the expected text has a space in its
        // place.
        chart.lines = {{QStringLiteral("Kováči & <Synovia> \"B\""), {1, 2}, Qt::red},
                       {QString::fromUtf8("TJ\tRáztoka\x01"), {2, 1}, Qt::blue}};
        QXmlStreamReader xml(chartFile(chart, QStringLiteral("svg"), QSize(600, 400)));
        QStringList texts;
        // The reader also reports its end when it meets an error, so the loop stops on broken XML
        // and the error has to be asked for afterwards.
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::Characters && !xml.isWhitespace())
                texts.append(xml.text().toString());
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(texts.contains(QStringLiteral("Kováči & <Synovia> \"B\"")));
        QVERIFY(texts.contains(QStringLiteral("TJ Ráztoka ")));
        QCOMPARE(texts.first(), QStringLiteral("Poradie <po> kolách")); // the document's title
    }

    // The same records make the same bytes; every file lies inside the site, once.
    void sameRecordsSameSite()
    {
        const SmallLeague league;
        const QList<SiteFile> first = site();
        // The comparison covers the order of the files as well as their content.
        QCOMPARE(site(), first);
        const QStringList all = paths(first);
        // A set drops repeats, so equal sizes mean that no path occurs twice and no file would
        // overwrite another.
        QCOMPARE(QSet<QString>(all.cbegin(), all.cend()).size(), all.size());
        for (const QString& p : all)
            QVERIFY2(isSitePath(p), qPrintable(p));
        const QString dir = slugOfSmallLeague() + QLatin1Char('/');
        for (const char* page : {"index.html", "vysledky.html", "rozpis.html", "krizova-tabulka.html",
                                 "forma.html", "grafy.html", "kalendar.ics"})
            QVERIFY2(all.contains(dir + QLatin1String(page)), page);
        // Four teams, each with a page and a calendar of its own.
        QCOMPARE(all.filter(QRegularExpression(QStringLiteral("/muzstva/.*\\.html$"))).size(), 4);
        QCOMPARE(all.filter(QRegularExpression(QStringLiteral("/muzstva/.*\\.ics$"))).size(), 4);
        QVERIFY(all.contains(QStringLiteral("styl.css")));
        QVERIFY(all.contains(QStringLiteral("index.html")));
    }

    // A name is shown as typed and never adds markup or ends the structured data's element.
    void namesEscaped()
    {
        const SmallLeague league;
        const QList<SiteFile> files = site();
        for (const SiteFile& f : files) {
            if (!f.path.endsWith(QLatin1String(".html")))
                continue;
            QVERIFY2(!f.content.contains("<Synovia>"), qPrintable(f.path));
            // The tab is looked for in the whole page and not just in the names, so the page's own
            // markup may not be indented with tabs.
            QVERIFY2(!f.content.contains('\x01') && !f.content.contains('\t'), qPrintable(f.path));
            QVERIFY(f.content.contains(R"(<html lang="sk">)"));
        }
        const QByteArray schedule = fileOf(files, slugOfSmallLeague() + QStringLiteral("/rozpis.html"));
        QVERIFY(schedule.contains("Kováči &amp; &lt;Synovia&gt; &quot;B&quot;"));
        const qsizetype open = schedule.indexOf(R"(<script type="application/ld+json">)");
        QVERIFY(open >= 0);
        const qsizetype close = schedule.indexOf("</script>", open);
        // The opening tag is 35 characters long, so the data begins 35 after its start and runs up
        // to the first closing tag.
        const QByteArray json = schedule.mid(open + 35, close - open - 35);
        // A name holding a closing script tag would end the element early, so the sign must be
        // written as a JSON escape. Parsing then has to give the name back as it was typed.
        QVERIFY(!json.contains('<'));
        const QJsonDocument data = QJsonDocument::fromJson(json);
        const QJsonArray graph = data.object().value(QStringLiteral("@graph")).toArray();
        // One entry for each of the four matches. Data that does not parse gives an empty array
        // and fails here.
        QCOMPARE(graph.size(), 4);
        QCOMPARE(
            graph.at(0).toObject().value(QStringLiteral("awayTeam")).toObject().value(QStringLiteral("name")),
            QStringLiteral("Kováči & <Synovia> \"B\""));
        QCOMPARE(graph.at(0).toObject().value(QStringLiteral("startDate")).toString(),
                 QStringLiteral("2026-08-01"));
    }

    // A match keeps its UID when its result comes in and when another match goes, and the
    // event then carries the result.
    void uidsStayWithTheirMatch()
    {
        const SmallLeague league;
        SiteOptions options;
        // The title is part of the UID, so all three builds use the same options and matchUid gets
        // the same title.
        options.title = QStringLiteral("Oblastný zväz Žilina");
        const QString feedPath = slugOfSmallLeague() + QStringLiteral("/kalendar.ics");
        const QMap<QString, QStringList> before = events(fileOf(site(options), feedPath));
        QCOMPARE(before.size(), 4);
        Query q(dm->ADOConnection1);
        // Finds the match still without a result, which is the one that gets its score below.
        q.setSql(QStringLiteral("SELECT ID FROM VYSLEDKY WHERE ID_SUTAZ = ? AND HOME_GOAL IS NULL"));
        q.setParams({league.competition});
        q.open();
        const qint64 pending = q.asInteger(QStringLiteral("ID"));
        q.close();
        const QString uid = matchUid(pending, int(league.competition), options.title);
        QVERIFY(before.contains(uid));
        QVERIFY(before.value(uid).contains(QStringLiteral("SEQUENCE:0")));

        TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 4, AWAY_GOAL = 2 WHERE ID = ?"),
                         {pending});
        const QMap<QString, QStringList> played = events(fileOf(site(options), feedPath));
        // The keys of a map are sorted, so this compares the UIDs whatever order the feed lists
        // them in.
        QCOMPARE(played.keys(), before.keys());
        const QStringList event = played.value(uid);
        QVERIFY(event.filter(QRegularExpression(QStringLiteral("^SUMMARY:.* 4 : 2$"))).size() == 1);
        QVERIFY(event.contains(QStringLiteral("SEQUENCE:1")));
        // The result may change the summary and the sequence but not the start.
        QCOMPARE(event.filter(QStringLiteral("DTSTART")),
                 before.value(uid).filter(QStringLiteral("DTSTART")));

        // Removing the match with the lowest key shifts the others if they are numbered by
        // position, so a UID built from a match's place in the list would fail the checks below.
        TestFolder::exec(
            QStringLiteral(
                "DELETE FROM VYSLEDKY WHERE ID = (SELECT MIN(ID) FROM VYSLEDKY WHERE ID_SUTAZ = ?)"),
            {league.competition});
        const QMap<QString, QStringList> fewer = events(fileOf(site(options), feedPath));
        QCOMPARE(fewer.size(), 3);
        for (const QString& u : fewer.keys()) {
            QVERIFY(before.contains(u));
            // The complete events are compared, so no line of an event may depend on how many
            // matches stand beside it.
            QCOMPARE(fewer.value(u), played.value(u));
        }
    }

    // A result changes the files of its own competition and the index, no other competition's.
    void resultTouchesItsCompetitionOnly()
    {
        const SmallLeague league;
        // The cup uses the same teams as the league, so its result would show in the league's team
        // files if results were gathered by team alone.
        const qint64 other = TestFolder::insertCompetition(QStringLiteral("Pohár"), league.teams);
        // The date lies in the same season as the league, so a build with default options includes
        // the cup. The two null values leave the match unplayed.
        TestFolder::insertMatch(other, QStringLiteral("2026-08-05"), league.teams[0], league.teams[2],
                                QVariant(), QVariant());
        const QList<SiteFile> before = site();
        TestFolder::exec(
            QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 1, AWAY_GOAL = 0 WHERE ID_SUTAZ = ?"), {other});
        const QList<SiteFile> after = site();
        // The same paths in the same order are what allow the loop below to compare the files by
        // position.
        QCOMPARE(paths(after), paths(before));
        const QString own = siteSlug(SmallLeague::name(), QString()) + QLatin1Char('/');
        int changed = 0;
        for (int i = 0; i < before.size(); ++i) {
            const QString& path = before.at(i).path;
            if (before.at(i) == after.at(i))
                continue;
            ++changed;
            QVERIFY2(path == QLatin1String("index.html") || path.startsWith(QLatin1String("pohar/")),
                     qPrintable(path));
        }
        // Without this the test would also pass if the result reached no file at all.
        QVERIFY(changed > 1);
        for (const SiteFile& f : after)
            if (f.path.startsWith(own))
                QCOMPARE(f.content, fileOf(before, f.path));
    }

    // By default the competitions of the season now played; a past one when chosen, listed after.
    void activeSeasonFirst()
    {
        const SmallLeague league;
        const qint64 old =
            TestFolder::insertCompetition(QStringLiteral("Archív 2010"), league.teams.mid(0, 2));
        TestFolder::insertMatch(old, QStringLiteral("2010-05-01"), league.teams[0], league.teams[1], 1, 0);
        const QString oldSlug = siteSlug(QStringLiteral("Archív 2010"), QString());

        const QList<SiteFile> byDefault = site();
        QVERIFY(!paths(byDefault).contains(oldSlug + QStringLiteral("/index.html")));
        QVERIFY(paths(byDefault).contains(slugOfSmallLeague() + QStringLiteral("/index.html")));

        SiteOptions both;
        // The past competition is named first on purpose: the index must still list it after the
        // active one, so its order comes from the season and not from the options.
        both.competitions = {int(old), int(league.competition)};
        const QList<SiteFile> chosen = site(both);
        QVERIFY(paths(chosen).contains(oldSlug + QStringLiteral("/index.html")));
        const QByteArray index = fileOf(chosen, QStringLiteral("index.html"));
        const qsizetype active = index.indexOf(slugOfSmallLeague().toUtf8() + "/index.html");
        const qsizetype past = index.indexOf(oldSlug.toUtf8() + "/index.html");
        // A text that is not found gives -1, so this also proves that both links are there.
        QVERIFY(active >= 0 && past > active);
    }

    // Names that make the same slug each keep one of their own, by their key.
    void sameSlugs()
    {
        // Both names come down to liga-a. Each folder then gets its own key at the end, the first
        // one too, so neither address depends on which competition comes first.
        const qint64 a = TestFolder::insertCompetition(QStringLiteral("Liga A"), {});
        const qint64 b = TestFolder::insertCompetition(QStringLiteral("Liga – A"), {});
        SiteOptions both;
        both.competitions = {int(a), int(b)};
        const QStringList all = paths(site(both));
        QVERIFY(all.contains(QStringLiteral("liga-a-%1/index.html").arg(a)));
        QVERIFY(all.contains(QStringLiteral("liga-a-%1/index.html").arg(b)));
    }

    void headerImage()
    {
        const SmallLeague league;
        QTemporaryDir dir;
        const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
        {
            QFile f(dir.filePath(QStringLiteral("logo.PNG")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(png);
        }
        SiteOptions options;
        options.headerImage = dir.filePath(QStringLiteral("logo.PNG"));
        const QList<SiteFile> files = site(options);
        // The ending is written in capitals on disk and in small letters in the site, and the
        // bytes are copied unchanged.
        QCOMPARE(fileOf(files, QStringLiteral("hlavicka.png")), png);
        // A competition's page lies one folder below the root, where the image is, so its link
        // goes one step up.
        QVERIFY(fileOf(files, slugOfSmallLeague() + QStringLiteral("/index.html"))
                    .contains(R"(<img src="../hlavicka.png" alt="">)"));

        // No such file exists, yet the message is about the type, so the ending is checked before
        // the file is read.
        options.headerImage = dir.filePath(QStringLiteral("logo.svg"));
        QCOMPARE(thrownMessage([&] { site(options); }),
                 QStringLiteral("Obrázok hlavičky %1 musí byť PNG, JPEG, GIF alebo WebP.")
                     .arg(options.headerImage));
        // The ending is accepted here, so the build gets as far as reading and fails there.
        options.headerImage = dir.filePath(QStringLiteral("missing.png"));
        QCOMPARE(thrownMessage([&] { site(options); }),
                 QStringLiteral("Obrázok hlavičky %1 sa nepodarilo prečítať.").arg(options.headerImage));
    }

private:
    // Holds the folder from init to cleanup and is empty in between tests.
    std::unique_ptr<TestFolder> m_folder;
};

QTEST_MAIN(TestPublishSite)
#include "test_publish_site.moc"
