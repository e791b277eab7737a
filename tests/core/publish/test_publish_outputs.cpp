// What a competition publishes: the fragments against golden files, the rounds, the refusals,
// the standalone page, and the PDF as a reader of the printed page sees it.
#include "core/planning/Fixtures.h"
#include "core/publish/FragmentRenderer.h"
#include "core/publish/Outputs.h"
#include "core/publish/PageRenderer.h"
#include "core/publish/PrintDocument.h"
#include "core/publish/SaveFailure.h"
#include "core/table/HtmlFragment.h"
#include "core/util/Error.h"
#include "tests/common/PublishFixture.h"
#include "tests/common/TableFixture.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

namespace {

// Every PDF in these tests is made with this fixed day, so that the footer is the same on whatever
// day the tests run: "Vytlačené 17. 12. 2026".
const QDate kPrinted(2026, 12, 17);

// After a deliberate change of an output, LIGOVKA_WRITE_GOLDEN=1 writes the golden files anew;
// read the diff before committing them.

Publication load(qint64 competition, Output what, const QDate& date = QDate())
{
    // Reads the data and the scoring afresh at each call, so a publication loaded after a change
    // in the database shows that change. Scope takes an int, hence the narrowing of the
    // competition's ID. The date stays null where the caller needs no particular day.
    return loadPublication(LeagueStore(dm->Work1), Scope{int(competition)}, SmallLeague::name(), what, date,
                           readScoring(ProgramFolder));
}

// The message comes back in place of the contents, so a missing file makes the caller's comparison
// fail with the reason in its output, not with an empty array.
QByteArray golden(const QString& name)
{
    // LIGOVKA_GOLDEN must be defined by the build as a string literal, because it is joined to the
    // "/" by the compiler.
    QFile f(QStringLiteral(LIGOVKA_GOLDEN "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return "golden file " + name.toUtf8() + " is missing";
    // The file is opened without the Text flag, so the CR LF pairs arrive as they are stored and
    // can be compared byte by byte.
    return f.readAll();
}

// The tables of a document, and the gaps between one and the next.
QList<QTextTable*> tables(QTextDocument& doc)
{
    // Only the direct children of the root frame are looked at, so a table nested in a cell of
    // another would not be counted.
    QList<QTextTable*> out;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            out.append(t);
    return out;
}

// Each gap runs from the bottom of one table to the top of the next, so 30 tables give 29 gaps and
// a document with one table or none gives an empty list. Asking the layout for the rectangles lays
// the document out at its present width.
QList<qreal> gaps(QTextDocument& doc)
{
    QList<qreal> out;
    const QList<QTextTable*> ts = tables(doc);
    for (int i = 1; i < ts.size(); ++i)
        out.append(doc.documentLayout()->frameBoundingRect(ts.at(i)).top() -
                   doc.documentLayout()->frameBoundingRect(ts.at(i - 1)).bottom());
    return out;
}

// Reads column 0 of the row, which is where both the first column heading and a round's heading
// stand. If a cell held several paragraphs, selectedText would part them with U+2029, not with a
// line feed.
QString cellText(QTextTable* t, int row)
{
    const QTextTableCell c = t->cellAt(row, 0);
    QTextCursor from = c.firstCursorPosition();
    from.setPosition(c.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return from.selectedText();
}

} // namespace

// QFETCH and addColumn pass values through QVariant, so SaveFacts has to be a known metatype. The
// macro must stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(SaveFacts)

class TestPublishOutputs : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function and also before every data row, so no row sees
    // the teams and matches another one inserted.
    void init() { m_folder.reset(new TestFolder); }
    // Runs after a failed test too. Emptying the pointer here destroys the old folder before init
    // constructs the next; reset alone in init would have both alive for a moment.
    void cleanup() { m_folder.reset(); }

    void fragmentsMatchGoldenFiles_data()
    {
        // The output travels through the data table as an int, and the test casts it back to
        // Output.
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("file");
        QTest::newRow("table overall") << int(Output::TableOverall) << "table-overall.html";
        QTest::newRow("table away") << int(Output::TableAway) << "table-away.html";
        QTest::newRow("results") << int(Output::Results) << "results.html";
        QTest::newRow("schedule") << int(Output::Schedule) << "schedule.html";
        QTest::newRow("form table") << int(Output::FormTable) << "form-table.html";
        QTest::newRow("cross table") << int(Output::CrossTable) << "cross-table.html";
    }
    void fragmentsMatchGoldenFiles()
    {
        QFETCH(int, what);
        QFETCH(QString, file);
        const SmallLeague league;
        // Every row is loaded with the same day. It matters to the results, which list the two
        // matches of 1 August 2026.
        const Publication p = load(league.competition, Output(what), QDate(2026, 8, 1));
        const QByteArray bytes = crlfUtf8(htmlFragment(p));
        // In this mode the file is written first and then compared with the same bytes, so the
        // comparison below passes whatever the output is. Only the diff shows whether the new text
        // is right.
        if (qEnvironmentVariableIsSet("LIGOVKA_WRITE_GOLDEN")) {
            QFile out(QStringLiteral(LIGOVKA_GOLDEN "/") + file);
            // The file object lives only in this block. Its destructor flushes and closes it
            // before golden() opens the same path for reading.
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        QCOMPARE(bytes, golden(file));
        // One line per CR LF, none broken by a control character of a name.
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
        // The pattern lets tab, line feed and carriage return through and refuses the other
        // control characters. The league has a team stored as "TJ\tRáztoka\x01", so a name copied
        // unchanged into the output would be caught here.
        QVERIFY(!QRegularExpression(QStringLiteral("[\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f\\x7f]"))
                     .match(QString::fromUtf8(bytes))
                     .hasMatch());
    }

    // Sixteen teams playing each other twice need 2 × 15 = 30 rounds of 8 matches, and the counts
    // below rest on these numbers. The same publication is followed through the preview, the pages
    // and the finished PDF.
    void scheduleOnPaper()
    {
        QList<qint64> teams;
        for (int i = 1; i <= 16; ++i)
            teams.append(TestFolder::insertTeam(QStringLiteral("TJ Družstevník %1").arg(i)));
        const qint64 c = TestFolder::insertCompetition(QStringLiteral("I. trieda – muži 2027"), teams);
        Fixtures::Options o;
        o.start = QDate(2027, 3, 6);
        o.secondStart = Fixtures::defaultSecondStart(o.start, 7, 16);
        o.draw = false;
        // The fixtures have to be written before load, which reads the matches back from the
        // database and knows nothing of the plan in memory.
        Fixtures::writeFixtures(dm->Work2, c, Fixtures::planFixtures(teams, o));
        const Publication p = load(c, Output::Schedule);
        QCOMPARE(p.sections.size(), 30);

        // Preview: the headings, then "1. kolo"; the same gap after every round.
        const auto preview = publicationDocument(p);
        // There is one table per round. The column headings are row 0 of the first table, which
        // pushes the heading of the first round down to row 1; the later tables begin with their
        // round at row 0.
        QList<QTextTable*> ts = tables(*preview);
        QCOMPARE(ts.size(), 30);
        QCOMPARE(cellText(ts.first(), 0), QStringLiteral("DOMÁCI"));
        QVERIFY(cellText(ts.first(), 1).startsWith(QStringLiteral("1. kolo – ")));
        QVERIFY(cellText(ts.at(1), 0).startsWith(QStringLiteral("2. kolo – ")));
        // Positions in a layout are fractions of a pixel, so the gaps are held to within half a
        // unit of the first one instead of being compared exactly.
        for (qreal g : gaps(*preview))
            QVERIFY2(qAbs(g - gaps(*preview).first()) < 0.5, qPrintable(QString::number(g)));

        // Pages: each opens with the title and the headings, then whole rounds at equal gaps.
        QByteArray bytes;
        // The array, the buffer and the writer are declared in this order because they are
        // destroyed in the reverse one: the writer must not outlive the device it writes to.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // The page has to be set up before its layout is read, since the printable rectangle
        // follows from the paper and the margins.
        setUpA4(writer);
        const QRectF paper = writer.pageLayout().paintRectPixels(writer.logicalDpiX());
        // The pages may use nine tenths of the printable height. The check of each page's height
        // below is made against this limit, not against the paper.
        const QSizeF body(paper.width(), paper.height() * 0.9);
        const auto pages = publicationPages(p, &writer, body);
        QVERIFY(pages.size() >= 3);
        // Counts on across all pages and is never reset, so a round that is missing, repeated or
        // out of order at a page break shows up as a wrong number in its heading.
        int round = 0;
        for (const auto& page : pages) {
            QVERIFY2(page->toPlainText().startsWith(p.competition + QStringLiteral("\nRozpis súťaže")),
                     qPrintable(page->toPlainText().left(120)));
            QVERIFY(page->size().height() <= body.height());
            ts = tables(*page);
            QCOMPARE(cellText(ts.first(), 0), QStringLiteral("DOMÁCI"));
            for (int i = 0; i < ts.size(); ++i) {
                // The headings are repeated in the first table of every page, so there the round's
                // heading is row 1; in the other tables it is row 0.
                const int headingRow = i == 0 ? 1 : 0;
                QVERIFY(
                    cellText(ts.at(i), headingRow).startsWith(QStringLiteral("%1. kolo – ").arg(++round)));
                // One row for the round's heading and 8 for its matches, with the column headings
                // on top in the first table: 10 rows there and 9 in the others. A round cut by a
                // page break would have fewer.
                QCOMPARE(ts.at(i)->rows(), headingRow + 1 + 8);
            }
            // The measure is the first gap of the first page, so the spacing must agree between
            // the pages as well as within each.
            for (qreal g : gaps(*page))
                QVERIFY(qAbs(g - gaps(*pages.front()).first()) < 0.5);
        }
        QCOMPARE(round, 30);

        // The PDF: the same on every page.
        const QStringList pdf = pdfPages(publicationPdf(p, kPrinted));
        QVERIFY(pdf.size() >= 3);
        for (const QString& text : pdf) {
            QVERIFY(text.contains(p.competition));
            QVERIFY(text.contains(QStringLiteral("Rozpis súťaže")));
            const qsizetype headings = text.indexOf(QStringLiteral("DOMÁCI"));
            QVERIFY(headings >= 0);
            // This also demands a round on every page: without one indexOf gives -1, and a
            // position of 0 or more is not below that.
            QVERIFY(headings < text.indexOf(QStringLiteral(". kolo – ")));
        }
        QVERIFY(pdf.first().indexOf(QStringLiteral("DOMÁCI")) <
                pdf.first().indexOf(QStringLiteral("1. kolo – ")));
    }

    // Cutting the pages from one layout gives the very pages that laying out every candidate
    // page gives: the same breaks, the same texts, the same heights.
    void measuredPagingMatchesProbing_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("teams");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<double>("share"); // of the printable height, for more breaks
        QTest::addColumn<int>("paging");
        // The data table holds the expected paging as an int, and the test compares it with the
        // paging that publicationPages reports.
        const int measured = int(Paging::Measured);
        QTest::newRow("schedule, 40 teams") << int(Output::Schedule) << 40 << QString() << 0.9 << measured;
        QTest::newRow("schedule on short pages")
            << int(Output::Schedule) << 16 << QString() << 0.3 << measured;
        QTest::newRow("table split") << int(Output::TableOverall) << 60 << QString() << 0.35 << measured;
        // The long name goes to one team only, so one row is taller than the others and the breaks
        // cannot be worked out from a single row height.
        QTest::newRow("table home, a name wrapping")
            << int(Output::TableHome) << 40 << QStringLiteral("TJ Družstevník Dolné Vestenice Horné Orešany")
            << 0.4 << measured;
        QTest::newRow("results of a day split")
            << int(Output::Results) << 40 << QStringLiteral("ŠK Slovan Bratislava – futbal, a. s. B") << 0.15
            << measured;
        QTest::newRow("form table") << int(Output::FormTable) << 30 << QString() << 0.3 << measured;
        QTest::newRow("team card") << int(Output::TeamCard) << 30 << QString() << 0.25 << measured;
        // The narrow columns of a large cross table widen by the texts in them, so each
        // candidate page is laid out.
        QTest::newRow("cross table, columns wider than asked")
            << int(Output::CrossTable) << 30 << QString() << 0.3 << int(Paging::Probed);
    }
    void measuredPagingMatchesProbing()
    {
        QFETCH(int, what);
        QFETCH(int, teams);
        QFETCH(QString, firstName);
        QFETCH(double, share);
        QFETCH(int, paging);
        // The fixtures must exist before the update below can give them scores. These follow from
        // the match ID: ID 7 gets 3 : 1 and ID 12 gets 0 : 0, so the results are varied yet the
        // same for the same IDs.
        const qint64 c = insertDoubleRoundRobin(SmallLeague::name(), teams);
        // Half the season played, so that the tables and the form have something to show.
        dm->ADOConnection1.execute(
            QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = ID % 4, AWAY_GOAL = ID % 3 "
                           "WHERE ID_SUTAZ = ? AND DATUM < '2027-01-01'"),
            {c});
        // Finds the team with the lowest ID in the competition. It is the one renamed when the row
        // brings a name, and its ID is handed to loadPublication as well.
        Query q(dm->ADOConnection1);
        q.setSql(
            QStringLiteral("SELECT ID_MUZSTVO FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = ? ORDER BY ID_MUZSTVO"));
        q.setParams({c});
        q.open();
        const qint64 first = q.asInteger(QStringLiteral("ID_MUZSTVO"));
        // The query is finished before the same connection is used for the update of the team's
        // name.
        q.close();
        if (!firstName.isEmpty())
            dm->ADOConnection1.execute(QStringLiteral("UPDATE MUZSTVA SET NAZOV = ? WHERE ID_MUZSTVO = ?"),
                                       {firstName, first});
        // Loaded only after the scores and the name are in the database, because the publication
        // takes both from there.
        const Publication p =
            loadPublication(LeagueStore(dm->Work1), Scope{int(c)}, SmallLeague::name(), Output(what),
                            QDate(2026, 8, 8), readScoring(ProgramFolder), nullptr, first);

        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        setUpA4(writer);
        const QRectF paper = writer.pageLayout().paintRectPixels(writer.logicalDpiX());
        // A smaller share gives shorter pages and so more breaks to compare, without more teams in
        // the league.
        const QSizeF body(paper.width(), paper.height() * share);
        // Starts as Probed, so a row that expects Measured passes only if publicationPages itself
        // reports that it cut the pages from one layout.
        Paging how = Paging::Probed;
        const auto pages = publicationPages(p, &writer, body, &how);
        // The yardstick for the comparison, made from the same publication, writer and body size;
        // a different size would move the breaks.
        const auto probed = probedPublicationPages(p, &writer, body);
        QCOMPARE(int(how), paging);
        // Three pages mean at least two breaks; with a single page both ways would agree without
        // having cut anything.
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        // The counts must agree before the loop, which uses the index of one list to read from the
        // other.
        QCOMPARE(pages.size(), probed.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            QCOMPARE(pages.at(i)->toPlainText(), probed.at(i)->toPlainText());
            // QCOMPARE allows for rounding when it compares floating-point numbers, so the heights
            // need not agree to the last bit.
            QCOMPARE(pages.at(i)->size().height(), probed.at(i)->size().height());
        }
    }

    // A large output reaches the preview a few sections at a time: the document it ends with is
    // the one made whole, whatever the slices, the closing notes and chart included.
    void previewInSlices_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("first"); // sections in the first document
        QTest::addColumn<int>("slice"); // sections added at a time
        QTest::newRow("schedule, a round at a time") << int(Output::Schedule) << 1 << 1;
        // Eight teams give 14 rounds, so the sections arrive as 0 to 7 and 7 to 14, and the first
        // document holds no round at all.
        QTest::newRow("schedule, from nothing, seven at a time") << int(Output::Schedule) << 0 << 7;
        QTest::newRow("team card, its blocks one by one") << int(Output::TeamCard) << 1 << 1;
        QTest::newRow("table, closed by its notes") << int(Output::TableOverall) << 0 << 1;
        QTest::newRow("chart alone") << int(Output::PointsChart) << 0 << 1;
    }
    void previewInSlices()
    {
        QFETCH(int, what);
        QFETCH(int, first);
        QFETCH(int, slice);
        const qint64 c = insertDoubleRoundRobin(SmallLeague::name(), 8);
        // Half the season played, everyone level on points with someone.
        dm->ADOConnection1.execute(QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 1, AWAY_GOAL = 1 "
                                                  "WHERE ID_SUTAZ = ? AND DATUM < '2027-01-01'"),
                                   {c});
        Query q(dm->ADOConnection1);
        q.setSql(QStringLiteral("SELECT MIN(ID_MUZSTVO) AS ID FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = ?"));
        q.setParams({c});
        q.open();
        const qint64 team = q.asInteger(QStringLiteral("ID"));
        q.close();
        // Not const, because the row for the table puts its own notes in below. This has to happen
        // before either document is made, so that both close with the same lines.
        Publication p = loadPublication(LeagueStore(dm->Work1), Scope{int(c)}, SmallLeague::name(),
                                        Output(what), QDate(), readScoring(ProgramFolder), nullptr, team);
        // Notes close a table whose tie rule had to decide; any two lines do here.
        if (what == int(Output::TableOverall))
            p.notes = {QStringLiteral("Poradie mužstiev s rovnakým počtom bodov:"), QStringLiteral("& <b>")};
        const int sections = int(p.sections.size());
        if (what == int(Output::PointsChart))
            QVERIFY(p.chart.has_value());

        const auto whole = publicationDocument(p, nullptr, QSizeF(0, 0));
        // Only the first sections are laid down here; the others, and whatever closes the
        // document, are left to the appending calls.
        const auto sliced = publicationDocument(p, nullptr, QSizeF(0, 0), first);
        QCOMPARE(tables(*sliced).size(), std::min(first, sections));
        // The second condition makes the loop run at least once, even when the first document
        // already holds every section or there are none. A chart alone needs that one call to get
        // into the document.
        for (int from = first; from < sections || from == first; from += slice)
            appendPublicationSections(*sliced, p, from, from + slice);
        QCOMPARE(sliced->toHtml(), whole->toHtml());
        // The sizes and gaps are compared only after both documents have the same width, since the
        // wrapping of the text, and with it the height, depends on it.
        whole->setTextWidth(700);
        sliced->setTextWidth(700);
        QCOMPARE(sliced->size(), whole->size());
        QCOMPARE(gaps(*sliced), gaps(*whole));
    }

    void saveFailureTexts_data()
    {
        QTest::addColumn<SaveFacts>("facts");
        QTest::addColumn<QString>("expected");
        // Fills in a needed size of 1000 bytes for every row, so the free space alone decides
        // whether the disk counts as full.
        const auto facts = [](bool exists, bool writable, bool readOnly, qint64 free) {
            return SaveFacts{exists, writable, readOnly, free, 1000};
        };
        // The folder is also marked as not writable, yet the text must name the missing folder:
        // that reason comes before the lack of rights.
        QTest::newRow("folder missing") << facts(false, false, false, -1)
                                        << "Súbor /x/a.pdf sa nepodarilo uložiť: priečinok /x neexistuje.";
        QTest::newRow("no right")
            << facts(true, false, false, 5000)
            << "Súbor /x/a.pdf sa nepodarilo uložiť: do priečinka /x nemáte právo zapisovať.";
        QTest::newRow("read-only file") << facts(true, true, true, 5000)
                                        << "Súbor /x/a.pdf sa nepodarilo uložiť: súbor je len na čítanie.";
        // One byte short: 999 free against 1000 needed.
        QTest::newRow("disk full") << facts(true, true, false, 999)
                                   << "Súbor /x/a.pdf sa nepodarilo uložiť: na disku nie je dosť miesta.";
        // A free space of -1 means that it is not known. It must not be taken for less than 1000,
        // so the sentence ends without a reason.
        QTest::newRow("no reason known")
            << facts(true, true, false, -1) << "Súbor /x/a.pdf sa nepodarilo uložiť.";
    }
    void saveFailureTexts()
    {
        QFETCH(SaveFacts, facts);
        QFETCH(QString, expected);
        QCOMPARE(saveFailureText(QStringLiteral("/x/a.pdf"), facts), expected);
    }

    void saveFactsOfTheDisk()
    {
        QTemporaryDir dir;
        // Two levels of the path are missing, and the message is to name the folder that would
        // hold the file, "nie/je", not the first missing one above it.
        const QString missing = dir.filePath(QStringLiteral("nie/je/a.pdf"));
        QCOMPARE(saveFailureText(missing, saveFacts(missing, 10)),
                 QStringLiteral("Súbor %1 sa nepodarilo uložiť: priečinok %2 neexistuje.")
                     .arg(missing, dir.filePath(QStringLiteral("nie/je"))));
        const QString here = dir.filePath(QStringLiteral("a.pdf"));
        const qint64 free = QStorageInfo(dir.path()).bytesAvailable();
        QVERIFY(free > 0);
        // The file a.pdf is never created here, so this also checks that a file not yet there does
        // not count as read-only.
        const SaveFacts roomy = saveFacts(here, 10);
        QVERIFY(roomy.folderExists && roomy.folderWritable && !roomy.fileReadOnly);
        // Asks for 2^40 bytes more than were free a moment ago, so space released by other
        // programs in the meantime cannot make the file fit. The cast is needed because an int
        // cannot be shifted by 40 bits.
        QCOMPARE(saveFailureText(here, saveFacts(here, free + (qint64(1) << 40))),
                 QStringLiteral("Súbor %1 sa nepodarilo uložiť: na disku nie je dosť miesta.").arg(here));
    }

    void tableIsTheExportsFragment()
    {
        const SmallLeague league;
        for (TableView view : {kOverall, kHome, kAway}) {
            const Standings t = TableFixture::opened(league.competition, view);
            const Output what = view == kHome   ? Output::TableHome
                                : view == kAway ? Output::TableAway
                                                : Output::TableOverall;
            // The published table and the one built from the grid's texts must be the same string
            // for each view, so a change to one path alone fails here.
            QCOMPARE(htmlFragment(load(league.competition, what)), htmlFragment(t.gridTexts(view), true));
        }
    }

    void cellTextsAreEscaped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("html");
        QTest::newRow("markup") << "Kováči & <Synovia> \"B\""
                                << "Kováči &amp; &lt;Synovia&gt; &quot;B&quot;";
        // Each control character becomes one blank, so CR LF leaves two of them between the words.
        QTest::newRow("line breaks and tab") << "TJ\r\nRáztoka\tB"
                                             << "TJ  Ráztoka B";
        // The literal is split before the B because a hex escape takes every hex digit that
        // follows: "\x7fB" would be read as one number.
        QTest::newRow("other controls become blanks") << QString::fromUtf8("A\x01\x1b\x7f"
                                                                           "B")
                                                      << "A   B";
        QTest::newRow("plain") << "ŠK Čierna"
                               << "ŠK Čierna";
    }
    void cellTextsAreEscaped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, html);
        QCOMPARE(htmlCellText(typed), html);
    }

    void resultsOfADay()
    {
        const SmallLeague league;
        const QList<MatchLine> matches =
            loadMatchLines(LeagueStore(dm->Work1), Scope{int(league.competition)});
        // The day counts as the latest with a result although one of its two matches has not been
        // played.
        QCOMPARE(latestResultDate(matches), QDate(2026, 8, 8));
        const Publication p = resultsPublication(matches, QDate(2026, 8, 1), SmallLeague::name());
        QCOMPARE(p.title(), QStringLiteral("Okresná liga – Výsledky dňa 1. 8. 2026"));
        QCOMPARE(p.sections.size(), 1);
        // The extra parentheses keep the commas inside the braces from being read as further
        // arguments of the macro. The tab and the control character are still in the name here:
        // the publication carries the texts as stored, and they are replaced only when the HTML is
        // made.
        QCOMPARE(p.sections[0].rows, (QList<QStringList>{{"FK Lúčky", "Kováči & <Synovia> \"B\"", "2 : 1"},
                                                         {"ŠK Čierna", "TJ\tRáztoka\x01", "3 : 0 K"}}));
        // The second day: the unplayed match is listed without a score, in the list's order.
        const Publication second = resultsPublication(matches, QDate(2026, 8, 8), SmallLeague::name());
        // value() gives an empty text for a missing row too, so this line proves something only
        // together with the next, which needs a second row with a score.
        QCOMPARE(second.sections[0].rows.value(0).value(2), QString());
        QCOMPARE(second.sections[0].rows.value(1).value(2), QStringLiteral("1 : 1"));

        // The exception is the expected course: QFAIL is reached only if nothing was thrown, and
        // the message must name both the day and the competition.
        try {
            resultsPublication(matches, QDate(2026, 8, 2), SmallLeague::name());
            QFAIL("a date without a match was accepted");
        } catch (const AppError& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Dňa 2. 8. 2026 sa v súťaži Okresná liga nehrá žiadny zápas."));
        }
        QVERIFY(!latestResultDate({}).isValid());
    }

    // "Výstupy" reads only the day it offers and the day chosen: the same day and rows as from
    // the whole list, also for a date stored with a time of day.
    void oneDayReadAlone()
    {
        const SmallLeague league;
        const int id = int(league.competition);
        // Later than every match of the league, so a day found in the matches cannot be mistaken
        // for the fallback to today.
        const QDate today(2027, 1, 5);
        QCOMPARE(defaultPublishDate(LeagueStore(dm->Work1), Scope{int(id)}, today),
                 latestResultDate(loadMatchLines(LeagueStore(dm->Work1), Scope{int(id)})));
        // Only the file can hold a time of day in a day's column.
        if (!dm->ADOConnection1.isServer())
            TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET DATUM = DATUM || ' 18:30:00' WHERE ID = "
                                            "(SELECT MAX(ID) FROM VYSLEDKY WHERE ID_SUTAZ = ?)"),
                             {league.competition});
        // Read again after the update, so that both ways of reading meet the date with the time in
        // it.
        const QList<MatchLine> all = loadMatchLines(LeagueStore(dm->Work1), Scope{int(id)});
        // Two days with matches, one between them without any, and the null date. For the last two
        // as well, the reading of one day must agree with the filtered list.
        for (const QDate& day : {QDate(2026, 8, 1), QDate(2026, 8, 8), QDate(2026, 8, 2), QDate()}) {
            const QList<MatchLine> alone = loadMatchLinesOn(LeagueStore(dm->Work1), Scope{int(id)}, day);
            const QList<MatchLine> fromAll = matchesOn(all, day);
            QCOMPARE(alone.size(), fromAll.size());
            for (int i = 0; i < alone.size(); ++i)
                QCOMPARE(QStringList({alone[i].home, alone[i].away, alone[i].score}),
                         QStringList({fromAll[i].home, fromAll[i].away, fromAll[i].score}));
        }
        QCOMPARE(htmlFragment(load(league.competition, Output::Results, QDate(2026, 8, 8))),
                 htmlFragment(resultsPublication(all, QDate(2026, 8, 8), SmallLeague::name())));

        // Nothing played yet: the first match's day; no match at all: today.
        TestFolder::exec(QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = NULL WHERE ID_SUTAZ = ?"),
                         {league.competition});
        // Clearing the home goals alone is enough for the matches to count as not played, so the
        // offered day falls back from 8 August to the first one in the list.
        QCOMPARE(defaultPublishDate(LeagueStore(dm->Work1), Scope{int(id)}, today),
                 loadMatchLines(LeagueStore(dm->Work1), Scope{int(id)}).first().date);
        TestFolder::exec(QStringLiteral("DELETE FROM VYSLEDKY WHERE ID_SUTAZ = ?"), {league.competition});
        QCOMPARE(defaultPublishDate(LeagueStore(dm->Work1), Scope{int(id)}, today), today);
    }

    void roundsOnlyForAFixtureList()
    {
        const SmallLeague league;
        QList<MatchLine> matches = loadMatchLines(LeagueStore(dm->Work1), Scope{int(league.competition)});
        // Four teams meet in two matches on each date, nobody twice on a day, so every date can be
        // numbered as a round.
        QVERIFY(datesAreRounds(matches));
        QCOMPARE(schedulePublication(matches, SmallLeague::name()).sections.value(1).heading,
                 QStringLiteral("2. kolo – 8. 8. 2026"));
        // A team twice on one date: the dates are only dates.
        TestFolder::insertMatch(league.competition, QStringLiteral("2026-08-08"), league.teams[0],
                                league.teams[2], 0, 0);
        // The list is a copy of what was in the database when it was read, so the added match
        // appears only after reading again.
        matches = loadMatchLines(LeagueStore(dm->Work1), Scope{int(league.competition)});
        QVERIFY(!datesAreRounds(matches));
        const Publication p = schedulePublication(matches, SmallLeague::name());
        // One team playing twice on 8 August takes the round number from every date, also from 1
        // August, where nothing changed.
        QCOMPARE(p.sections.value(0).heading, QStringLiteral("1. 8. 2026"));
        QCOMPARE(p.sections.value(1).heading, QStringLiteral("8. 8. 2026"));
        // The two matches of the day and the one just inserted.
        QCOMPARE(p.sections.value(1).rows.size(), 3);
        QVERIFY(htmlFragment(p).contains(QStringLiteral(
            R"(<td colspan="3" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">8. 8. 2026</font></b></td>)")));
    }

    void standalonePage()
    {
        const SmallLeague league;
        const Publication p = load(league.competition, Output::Results, QDate(2026, 8, 1));
        // The leading colons are needed because inside this class the plain name means the test
        // function itself. The "<&>" added to the title brings markup characters into the page's
        // head, and the golden file fixes how they come out.
        const QByteArray page =
            crlfUtf8(::standalonePage(p.title() + QStringLiteral(" <&>"), htmlFragment(p)));
        if (qEnvironmentVariableIsSet("LIGOVKA_WRITE_GOLDEN")) {
            QFile out(QStringLiteral(LIGOVKA_GOLDEN "/results-page.html"));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(page);
        }
        QCOMPARE(page, golden(QStringLiteral("results-page.html")));
        QVERIFY(page.startsWith("<!DOCTYPE html>\r\n"));
        // The fragment must stand in the page byte for byte, the same as when it is published
        // alone.
        QVERIFY(page.contains(crlfUtf8(htmlFragment(p))));
        QVERIFY(page.endsWith("</html>\r\n"));
    }

    void previewDocumentShowsNamesAsText()
    {
        const SmallLeague league;
        // Were the names read as HTML, "<Synovia>" would be taken for a tag and vanish from the
        // plain text checked below.
        const auto doc = publicationDocument(load(league.competition, Output::Results, QDate(2026, 8, 1)));
        const QString text = doc->toPlainText();
        QVERIFY(text.contains(QStringLiteral("Okresná liga")));
        QVERIFY(text.contains(QStringLiteral("Výsledky dňa 1. 8. 2026")));
        QVERIFY(text.contains(QStringLiteral("Kováči & <Synovia> \"B\"")));
        QVERIFY(text.contains(QStringLiteral("3 : 0 K")));
    }

    void pdfListsTheTableInOrder()
    {
        const SmallLeague league;
        const Publication p = load(league.competition, Output::TableOverall);
        const QStringList pages = pdfPages(publicationPdf(p, kPrinted));
        QCOMPARE(pages.size(), 1);
        const QString& text = pages.first();
        QVERIFY2(text.contains(QStringLiteral("Okresná liga")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Tabuľka – celkom")));
        for (const char* head : {"MUŽSTVO", "ZÁPASY", "VÝHRY", "REMÍZY", "PREHRY", "SKÓRE", "BODY", "+/-"})
            QVERIFY2(text.contains(QString::fromUtf8(head)), head);
        // Starting at -1 lets one comparison do two checks: a missing name is found at -1, which
        // is not greater, and a name above its predecessor has a smaller position.
        qsizetype at = -1;
        for (const char* name : {"ŠK Čierna", "FK Lúčky", "Kováči & <Synovia> \"B\"", "TJ Ráztoka"}) {
            const qsizetype found = text.indexOf(QString::fromUtf8(name));
            QVERIFY2(found > at, name);
            at = found;
        }
        QVERIFY(text.contains(QStringLiteral("Vytlačené 17. 12. 2026")));
        QVERIFY(text.contains(QStringLiteral("Strana 1 z 1")));
    }

    void twentyFourTeamsOnOnePage()
    {
        QList<qint64> teams;
        for (int i = 1; i <= 24; ++i)
            teams.append(TestFolder::insertTeam(QStringLiteral("TJ Družstevník Dolné Vestenice %1").arg(i)));
        const qint64 c = TestFolder::insertCompetition(SmallLeague::name(), teams);
        // Only one match is played, so the other 22 teams come into the table without a result.
        // The score has two digits on both sides.
        TestFolder::insertMatch(c, QStringLiteral("2026-08-01"), teams[23], teams[0], 12, 10);
        const QStringList pages = pdfPages(publicationPdf(load(c, Output::TableOverall), kPrinted));
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.first().contains(QStringLiteral("Dolné Vestenice 24")));
        QVERIFY(pages.first().contains(QStringLiteral("Strana 1 z 1")));
    }

    // Made on a thread of its own while the window waits for its dialog: the same pages, and
    // known for the publication and day it was made of.
    void pdfMadeAheadIsThePdf()
    {
        const qint64 c = insertDoubleRoundRobin(SmallLeague::name(), 20);
        const Publication p = load(c, Output::Schedule);
        // The making starts here, so p must be complete by now; what is changed afterwards is
        // changed in a copy.
        PdfInMaking early(p, kPrinted);
        QVERIFY(early.isOf(p, kPrinted));
        QVERIFY(!early.isOf(p, kPrinted.addDays(1)));
        Publication changed = p;
        // A single cell in the last row of the last round differs, so isOf has to compare the
        // contents to the end, not just the title or the number of sections.
        changed.sections.last().rows.last()[0] = QStringLiteral("TJ Nové Meno");
        QVERIFY(!early.isOf(changed, kPrinted));
        const QStringList ahead = pdfPages(early.take());
        QVERIFY2(ahead.size() > 3, qPrintable(QString::number(ahead.size())));
        // The texts of the pages are compared, not the bytes, because a PDF records when it was
        // created and two equal documents may differ in that.
        QCOMPARE(ahead, pdfPages(publicationPdf(p, kPrinted)));
    }

    void longFixtureListBreaksBetweenDates()
    {
        // Forty teams give 2 × 39 = 78 rounds of 20 matches, one round a week.
        const qint64 c = insertDoubleRoundRobin(SmallLeague::name(), 40);
        const Publication p = load(c, Output::Schedule);
        QCOMPARE(p.sections.size(), 78);
        // Round 78 comes 77 weeks, or 539 days, after the first one: 1 August 2026 leads to 22
        // January 2028.
        QCOMPARE(p.sections.last().heading,
                 QStringLiteral("78. kolo – %1").arg(publishDate(QDate(2026, 8, 1).addDays(77 * 7))));
        const QStringList pages = pdfPages(publicationPdf(p, kPrinted));
        QVERIFY2(pages.size() > 10, qPrintable(QString::number(pages.size())));
        int rounds = 0;
        static const QRegularExpression round(QStringLiteral("\\d+\\. kolo"));
        // Two digits are required, which fits the names of the forty teams; each match line then
        // brings exactly two hits.
        static const QRegularExpression team(QStringLiteral("Mužstvo \\d\\d"));
        for (int i = 0; i < pages.size(); ++i) {
            const QString& text = pages.at(i);
            int onPage = 0;
            for (auto it = round.globalMatch(text); it.hasNext(); it.next())
                ++onPage;
            // Every round on a page brings all its 20 matches along: no date is split.
            QVERIFY2(onPage > 0, qPrintable(QStringLiteral("page %1 has no round").arg(i + 1)));
            // Each match names two teams, so a page with 2 rounds must hold 2 × 20 × 2 = 80 names.
            // A round continued on the next page would leave too few here and too many there.
            QCOMPARE(int(text.count(team)), onPage * 20 * 2);
            QVERIFY(text.contains(footerPageText(i + 1, int(pages.size()))));
            QVERIFY(text.contains(footerDateText(kPrinted)));
            rounds += onPage;
        }
        // Together with the count on each page this shows that no round was dropped or printed
        // twice at a break.
        QCOMPARE(rounds, 78);
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

// Besides running the tests this creates the application object, which the fonts and text layouts
// used above need. The moc file is included after it because the class with Q_OBJECT is defined in
// a source file, not in a header.
QTEST_MAIN(TestPublishOutputs)
#include "test_publish_outputs.moc"
