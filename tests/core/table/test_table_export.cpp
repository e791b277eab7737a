// The HTML fragment of the league table: golden fragments, escaping, the line ends.
#include "core/table/HtmlFragment.h"
#include "core/table/Standings.h"
#include "tests/common/TableFixture.h"
#include "tests/common/TestFolder.h"
#include "widgets/Shared.h"

#include <QtTest>

using namespace TableFixture;

namespace {

// Twelve lines: the table tag, the row's opening and closing tags and nine heading cells between
// them. The text neither starts nor ends with a line break, so users add the "\n" before whatever
// follows. The comparison is exact: the first cell has size before face, the others face before
// size, and that order is part of what is checked.
const char* const kHeaderOn =
    R"(<table border="1" cellpadding="2" cellspacing="1" style="border-collapse: collapse; border-color:#000000;" width="556" height="37">
<tr>
<td width="46" height="2" align="center" bgcolor="#FFB871"><b><font size="1" face="Verdana">Poradie</font></b></td>
<td width="250" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">Mužstvo</font></b></td>
<td width="49" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">Zápasy</font></b></td>
<td width="33" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">V</font></b></td>
<td width="33" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">R</font></b></td>
<td width="31" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">P</font></b></td>
<td width="65" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">Skóre</font></b></td>
<td width="49" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">Body</font></b></td>
<td width="49" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">+/- Body</font></b></td>
</tr>)";

// The body rows for the whole table with "+/-", followed by the closing table tag. Row colours
// alternate, white for the first and third and #D7D7D7 for the second; the place is bold with a
// dot after it, and the name cell has no align attribute. The literal is read with fromUtf8, so
// the source has to stay UTF-8.
const char* const kGoldenOn = R"(<tr>
<td width="46" height="3" align="center" bgcolor="#FFFFFF"><b><font face="Verdana" size="1">1.</font></b></td>
<td width="250" height="3" bgcolor="#FFFFFF"><font face="Verdana" size="1">FK Lúčky</font></td>
<td width="49" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">2</font></td>
<td width="33" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">2</font></td>
<td width="33" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">0</font></td>
<td width="31" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">0</font></td>
<td width="65" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">5 : 2</font></td>
<td width="49" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">6</font></td>
<td width="49" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">3</font></td>
</tr>
<tr>
<td width="46" height="3" align="center" bgcolor="#D7D7D7"><b><font face="Verdana" size="1">2.</font></b></td>
<td width="250" height="3" bgcolor="#D7D7D7"><font face="Verdana" size="1">ŠK Čierna</font></td>
<td width="49" height="3" align="center" bgcolor="#D7D7D7"><font face="Verdana" size="1">2</font></td>
<td width="33" height="3" align="center" bgcolor="#D7D7D7"><font face="Verdana" size="1">0</font></td>
<td width="33" height="3" align="center" bgcolor="#D7D7D7"><font face="Verdana" size="1">1</font></td>
<td width="31" height="3" align="center" bgcolor="#D7D7D7"><font face="Verdana" size="1">1</font></td>
<td width="65" height="3" align="center" bgcolor="#D7D7D7"><font face="Verdana" size="1">1 : 2</font></td>
<td width="49" height="3" align="center" bgcolor="#D7D7D7"><font face="Verdana" size="1">1</font></td>
<td width="49" height="3" align="center" bgcolor="#D7D7D7"><font face="Verdana" size="1">-2</font></td>
</tr>
<tr>
<td width="46" height="3" align="center" bgcolor="#FFFFFF"><b><font face="Verdana" size="1">3.</font></b></td>
<td width="250" height="3" bgcolor="#FFFFFF"><font face="Verdana" size="1">TJ Ráztoka</font></td>
<td width="49" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">2</font></td>
<td width="33" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">0</font></td>
<td width="33" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">1</font></td>
<td width="31" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">1</font></td>
<td width="65" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">1 : 3</font></td>
<td width="49" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">1</font></td>
<td width="49" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">-1</font></td>
</tr>
</table>)";

// The home table without "+/-": Lúčky won 2:1, Čierna drew 0:0, Ráztoka lost 1:3 at home.
const char* const kGoldenOff =
    R"(<table border="1" cellpadding="2" cellspacing="1" style="border-collapse: collapse; border-color:#000000;" width="556" height="37">
<tr>
<td width="46" height="2" align="center" bgcolor="#FFB871"><b><font size="1" face="Verdana">Poradie</font></b></td>
<td width="250" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">Mužstvo</font></b></td>
<td width="49" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">Zápasy</font></b></td>
<td width="33" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">V</font></b></td>
<td width="33" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">R</font></b></td>
<td width="31" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">P</font></b></td>
<td width="65" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">Skóre</font></b></td>
<td width="49" height="2" align="center" bgcolor="#FFB871"><b><font face="Verdana" size="1">Body</font></b></td>
</tr>
<tr>
<td width="46" height="3" align="center" bgcolor="#FFFFFF"><b><font face="Verdana" size="1">1.</font></b></td>
<td width="250" height="3" bgcolor="#FFFFFF"><font face="Verdana" size="1">FK Lúčky</font></td>
<td width="49" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">1</font></td>
<td width="33" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">1</font></td>
<td width="33" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">0</font></td>
<td width="31" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">0</font></td>
<td width="65" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">2 : 1</font></td>
<td width="49" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">3</font></td>
</tr>
<tr>
<td width="46" height="3" align="center" bgcolor="#D7D7D7"><b><font face="Verdana" size="1">2.</font></b></td>
<td width="250" height="3" bgcolor="#D7D7D7"><font face="Verdana" size="1">ŠK Čierna</font></td>
<td width="49" height="3" align="center" bgcolor="#D7D7D7"><font face="Verdana" size="1">1</font></td>
<td width="33" height="3" align="center" bgcolor="#D7D7D7"><font face="Verdana" size="1">0</font></td>
<td width="33" height="3" align="center" bgcolor="#D7D7D7"><font face="Verdana" size="1">1</font></td>
<td width="31" height="3" align="center" bgcolor="#D7D7D7"><font face="Verdana" size="1">0</font></td>
<td width="65" height="3" align="center" bgcolor="#D7D7D7"><font face="Verdana" size="1">0 : 0</font></td>
<td width="49" height="3" align="center" bgcolor="#D7D7D7"><font face="Verdana" size="1">1</font></td>
</tr>
<tr>
<td width="46" height="3" align="center" bgcolor="#FFFFFF"><b><font face="Verdana" size="1">3.</font></b></td>
<td width="250" height="3" bgcolor="#FFFFFF"><font face="Verdana" size="1">TJ Ráztoka</font></td>
<td width="49" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">1</font></td>
<td width="33" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">0</font></td>
<td width="33" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">0</font></td>
<td width="31" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">1</font></td>
<td width="65" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">1 : 3</font></td>
<td width="49" height="3" align="center" bgcolor="#FFFFFF"><font face="Verdana" size="1">0</font></td>
</tr>
</table>)";

} // namespace

// The fixed-text tests follow the real path of the data: matches stored in a test folder, a table
// opened from them, its grid texts, then the fragment's lines. The escaping and control character
// tests start later, with a handmade row, and the line end test with plain lines. QtTest still
// runs init and cleanup around each of them, so no test sees another's settings or matches.
class TestTableExport : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The folder comes first because the insert helpers are static and are handed no folder.
        // reset() builds the new object before it destroys an old one, so cleanup() has to have
        // emptied the pointer for two folders not to overlap.
        m_folder.reset(new TestFolder);
        const qint64 a = TestFolder::insertTeam(QStringLiteral("FK Lúčky"));
        const qint64 b = TestFolder::insertTeam(QStringLiteral("ŠK Čierna"));
        const qint64 c = TestFolder::insertTeam(QStringLiteral("TJ Ráztoka"));
        // The members go in as c, b, a, the reverse of the expected table, so the expected order
        // cannot come from the order of entry.
        m_competition = TestFolder::insertCompetition(QStringLiteral("Liga"), {c, b, a});
        // The home team comes first, and each team plays once at home and once away. Lúčky get 2:1
        // and 3:1, so 5 : 2 and 6 points; Čierna 1:2 and 0:0, so 1 : 2 and 1 point; Ráztoka 0:0
        // and 1:3, so 1 : 3 and 1 point.
        TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-01"), a, b, 2, 1);
        TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-08"), b, c, 0, 0);
        TestFolder::insertMatch(m_competition, QStringLiteral("2026-08-15"), c, a, 1, 3);
    }
    // QtTest calls this after a failed test too, so a failure leaves no folder behind for the next
    // init().
    void cleanup() { m_folder.reset(); }

    void goldenWithPlusMinus()
    {
        // The view is named twice, here and in gridTexts(); both have to be the same for places
        // and counts to belong together.
        const Standings t = opened(m_competition, kOverall);
        const QStringList lines = htmlFragment(t.gridTexts(kOverall), t.scoring.PlusMinus);
        // The lines carry no line ends of their own, so they are joined with LF to match the raw
        // literals.
        QCOMPARE(lines.join(QLatin1Char('\n')),
                 QString::fromUtf8(kHeaderOn) + QLatin1Char('\n') + QString::fromUtf8(kGoldenOn));
    }

    void goldenHomeWithoutPlusMinus()
    {
        // Win 3, draw 1, loss 0, no "+/-". It is written before the table is opened, because the
        // switch for the column is then taken from the table's own scoring.
        writeScoring(Scoring{3, 1, 0, false});
        const Standings t = opened(m_competition, kHome);
        const QStringList lines = htmlFragment(t.gridTexts(kHome), t.scoring.PlusMinus);
        // This golden text includes its own heading row, with eight cells, so kHeaderOn is not put
        // in front of it.
        QCOMPARE(lines.join(QLatin1Char('\n')), QString::fromUtf8(kGoldenOff));
    }

    void noTeams()
    {
        // Competition 0 has to give a table without rows, although init() has stored three teams.
        const Standings t = opened(0);
        const QStringList lines = htmlFragment(t.gridTexts(kOverall), true);
        // With no rows the closing table tag follows the heading row directly.
        QCOMPARE(lines.join(QLatin1Char('\n')), QString::fromUtf8(kHeaderOn) + QStringLiteral("\n</table>"));
        // Table tag, row start, eight headings, row end, closing table tag: 12 lines. With "+/-"
        // there would be nine headings and 13 lines.
        QCOMPARE(htmlFragment({}, false).size(), 1 + 1 + 8 + 1 + 1);
    }

    // A name with characters that mean something in HTML shows as typed in a browser and
    // adds no markup; the other cells pass unchanged.
    void escaping()
    {
        // Nine texts, one for each column with "+/-" on, in column order; the name is the second
        // and "-2" the eighth.
        const QStringList row = {"1", R"(Kováči & <b>"Synovia"</b>)", "0", "0", "0", "0", "0 : 0", "-2", "0"};
        const QStringList lines = htmlFragment({row}, true);
        // Index 14 is the name cell: 0 is the table tag, 1 to 11 the heading row, 12 the start of
        // the team's row, 13 the place. The two raw literals are joined by the compiler into one
        // line.
        QCOMPARE(
            lines.at(14),
            QStringLiteral(R"(<td width="250" height="3" bgcolor="#FFFFFF"><font face="Verdana" )"
                           R"(size="1">Kováči &amp; &lt;b&gt;&quot;Synovia&quot;&lt;/b&gt;</font></td>)"));
        // The eighth cell stands at 13 + 7 = 20; its minus sign must stay as it is.
        QVERIFY(lines.at(20).endsWith(QStringLiteral(R"(size="1">-2</font></td>)")));
    }

    // A name that came from outside with a line break or another control character keeps
    // every line of the fragment whole: each such character is a blank.
    void controlCharactersBecomeBlanks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // Two control characters give two blanks; they are not merged into one.
        QTest::newRow("CR LF") << QStringLiteral("Slovan\r\nB") << QStringLiteral("Slovan  B");
        QTest::newRow("LF") << QStringLiteral("Slovan\nB") << QStringLiteral("Slovan B");
        // The blank made from the leading tab stays, so the name is not trimmed.
        QTest::newRow("tab and bell") << QStringLiteral("\tA\aB") << QStringLiteral(" A B");
        QTest::newRow("DEL and NEL") << QStringLiteral("A\x7f\u0085B") << QStringLiteral("A  B");
        // Both steps apply to one name: the markup is escaped and the CR between becomes a blank.
        QTest::newRow("escaped too") << QStringLiteral("<a>\r&") << QStringLiteral("&lt;a&gt; &amp;");
    }

    void controlCharactersBecomeBlanks()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        const QStringList row = {"1", name, "0", "0", "0", "0", "0 : 0", "0", "0"};
        const QStringList lines = htmlFragment({row}, true);
        // 12 lines up to the end of the heading row, 11 for the team's row and one closing tag
        // make 24.
        QCOMPARE(lines.size(), 1 + 1 + 9 + 1 + 1 + 9 + 1 + 1);
        // The match runs from the end of the opening tag to the closing tag, so leading blanks or
        // extra ones would show.
        QVERIFY2(lines.at(14).contains(QStringLiteral("size=\"1\">") + shown + QStringLiteral("</font>")),
                 qPrintable(lines.at(14)));
        const QString text = crlfText(lines);
        // The text ends with CR LF, so splitting leaves an empty last piece: 24 lines give 25
        // pieces. A CR LF left in the name would give one more.
        QCOMPARE(text.split(QStringLiteral("\r\n")).size(), lines.size() + 1);
        for (const QChar ch : text)
            QVERIFY(ch.category() != QChar::Other_Control || ch == QLatin1Char('\r') ||
                    ch == QLatin1Char('\n'));
        // The split above looks for the pair only; counting LF by itself also finds one left alone
        // inside a name.
        QCOMPARE(text.count(QLatin1Char('\n')), lines.size());
    }

    // Every line, the last included, ends with CR LF; the text is UTF-8.
    void lineEnds()
    {
        const QByteArray bytes = crlfUtf8({QStringLiteral("<tr>"), QStringLiteral("Mužstvo")});
        // ž is U+017E, the bytes C5 BE in UTF-8. The s after \xbe is no hex digit, so the escape
        // ends there.
        QCOMPARE(bytes, QByteArray("<tr>\r\nMu\xc5\xbestvo\r\n"));
        // No lines give no bytes at all, not a lone line end.
        QCOMPARE(crlfUtf8({}), QByteArray());
    }

private:
    // Owns the folder of the running test; empty between cleanup() and the next init().
    std::unique_ptr<TestFolder> m_folder;
    // The id that init() got for "Liga"; the tests open their tables with it.
    qint64 m_competition = 0;
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestTableExport)
#include "test_table_export.moc"
