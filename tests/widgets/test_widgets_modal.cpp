// The tests' one way to drive a modal window: it finds the window however it was opened, and a
// window that never opens, or one of another kind, fails the test instead of hanging it.
#include "tests/common/ModalDialog.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QtTest>

namespace {

class Question : public QDialog
{
public:
    QString answer = QStringLiteral("áno");
};

} // namespace

class TestModal : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void windowWithItsOwnLoop()
    {
        Question question;
        int result = -1;
        QString seen;
        QVERIFY(driveModal<Question>([&] { result = question.exec(); },
                                     [&](Question* w) {
                                         seen = w->answer;
                                         w->accept();
                                     }));
        QCOMPARE(seen, QStringLiteral("áno"));
        QCOMPARE(result, int(QDialog::Accepted));
    }

    void windowOpenedWithoutALoop()
    {
        Question question;
        bool ran = false;
        QVERIFY(driveModal<Question>([&] { question.open(); },
                                     [&] {
                                         ran = true;
                                         question.reject();
                                     }));
        QVERIFY(ran);
        QVERIFY(!question.isVisible());
    }

    void noWindowFailsTheTest()
    {
        bool ran = false;
        QElapsedTimer clock;
        clock.start();
        QEXPECT_FAIL("", "nothing opens a window here", Continue);
        const bool driven = driveModal<Question>([] {}, [&] { ran = true; }, 300);
        QVERIFY(!driven);
        QVERIFY(!ran);
        QVERIFY(clock.elapsed() >= 300);
    }

    // A window of another kind is closed, so that the code that opened it goes on.
    void otherWindowIsClosed()
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Turnajka"), QStringLiteral("Iné okno"));
        int result = -1;
        bool ran = false;
        QEXPECT_FAIL("", "a message box opens, not the question", Continue);
        const bool driven = driveModal<Question>([&] { result = box.exec(); }, [&] { ran = true; }, 300);
        QVERIFY(!driven);
        QVERIFY(!ran);
        QVERIFY(!box.isVisible());
        QVERIFY(result != -1);
    }
};

QTEST_MAIN(TestModal)
#include "test_widgets_modal.moc"
