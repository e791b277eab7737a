// A failing handler is reported with the program's caption, stops at the failing step, and the
// program goes on: first by the guard on the handler's own connection (under a plain
// QApplication, where nothing else would catch), then by the program-wide handler.
#include "app/UMain.h"
#include "core/util/Error.h"
#include "tests/common/TestFolder.h"
#include "widgets/Application.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <stdexcept>

namespace {

// A handler of three steps whose second fails.
class Steps : public QObject
{
    Q_OBJECT
public:
    int before = 0;
    int after = 0;
    std::function<void()> fail;

    void run()
    {
        ++before;
        fail();
        ++after;
    }
};

} // namespace

class TestGuard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { MessageBox::setNonInteractive(true); }
    void init() { MessageBox::reset(); }

    void failingHandlerIsReported_data()
    {
        QTest::addColumn<bool>("member");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("member, program failure") << true << 0 << QStringLiteral("Súbor sa nedá zapísať.");
        QTest::newRow("functor, program failure") << false << 0 << QStringLiteral("Súbor sa nedá zapísať.");
        QTest::newRow("functor, library failure") << false << 1 << QStringLiteral("Disk je plný.");
        QTest::newRow("member, anything thrown") << true << 2 << QStringLiteral("Neznáma chyba.");
    }
    void failingHandlerIsReported()
    {
        QFETCH(bool, member);
        QFETCH(int, kind);
        QFETCH(QString, text);
        Steps steps;
        steps.fail = [kind] {
            if (kind == 0)
                throw AppError(QStringLiteral("Súbor sa nedá zapísať"));
            if (kind == 1)
                throw std::runtime_error("Disk je plný");
            throw 42;
        };
        QPushButton button;
        if (member)
            connectGuarded(&button, &QPushButton::clicked, &steps, &Steps::run);
        else
            connectGuarded(&button, &QPushButton::clicked, &steps, [&steps] { steps.run(); });
        button.show();

        // An exception out of the click would reach this test function and fail it.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(MessageBox::count(), 1);
        QCOMPARE(MessageBox::lastText(), text);
        QCOMPARE(MessageBox::lastCaption(), QStringLiteral("Turnajka"));
        QCOMPARE(steps.before, 1);
        QCOMPARE(steps.after, 0);

        // The program goes on: the event loop runs and the same button works again.
        int ticks = 0;
        QTimer::singleShot(0, &button, [&ticks] { ++ticks; });
        QTRY_COMPARE(ticks, 1);
        steps.fail = [] {};
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(steps.before, 2);
        QCOMPARE(steps.after, 1);
        QCOMPARE(MessageBox::count(), 1);
    }

    // A functor may take the signal's arguments or none of them.
    void functorGetsTheSignalsArguments()
    {
        QComboBox box;
        box.addItems({QStringLiteral("A"), QStringLiteral("B")});
        int picked = -1;
        int calls = 0;
        connectGuarded(&box, &QComboBox::activated, &box, [&picked](int index) { picked = index; });
        connectGuarded(&box, &QComboBox::activated, &box, [&calls] { ++calls; });
        Q_EMIT box.activated(1);
        QCOMPARE(picked, 1);
        QCOMPARE(calls, 1);
    }

    // An event override guards the part that reaches the core itself.
    void guardedReportsAndSaysSo()
    {
        int after = 0;
        QVERIFY(!guarded([&after] {
            throw AppError(QStringLiteral("Databáza nie je pripojená."));
            ++after;
        }));
        QCOMPARE(after, 0);
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Databáza nie je pripojená."));
        QVERIFY(guarded([&after] { ++after; }));
        QCOMPARE(after, 1);
        QCOMPARE(MessageBox::count(), 1);
    }

    // The main window's list of competitions holds one that another copy of the program has
    // deleted since: picking it reports so, keeps the active competition, and the next pick works.
    void mainWindowPickOfADeletedCompetition()
    {
        TestFolder f;
        const qint64 a = TestFolder::insertCompetition(QStringLiteral("A liga"), {});
        const qint64 b = TestFolder::insertCompetition(QStringLiteral("B liga"), {});
        const qint64 c = TestFolder::insertCompetition(QStringLiteral("C liga"), {});
        ActiveCompetitionId = 0;
        TfMain window;
        fMain = &window;
        const auto forget = qScopeGuard([] { fMain = nullptr; });
        QVERIFY(window.FormShow());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(ActiveCompetitionId, int(a));
        TestFolder::exec(QStringLiteral("DELETE FROM SUTAZ WHERE ID_SUTAZ = ?"), {b});

        window.ComboBox1->setFocus();
        QTest::keyClick(window.ComboBox1, Qt::Key_Down);
        QCOMPARE(MessageBox::count(), 1);
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Súťaž B liga sa v databáze už nenachádza."));
        QCOMPARE(MessageBox::lastCaption(), QStringLiteral("Turnajka"));
        QCOMPARE(ActiveCompetitionId, int(a));
        QVERIFY(!DlgInfo->isVisible());

        QTest::keyClick(window.ComboBox1, Qt::Key_Down);
        QCOMPARE(ActiveCompetitionId, int(c));
        QCOMPARE(DlgInfo->message(), QStringLiteral("Súťaž C LIGA bola načítaná"));
        QCOMPARE(MessageBox::count(), 1);
    }
};

// The program-wide handler, the last safety net for a handler without a guard.
class TestHandler : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void failureInAHandlerIsReported()
    {
        MessageBox::setNonInteractive(true);
        MessageBox::reset();
        QPushButton button;
        int after = 0;
        connect(&button, &QPushButton::clicked,
                [] { throw AppError(QStringLiteral("Súbor sa nedá zapísať")); });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Súbor sa nedá zapísať."));
        QCOMPARE(MessageBox::lastCaption(), QStringLiteral("Turnajka"));
        // The event loop still runs.
        QTimer::singleShot(0, [&after] { ++after; });
        QTRY_COMPARE(after, 1);
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Turnajka"));
    }
};

int main(int argc, char** argv)
{
    int status = 0;
    {
        // Without the program's application object only the guards can catch.
        QApplication app(argc, argv);
        TestGuard t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TApplication app(argc, argv);
        TestHandler t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
#include "test_widgets_handler.moc"
