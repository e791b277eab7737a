// The program-wide handler: a failure in any handler is reported and the program goes on.
#include "core/data/Error.h"
#include "widgets/Application.h"
#include "widgets/MessageBox.h"

#include <QPushButton>
#include <QtTest>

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
    TApplication app(argc, argv);
    TestHandler t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_widgets_handler.moc"
