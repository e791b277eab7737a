// The bracket's outputs from plain data: the HTML fragment and page read by a strict HTML5
// parser, the PDF's pages, sizes and texts read back by poppler, the SVG's texts, the picture.
#include "core/publish/BracketFiles.h"
#include "core/publish/BracketPainter.h"
#include "core/publish/BracketRenderer.h"
#include "core/util/Error.h"
#include "tests/common/BracketFixture.h"
#include "tests/common/PublishFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <QtTest>

using namespace BracketFixture;

namespace {

// The text of an HTML document as a strict HTML5 parser reads it (html5lib, Debian's
// python3-html5lib), the texts of its elements separated by blanks. Fails the test on any parse
// error, and when the parser is missing.
QString parsedHtmlText(const QString& html, bool page)
{
    QProcess py;
    // Debian's own interpreter, which has python3-html5lib, whatever else stands first on PATH.
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral(
                  "import sys, html5lib\n"
                  "text = sys.stdin.buffer.read().decode('utf-8')\n"
                  "parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)\n"
                  "tree = parser.parse(text) if sys.argv[1] == 'page' else parser.parseFragment(text)\n"
                  "sys.stdout.buffer.write(' '.join(' '.join(tree.itertext()).split()).encode('utf-8'))\n"),
              page ? QStringLiteral("page") : QStringLiteral("fragment")});
    [&] { QVERIFY2(py.waitForStarted(60000), "/usr/bin/python3 does not start"); }();
    py.write(html.toUtf8());
    py.closeWriteChannel();
    const bool finished = py.waitForFinished(60000);
    [&] { QVERIFY2(finished && py.exitCode() == 0, py.readAllStandardError().constData()); }();
    return QString::fromUtf8(py.readAllStandardOutput());
}

// Every text element of an SVG, in order.
QStringList svgTexts(const QByteArray& svg)
{
    QStringList texts;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            texts.append(xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified());
    [&] { QVERIFY2(!xml.hasError(), qPrintable(xml.errorString())); }();
    return texts;
}

// What a tool of Debian's poppler-utils prints for the PDF, whose file takes the place of the
// argument "PDF". Fails the test when the tool is missing or fails.
QString popplerOutput(const QString& name, QStringList arguments, const QByteArray& pdf)
{
    QTemporaryFile file;
    [&] { QVERIFY(file.open()); }();
    file.write(pdf);
    file.close();
    const QString tool = QStandardPaths::findExecutable(name);
    [&] {
        QVERIFY2(!tool.isEmpty(), qPrintable(name + QStringLiteral(" (Debian poppler-utils) is missing")));
    }();
    QProcess p;
    arguments.replace(arguments.indexOf(QStringLiteral("PDF")), file.fileName());
    p.start(tool, arguments);
    const bool finished = p.waitForFinished(60000);
    [&] { QVERIFY2(finished && p.exitCode() == 0, p.readAllStandardError().constData()); }();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdfinfo's size of every page, in points, as "842 x 595".
QStringList pdfPageSizes(const QByteArray& pdf)
{
    const QString info = popplerOutput(QStringLiteral("pdfinfo"),
                                       {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                        QStringLiteral("999"), QStringLiteral("PDF")},
                                       pdf);
    QStringList sizes;
    static const QRegularExpression line(QStringLiteral(R"(^Page\s+\d+ size:\s+([\d.]+ x [\d.]+) pts)"),
                                         QRegularExpression::MultilineOption);
    for (auto m = line.globalMatch(info); m.hasNext();)
        sizes.append(m.next().captured(1));
    return sizes;
}

// A word of the PDF as poppler places it: its text, its height in points, its page from 1.
struct Word
{
    QString text;
    double height;
    int page;
};

QList<Word> pdfWords(const QByteArray& pdf)
{
    const QString boxes = popplerOutput(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                         QStringLiteral("UTF-8"), QStringLiteral("PDF"), QStringLiteral("-")},
                                        pdf);
    QList<Word> words;
    int page = 0;
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (const QString& l : boxes.split(QLatin1Char('\n'))) {
        if (l.contains(QLatin1String("<page ")))
            ++page;
        if (const auto m = word.match(l); m.hasMatch())
            words.append({m.captured(5), m.captured(4).toDouble() - m.captured(2).toDouble(), page});
    }
    return words;
}

const QString kLongName = QStringLiteral("Telovýchovná jednota Slovan Nové Mesto nad Váhom – Beckov");
const QString kLongRound = QStringLiteral("Kvalifikácia o postup do hlavnej súťaže");

Bracket withMarkupName()
{
    Bracket b = cup(4, false);
    b.rounds[0].ties[1].second = QStringLiteral("<b>A & B</b>");
    return b;
}

Bracket longName()
{
    Bracket b = cup(8, false);
    b.rounds[0].ties[0].first = QStringLiteral("Telovýchovná jednota Slovan Nové Mesto nad Váhom – Beckov");
    b.rounds[0].name = kLongRound;
    b.rounds[0].ties[1].results = {
        QStringLiteral("1 : 1 pp, 5 : 4 pk (zápas dohraný na neutrálnom ihrisku)")};
    return b;
}

} // namespace

class TestPublishBracket : public QObject
{
    Q_OBJECT
private slots:
    // What each kind of bracket must show, on every output: the HTML (as a parser reads it), the
    // SVG's texts, the PDF's text and the scene the screen paints.
    void showsOnEveryOutput_data()
    {
        QTest::addColumn<Bracket>("bracket");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("cup of 32 with third place") << cup(32, true)
                                                    << QStringList{team(1),
                                                                   team(32),
                                                                   QStringLiteral("Šestnásťfinále"),
                                                                   QStringLiteral("Finále"),
                                                                   QStringLiteral("O 3. miesto"),
                                                                   QStringLiteral("Z31")}
                                                    << QStringList{};
        // The byes drawn as such, the open final showing where its second side comes from.
        QTest::newRow("six with byes") << sixWithByes()
                                       << QStringList{QStringLiteral("voľný postup"), team(6),
                                                      QStringLiteral("0 : 1"), QStringLiteral("Víťaz SF2")}
                                       << QStringList{};
        QTest::newRow("best of five") << bestOfFive()
                                      << QStringList{QStringLiteral("3 : 2 sn"), QStringLiteral("1 : 2 pp"),
                                                     QStringLiteral("Víťaz SF1"), QStringLiteral("Víťaz SF2")}
                                      << QStringList{QStringLiteral("spolu")};
        QTest::newRow("two legs") << twoLegs()
                                  << QStringList{QStringLiteral("1 : 0 pp, 4 : 3 pk"),
                                                 QStringLiteral("Víťaz QF3"), QStringLiteral("QF4")}
                                  << QStringList{};
        QTest::newRow("groups") << groupStage()
                                << QStringList{QStringLiteral("Skupina A"),
                                               QStringLiteral("Skupina D"),
                                               QStringLiteral("Skóre"),
                                               team(16),
                                               QStringLiteral("1A-2B"),
                                               QStringLiteral("Porazený SF2"),
                                               QStringLiteral("Zvýraznené mužstvá postupujú ďalej.")}
                                << QStringList{};
        Bracket odd = twoLegs();
        odd.rounds[0].ties[2].aggregate = QStringLiteral("prerušené");
        QTest::newRow("markup in a name")
            << withMarkupName() << QStringList{QStringLiteral("<b>A & B</b>")} << QStringList{};
        Bracket control = cup(4, false);
        control.rounds[0].ties[0].first = QStringLiteral("Sokol\x01"
                                                         "Brezno\nZvolen");
        control.title = QStringLiteral("Pohár\x02");
        QTest::newRow("control characters in a name")
            << control << QStringList{QStringLiteral("Sokol Brezno Zvolen")} << QStringList{};
        QTest::newRow("empty") << Bracket{QStringLiteral("Nový pohár"), {}, {}, {}}
                               << QStringList{QStringLiteral("Pavúk zatiaľ nemá žiadne dvojice.")}
                               << QStringList{};
        Bracket placementOnly{QStringLiteral("Turnaj o umiestnenie"), {}, {}, cup(4, true).placement};
        QTest::newRow("placement alone")
            << placementOnly << QStringList{QStringLiteral("O 3. miesto"), team(2)} << QStringList{};
        Bracket noTies = cup(4, false);
        noTies.rounds.append({QStringLiteral("Finále skupiny"), {}});
        QTest::newRow("a round without ties")
            << noTies << QStringList{QStringLiteral("Finále skupiny"), team(3)} << QStringList{};
        QTest::newRow("aggregate not of two sides")
            << odd << QStringList{QStringLiteral("spolu prerušené")} << QStringList{};
    }
    void showsOnEveryOutput()
    {
        QFETCH(Bracket, bracket);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        const QString html = parsedHtmlText(bracketFragment(bracket), false);
        const QString svg = svgTexts(bracketSvg(bracket)).join(QLatin1Char(' '));
        const QString pdf =
            pdfPages(bracketPdf(bracket, QDate(2027, 1, 5))).join(QLatin1Char(' ')).simplified();
        QString scene;
        for (const BracketText& t : bracketScene(bracket).texts)
            scene += t.text + QLatin1Char(' ');
        for (const QString& e : expected) {
            QVERIFY2(html.contains(e), qPrintable(e + QStringLiteral(" not in the HTML")));
            QVERIFY2(svg.contains(e), qPrintable(e + QStringLiteral(" not in the SVG")));
            QVERIFY2(pdf.contains(e), qPrintable(e + QStringLiteral(" not in the PDF")));
            QVERIFY2(scene.contains(e), qPrintable(e + QStringLiteral(" not on the screen")));
        }
        for (const QString& a : absent)
            QVERIFY2(!html.contains(a) && !pdf.contains(a), qPrintable(a + QStringLiteral(" shown")));
    }

    // The winner is marked, and a tie's aggregate or a series' wins stand beside its two sides.
    void winnersAndAggregates()
    {
        const QString html = bracketFragment(twoLegs());
        QVERIFY(
            html.contains(QStringLiteral(R"(<td bgcolor="#DFF0D8"><b>)") + team(1).toHtmlEscaped() +
                          QStringLiteral("</b></td>") +
                          QStringLiteral(R"(<td bgcolor="#DFF0D8" align="right" width="24"><b>3</b></td>)")));
        QVERIFY(html.contains(QStringLiteral(R"(<tr><td>)") + team(2) +
                              QStringLiteral(R"(</td><td align="right" width="24">2</td></tr>)")));
        // The penalties winner is the second side.
        QVERIFY(html.contains(QStringLiteral("<b>") + team(4) + QStringLiteral("</b>")));
        QVERIFY(!html.contains(QStringLiteral("<b>") + team(3) + QStringLiteral("</b>")));

        const BracketScene scene = bracketScene(bestOfFive());
        QStringList bold;
        QStringList scores;
        for (const BracketText& t : scene.texts) {
            if (t.bold && t.font == BracketFont::Name && t.elide)
                bold.append(t.text);
            if (t.align & Qt::AlignRight)
                scores.append(t.text);
        }
        QCOMPARE(bold, (QStringList{team(1), team(4), team(7), team(3)}));
        QCOMPARE(scores.mid(0, 8), (QStringList{QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("3"),
                                                QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3"),
                                                QStringLiteral("3"), QStringLiteral("1")}));
    }

    // Rounds as columns: a tie stands on the rows of the two it follows from; its cell comes in
    // the row where its first feeder's begins.
    void fragmentLayout_data()
    {
        QTest::addColumn<Bracket>("bracket");
        QTest::addColumn<QList<int>>("rowspans"); // of the ties' cells, as the rows give them
        QTest::addColumn<int>("fillers");         // empty cells beside a tie nothing feeds
        QTest::newRow("eight") << cup(8, false) << QList<int>{1, 2, 4, 1, 1, 2, 1} << 0;
        QTest::newRow("six with byes") << sixWithByes() << QList<int>{1, 2, 4, 1, 1, 2, 1} << 0;
        Bracket uneven = cup(4, false);
        uneven.rounds[1].ties.append(uneven.rounds[1].ties.first());
        QTest::newRow("a tie nothing feeds") << uneven << QList<int>{1, 2, 1, 1} << 1;
    }
    void fragmentLayout()
    {
        QFETCH(Bracket, bracket);
        QFETCH(QList<int>, rowspans);
        QFETCH(int, fillers);
        const QString html = bracketFragment(bracket);
        parsedHtmlText(html, false);
        static const QRegularExpression cell(
            QStringLiteral(R"re(<td(?: rowspan="(\d+)")? valign="middle" width="200">)re"));
        QList<int> spans;
        for (auto m = cell.globalMatch(html); m.hasNext();) {
            const auto hit = m.next();
            spans.append(hit.captured(1).isEmpty() ? 1 : hit.captured(1).toInt());
        }
        QCOMPARE(spans, rowspans);
        QCOMPARE(html.count(QStringLiteral("<td></td>")), fillers);
    }

    // Parsed strictly, fragment and page alike; a name with markup characters shows as typed.
    void htmlIsValid_data()
    {
        QTest::addColumn<Bracket>("bracket");
        QTest::newRow("cup of 32") << cup(32, true);
        QTest::newRow("groups") << groupStage();
        QTest::newRow("markup in a name") << withMarkupName();
        QTest::newRow("empty") << Bracket{QStringLiteral("Nový pohár"), {}, {}, {}};
    }
    void htmlIsValid()
    {
        QFETCH(Bracket, bracket);
        const QString fragment = parsedHtmlText(bracketFragment(bracket), false);
        const QString page = parsedHtmlText(bracketPage(bracket), true);
        QVERIFY(page.startsWith(bracket.title));
        QVERIFY(page.endsWith(fragment));
        if (bracket.rounds.isEmpty() && bracket.groups.isEmpty())
            QCOMPARE(fragment, QStringLiteral("Pavúk zatiaľ nemá žiadne dvojice."));
        if (bracket == withMarkupName()) {
            QVERIFY(fragment.contains(QStringLiteral("<b>A & B</b>")));
            QVERIFY(!bracketFragment(bracket).contains(QStringLiteral("<b>A")));
        }
    }

    // A4 landscape: 32 teams and the third place on one page, 64 on two with the final on the
    // second; the groups before the bracket; every name whole and at a readable size.
    void pdfPaging_data()
    {
        QTest::addColumn<Bracket>("bracket");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("finalOnPage");
        QTest::newRow("8") << cup(8, true) << 1 << 1;
        QTest::newRow("32 with third place") << cup(32, true) << 1 << 1;
        QTest::newRow("64 with third place") << cup(64, true) << 2 << 2;
        QTest::newRow("128") << cup(128, false) << 4 << 4;
        QTest::newRow("groups and their knockout") << groupStage() << 1 << 1;
        Bracket many = groupStage();
        for (int g = 4; g < 40; ++g) {
            many.groups.append(many.groups.at(g % 4));
            many.groups.last().name = QStringLiteral("Skupina %1").arg(g + 1);
        }
        QTest::newRow("groups on a page of their own") << many << 2 << 2;
    }
    void pdfPaging()
    {
        QFETCH(Bracket, bracket);
        QFETCH(int, pages);
        QFETCH(int, finalOnPage);
        const QByteArray pdf = bracketPdf(bracket, QDate(2027, 1, 5));
        QCOMPARE(pdfPageSizes(pdf), QStringList(pages, QStringLiteral("842 x 595")));
        const QStringList text = pdfPages(pdf);
        QCOMPARE(text.size(), pages);
        for (int p = 0; p < pages; ++p) {
            QVERIFY(text.at(p).contains(QStringLiteral("Strana %1 z %2").arg(p + 1).arg(pages)));
            QVERIFY(text.at(p).contains(QStringLiteral("5. 1. 2027")) ||
                    text.at(p).contains(QStringLiteral("5.1.2027")));
        }
        QVERIFY(text.at(finalOnPage - 1).contains(QStringLiteral("Finále")));
        // Each team of the first round whole on one page, in letters of at least 6.3 points: poppler's
        // box of a word is about 1.2 times as tall as its letters' size.
        const QList<Word> words = pdfWords(pdf);
        QVERIFY(!words.isEmpty());
        for (const BracketRound& r : bracket.rounds.mid(0, 1))
            for (const BracketTie& t : r.ties)
                for (const QString& name : {t.first, t.second}) {
                    const QStringList parts = name.split(QLatin1Char(' '));
                    bool found = false;
                    for (int p = 1; p <= pages && !found; ++p)
                        found = std::all_of(parts.begin(), parts.end(), [&](const QString& part) {
                            return std::any_of(words.begin(), words.end(), [&](const Word& w) {
                                return w.page == p && w.text == part.toHtmlEscaped() && w.height >= 7.5;
                            });
                        });
                    QVERIFY2(found, qPrintable(name + QStringLiteral(" is not whole and readable")));
                }
        if (pages == 2 && bracket.groups.isEmpty()) {
            // The halves: the first team on the first page, the last one on the second.
            QVERIFY(text.at(0).contains(team(1) + QLatin1Char('\n')));
            QVERIFY(!text.at(0).contains(bracket.rounds.first().ties.last().second));
            QVERIFY(text.at(1).contains(bracket.rounds.first().ties.last().second));
            QVERIFY(text.at(1).contains(QStringLiteral("O 3. miesto")));
            QVERIFY(text.at(0).contains(QStringLiteral("Pokračovanie na strane 2")));
            QVERIFY(!text.at(1).contains(QStringLiteral("Pokračovanie")));
        }
    }

    // A name too long for its box is cut short on paper and in pictures, shown whole on hover
    // and in the HTML.
    void longNames()
    {
        const Bracket b = longName();
        QVERIFY(parsedHtmlText(bracketFragment(b), false).contains(kLongName));
        const QString pdf = pdfPages(bracketPdf(b, QDate(2027, 1, 5))).join(QLatin1Char(' '));
        QVERIFY(!pdf.contains(kLongName));
        QVERIFY(pdf.contains(QStringLiteral("Telovýchovná jednota")));
        QVERIFY(pdf.contains(QStringLiteral("…")));
        const BracketScene scene = bracketScene(b);
        const QImage image(1, 1, QImage::Format_ARGB32);
        QStringList hovered;
        for (const BracketText& t : scene.texts) {
            // Every text stays inside the drawing's width.
            QVERIFY(t.rect.right() <= scene.size.width());
            if (const QString whole = bracketElidedTextAt(scene, t.rect.center(), &image); !whole.isEmpty())
                hovered.append(whole);
        }
        QCOMPARE(hovered, (QStringList{kLongRound, kLongName,
                                       QStringLiteral("1 : 1 pp, 5 : 4 pk (zápas dohraný na "
                                                      "neutrálnom ihrisku)")}));
    }

    // The picture is the scene at 96 dots per inch, drawn.
    void pictures()
    {
        const Bracket b = cup(16, true);
        const BracketScene scene = bracketScene(b);
        const QImage image = bracketImage(b);
        QCOMPARE(image.width(), int(std::ceil(scene.size.width() * 96 / 72)));
        QCOMPARE(image.height(), int(std::ceil(scene.size.height() * 96 / 72)));
        int dark = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                dark += qGray(image.pixel(x, y)) < 128;
        QVERIFY(dark > 1000);
        QCOMPARE(QImage::fromData(bracketFile(b, QStringLiteral("png"), {})).size(), image.size());
        QVERIFY(bracketFile(b, QStringLiteral("svg"), {}).contains("<svg"));
        const QByteArray fragment = bracketFile(b, QStringLiteral("fragment"), {});
        QVERIFY(fragment.endsWith("</table>\r\n"));
        QCOMPARE(fragment.count("\r\n"), fragment.count('\n'));
        QVERIFY(bracketFile(b, QStringLiteral("page"), {}).startsWith("<!DOCTYPE html>\r\n"));
        QVERIFY_THROWS_EXCEPTION(AppError, bracketFile(b, QStringLiteral("gif"), {}));
    }

    // Every scene of a page fits the page at a readable size, and the screen's whole scene holds
    // the groups above the bracket without overlapping boxes.
    // Every scene of a page fits the page at a readable size, and the screen's whole scene holds
    // the groups above the bracket without overlapping boxes.
    void dump()
    {
        if (qEnvironmentVariableIsEmpty("BRACKET_DUMP"))
            return;
        const QList<std::pair<const char*, Bracket>> all = {
            {"cup32", cup(32, true)}, {"cup64", cup(64, true)}, {"six", sixWithByes()}, {"bo5", bestOfFive()},
            {"legs", twoLegs()},      {"groups", groupStage()}, {"long", longName()}};
        for (const auto& [n, b] : all) {
            bracketImage(b).save(QStringLiteral("/tmp/x/%1.png").arg(QLatin1String(n)));
            QFile f(QStringLiteral("/tmp/x/%1.pdf").arg(QLatin1String(n)));
            f.open(QIODevice::WriteOnly);
            f.write(bracketPdf(b, QDate(2027, 1, 5)));
            QFile h(QStringLiteral("/tmp/x/%1.html").arg(QLatin1String(n)));
            h.open(QIODevice::WriteOnly);
            h.write(bracketPage(b).toUtf8());
            QFile g(QStringLiteral("/tmp/x/%1.svg").arg(QLatin1String(n)));
            g.open(QIODevice::WriteOnly);
            g.write(bracketSvg(b));
        }
    }
    void scenesFit()
    {
        const QSizeF page(785, 524);
        for (const Bracket& b : {cup(32, true), cup(64, true), groupStage(), bestOfFive()})
            for (const BracketScene& s : bracketPageScenes(b, page))
                QVERIFY2(std::min(page.width() / s.size.width(), page.height() / s.size.height()) >=
                             kBracketMinScale,
                         qPrintable(b.title));
        const BracketScene whole = bracketScene(groupStage());
        QList<QRectF> boxes;
        for (const BracketShape& sh : whole.shapes)
            if (sh.border.isValid())
                boxes.append(sh.rect);
        for (int i = 0; i < boxes.size(); ++i) {
            QVERIFY(QRectF(QPointF(0, 0), whole.size).contains(boxes.at(i)));
            for (int j = i + 1; j < boxes.size(); ++j)
                QVERIFY2(!boxes.at(i).intersects(boxes.at(j)),
                         qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
        }
    }
};

QTEST_MAIN(TestPublishBracket)
#include "test_publish_bracket.moc"
