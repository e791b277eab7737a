// "Pavúk" from plain data: the drawing scrolled and zoomed by keys, the whole name of a cut
// name under the mouse, the HTML copied, the bracket saved in every format the dialog offers.
// With LIGOVKA_SCREENSHOTS set to a folder, the window is saved there as the user sees it.
#include "core/publish/BracketData.h"
#include "core/publish/BracketRenderer.h"
#include "core/table/HtmlFragment.h"
#include "publish/BracketView.h"
#include "publish/UPavuk.h"
#include "tests/common/BracketFixture.h"
#include "tests/common/EnglishWords.h"
#include "tests/common/ModalDialog.h"
#include "tests/common/PublishFixture.h"
#include "tests/common/TestFolder.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Udm.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

using namespace BracketFixture;

namespace {

// Saves through the window's dialog, the name typed as the user does.
bool saveAs(TfPavuk& w, const QString& path)
{
    // The click does not return until the dialog closes, so the second callback does the typing.
    // The returned bool speaks for the dialog having been driven, not for a file written:
    // replacesOnlyWhenAsked() expects true even after the answer No.
    return driveModal<QFileDialog>([&] { QTest::mouseClick(w.btnUloz, Qt::LeftButton); },
                                   [&](QFileDialog* d) {
                                       // selectFile() leaves a field that has the focus as it is.
                                       auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                                       QVERIFY(name);
                                       name->setText(path);
                                       // accept() is protected in QFileDialog but public in
                                       // QDialog, hence the cast. The call is virtual, so
                                       // QFileDialog's own version still runs.
                                       static_cast<QDialog*>(d)->accept(); // as the "Uložiť" button does
                                   },
                                   10000);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that can't be opened reads as empty, which makes the callers' comparisons fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bracket of a competition of the open database, by name; an empty one when there is none.
Bracket demoBracket(const QString& competition)
{
    // Reads through the shared dm->Work1, so a database must be open during the call;
    // screenshots_data() keeps its TestFolder alive for that.
    LeagueStore store(dm->Work1);
    for (const CompetitionSummary& c : store.competitions())
        if (c.name == competition)
            return loadBracket(store, c.id);
    // Such a bracket has neither rounds nor groups, which is what screenshots() checks before it
    // draws.
    return {};
}

} // namespace

// Each test builds its own TfPavuk from a Bracket, so the tests share no window. QtTest runs
// init() before each test row, and a slot ending in _data supplies the rows for the slot of the
// same name.
class TestPavukWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        MessageBox::setNonInteractive(true);
        createNotices(nullptr);
    }
    void init() { MessageBox::reset(); }

    // The keys move the view over a bracket larger than the window.
    void keysScrollAndZoom_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<QString>("where"); // "moved", "end" or "start"
        QTest::newRow("down") << int(Qt::Key_Down) << 0 << false << "moved";
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << false << "moved";
        QTest::newRow("end") << int(Qt::Key_End) << 0 << false << "end";
        QTest::newRow("right") << int(Qt::Key_Right) << 0 << true << "moved";
        QTest::newRow("ctrl end") << int(Qt::Key_End) << int(Qt::ControlModifier) << true << "end";
        QTest::newRow("home after end") << int(Qt::Key_Home) << 0 << false << "start";
        QTest::newRow("ctrl home after end")
            << int(Qt::Key_Home) << int(Qt::ControlModifier) << true << "start";
    }
    void keysScrollAndZoom()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, horizontal);
        QFETCH(QString, where);
        TfPavuk w(cup(64, true));
        w.resize(700, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The drawing must hold the focus as soon as the window opens, so that the keys work
        // without a click first.
        QCOMPARE(QApplication::focusWidget(), w.Pavuk1);
        QScrollBar* bar =
            horizontal ? w.ScrollBox1->horizontalScrollBar() : w.ScrollBox1->verticalScrollBar();
        // With nothing to scroll, the start, the end and the current value would all be 0, and the
        // "end" and "start" rows would pass without any movement.
        QVERIFY(bar->maximum() > 0);
        // Home is tried from the far end, because a bar already at 0 would pass even if the key
        // did nothing.
        if (where == QLatin1String("start"))
            bar->setValue(bar->maximum());
        QTest::keyClick(w.Pavuk1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // One step has to land strictly between the two ends, so a key that jumps to the end fails
        // here.
        if (where == QLatin1String("moved"))
            QVERIFY(bar->value() > 0 && bar->value() < bar->maximum());
        else
            QCOMPARE(bar->value(), where == QLatin1String("end") ? bar->maximum() : 0);
    }

    void zoomKeys()
    {
        TfPavuk w(cup(8, true));
        w.show();
        const QSize at100 = w.Pavuk1->size();
        QTest::keyClick(w.Pavuk1, Qt::Key_Plus);
        QCOMPARE(w.Pavuk1->zoom(), 1.25);
        QVERIFY(w.Pavuk1->width() > at100.width() && w.Pavuk1->height() > at100.height());
        QTest::keyClick(w.Pavuk1, Qt::Key_Minus);
        QTest::keyClick(w.Pavuk1, Qt::Key_Minus);
        // Two steps down from 1.25 pass through 1 and reach 0.8, which is 1 / 1.25, so a step out
        // undoes a step in.
        QCOMPARE(w.Pavuk1->zoom(), 0.8);
        QTest::keyClick(w.Pavuk1, Qt::Key_0);
        QCOMPARE(w.Pavuk1->size(), at100);
        // Twenty steps are far more than needed: at 0.8 a step, the fourth would already give
        // about 0.41, so the zoom has to stop at its lower limit of 0.5.
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(w.Pavuk1, Qt::Key_Minus);
        QCOMPARE(w.Pavuk1->zoom(), 0.5);
        QVERIFY(EnglishWords::onWindow(&w).isEmpty());
    }

    // A name cut short in its box shows whole under the mouse; a whole one shows no tip.
    void wholeNameOnHover()
    {
        Bracket b = cup(8, false);
        const QString longName = QStringLiteral("Telovýchovná jednota Slovan Nové Mesto nad Váhom – Beckov");
        b.rounds[0].ties[0].first = longName;
        TfPavuk w(b);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Scene rectangles are in points, 72 to the inch, while mouse positions are in pixels. At
        // 96 dpi the scale is 96 / 72 = 1.33, so a point at x = 90 lies at pixel 120.
        const double scale = w.Pavuk1->logicalDpiX() / 72.0;
        // The short name goes first: after the long one, its tip could still be on the screen when
        // the test checks that none is visible.
        for (const auto& [name, tip] : {std::pair{team(2), QString()}, std::pair{longName, longName}}) {
            QPoint at;
            for (const BracketText& t : w.Pavuk1->scene().texts)
                if (t.text == name)
                    at = (t.rect.center() * scale).toPoint();
            // A null point means that the name was not found in the scene.
            QVERIFY(!at.isNull());
            // The help event is sent directly, which spares the test the wait of a real mouse
            // hover.
            QHelpEvent help(QEvent::ToolTip, at, w.Pavuk1->mapToGlobal(at));
            QApplication::sendEvent(w.Pavuk1, &help);
            if (tip.isEmpty())
                QVERIFY(!QToolTip::isVisible());
            else
                QTRY_COMPARE(QToolTip::text(), tip);
        }
        QToolTip::hideText();
    }

    void copiesTheFragment()
    {
        const Bracket b = twoLegs();
        TfPavuk w(b);
        w.show();
        QTest::mouseClick(w.btnKopiruj, Qt::LeftButton);
        // The expected text is built from the same bracket by bracketFragment(), with its lines
        // joined again in the form the clipboard should hold.
        QCOMPARE(QGuiApplication::clipboard()->text(), crlfText(bracketFragment(b).split(QLatin1Char('\n'))));
        QCOMPARE(DlgOK->message(), QStringLiteral("HTML je v schránke"));
    }

    // The ending typed picks the format; a name without one becomes a PDF.
    void savesEachFormat_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("opening");
        QTest::newRow("pdf") << "pavuk.pdf"
                             << "pavuk.pdf" << QByteArray("%PDF");
        QTest::newRow("no ending") << "pavuk"
                                   << "pavuk.pdf" << QByteArray("%PDF");
        // P is not a hex digit, so the escape ends after 89 and the array holds that byte followed
        // by "PNG".
        QTest::newRow("png") << "pavuk.png"
                             << "pavuk.png" << QByteArray("\x89PNG");
        QTest::newRow("svg") << "pavuk.svg"
                             << "pavuk.svg" << QByteArray("<?xml");
        QTest::newRow("page") << "pavuk.html"
                              << "pavuk.html" << QByteArray("<!DOCTYPE html>\r\n");
        // One letter makes the difference: ".html" gives a whole page, ".htm" just the table to
        // paste into one.
        QTest::newRow("fragment") << "pavuk.htm"
                                  << "pavuk.htm" << QByteArray("<table ");
    }
    void savesEachFormat()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, opening);
        // A new folder for each row means that no file is there yet and no question about
        // replacing it comes up.
        QTemporaryDir dir;
        TfPavuk w(cup(16, true));
        w.show();
        QVERIFY(saveAs(w, dir.filePath(typed)));
        const QString path = dir.filePath(written);
        QCOMPARE(DlgOK->message(), QStringLiteral("Pavúk uložený: %1").arg(QDir::toNativeSeparators(path)));
        const QByteArray bytes = readAll(path);
        QVERIFY2(bytes.startsWith(opening), bytes.left(40).constData());
        // The first bytes say nothing about the drawing, so the PDF's text is read back: the whole
        // 16-team cup must fit on one page.
        if (written.endsWith(QLatin1String(".pdf"))) {
            const QStringList pages = pdfFilePages(path);
            QCOMPARE(pages.size(), 1);
            QVERIFY(pages.first().contains(team(16)));
        }
    }

    // An existing file is replaced only when the user says so.
    void replacesOnlyWhenAsked()
    {
        QTemporaryDir dir;
        // The fragment format is plain text, so its content can be searched in the raw bytes.
        const QString path = dir.filePath(QStringLiteral("pavuk.htm"));
        {
            // The inner block closes the file, which puts its bytes on disk before the window
            // looks at it.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        TfPavuk w(sixWithByes());
        w.show();
        // The answer has to be set beforehand, because the question appears while saveAs() is
        // still running.
        MessageBox::setNextAnswer(MessageBox::No);
        QVERIFY(saveAs(w, path));
        QVERIFY(MessageBox::lastText().contains(QStringLiteral("už existuje")));
        QCOMPARE(readAll(path), QByteArray("old"));
        MessageBox::setNextAnswer(MessageBox::Yes);
        QVERIFY(saveAs(w, path));
        QVERIFY(readAll(path).contains("voľný postup"));
    }

    void screenshots_data()
    {
        QTest::addColumn<Bracket>("bracket");
        QTest::addColumn<QString>("file");
        // The demo's cup and playoff, as the window opens on them.
        TestFolder demo(true);
        // The rows hold the brackets themselves, since the demo folder is gone by the time
        // screenshots() runs.
        QTest::newRow("cup") << demoBracket(QStringLiteral("Okresný pohár 2026/27")) << "pavuk-pohar.png";
        QTest::newRow("playoff") << demoBracket(QStringLiteral("Mestská hokejbalová liga 2026/27"))
                                 << "pavuk-playoff.png";
        QTest::newRow("groups") << groupStage() << "pavuk-skupiny.png";
    }
    void screenshots()
    {
        QFETCH(Bracket, bracket);
        QFETCH(QString, file);
        QVERIFY(!bracket.rounds.isEmpty() || !bracket.groups.isEmpty());
        TfPavuk w(bracket);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(EnglishWords::onWindow(&w).isEmpty());
        // Without the variable no picture is saved, but the checks above still run.
        if (const QString docs = qEnvironmentVariable("LIGOVKA_SCREENSHOTS"); !docs.isEmpty())
            QVERIFY(w.grab().save(docs + QLatin1Char('/') + file));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc code has to be included below for
// the program to link.
QTEST_MAIN(TestPavukWindow)
#include "test_pavuk_window.moc"
