// "Štatistiky" on a real season of 20 teams: the two charts, the legend's highlight, the team
// card, the outputs of "Výstupy" and the ways in from the table window and "Výstupy". With
// LIGOVKA_SCREENSHOTS set to a folder, the windows are saved there as the user sees them.
#include "charts/ProgressChartView.h"
#include "charts/UStatistiky.h"
#include "publish/UVystupy.h"
#include "table/UTabulka.h"
#include "tests/common/EnglishWords.h"
#include "tests/common/ModalDialog.h"
#include "tests/common/SeasonCsv.h"
#include "tests/common/TableFixture.h"
#include "tests/common/TestFolder.h"
#include "widgets/MessageBox.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QValueAxis>
#include <QtTest>

namespace {

void screenshot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("LIGOVKA_SCREENSHOTS");
    if (!dir.isEmpty()) {
        // The layouts that follow a resize or a tab shown: the plot, then the axis's new labels.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QVERIFY(w->grab().save(dir + QLatin1Char('/') + name));
    }
}

} // namespace

class TestChartsWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        MessageBox::setNonInteractive(true);
        m_folder.reset(new TestFolder);
        const QString path = QStringLiteral(LIGOVKA_SEASONS "/premier-league-2023-24.csv");
        m_season = SeasonCsv::load(path, {{"Everton FC", 8}, {"Nottingham Forest FC", 4}},
                                   QStringLiteral("Premier League 2023/24"));
        // A failure in initTestCase makes Qt Test skip the test functions, so an unreadable season
        // is reported once, with its path, and not as a row of wrong counts.
        QVERIFY2(!m_season.lines.isEmpty(), qPrintable(path + QStringLiteral(" does not read")));
        // The windows are constructed without arguments and there is no main window here to choose
        // a competition, so these globals are set by hand before any window opens.
        ActiveCompetitionId = int(m_season.competition);
        ActiveCompetitionName = QStringLiteral("Premier League 2023/24");
        ActiveTeamCount = 20;
    }
    void cleanupTestCase()
    {
        m_folder.reset();
        ActiveCompetitionId = 0;
    }

    void chartsAndCard()
    {
        TfStatistiky w;
        w.show();
        QCOMPARE(w.ChartPoradie->data().lines.size(), 20);
        QCOMPARE(w.ChartPoradie->data().lines.first().name, QStringLiteral("Manchester City FC"));
        QCOMPARE(w.ChartPoradie->data().lines.first().values.constLast(), 1.0);
        QCOMPARE(w.ChartBody->data().lines.first().values.constLast(), 91.0);
        QCOMPARE(w.ChartPoradie->data().labels.size(), w.season().progress.days.size());
        QVERIFY(EnglishWords::onWindow(&w).isEmpty());

        // The legend's click brings the line forward in colour, a second click lets it go.
        QChart* chart = w.ChartPoradie->chart();
        const QList<QLegendMarker*> markers = chart->legend()->markers();
        QVERIFY(markers.size() >= 20);
        emit markers.at(2)->clicked();
        QCOMPARE(w.ChartPoradie->highlighted(), 2);
        auto* third = qobject_cast<QLineSeries*>(chart->series().at(2));
        auto* first = qobject_cast<QLineSeries*>(chart->series().at(0));
        QCOMPARE(third->pen().color(), w.ChartPoradie->data().lines.at(2).colour);
        QVERIFY(first->pen().color() != w.ChartPoradie->data().lines.at(0).colour);
        auto* front = qobject_cast<QLineSeries*>(chart->series().constLast());
        QCOMPARE(front->points(), third->points());
        w.resize(1200, 820);
        w.PC1->setCurrentIndex(0);
        screenshot(&w, QStringLiteral("statistiky-poradie-zvyraznene.png"));
        emit markers.at(2)->clicked();
        QCOMPARE(w.ChartPoradie->highlighted(), -1);
        QVERIFY(front->points().isEmpty());
        screenshot(&w, QStringLiteral("statistiky-poradie.png"));
        w.PC1->setCurrentIndex(1);
        screenshot(&w, QStringLiteral("statistiky-body.png"));
        // Points in whole steps from 0 (-8 after a deduction to 91), the rounds named whole.
        for (const QSize size : {QSize(1200, 820), QSize(720, 520)}) {
            w.resize(size);
            QChart* body = w.ChartBody->chart();
            auto* points = qobject_cast<QValueAxis*>(body->axes(Qt::Vertical).constFirst());
            QCOMPARE(points->tickType(), QValueAxis::TicksDynamic);
            QCOMPARE(points->tickInterval(), 10.0);
            QCOMPARE(points->tickAnchor(), 0.0);
            QCOMPARE(points->min(), -10.0);
            QCOMPARE(points->max(), 100.0);
            auto* rounds = qobject_cast<QCategoryAxis*>(body->axes(Qt::Horizontal).constFirst());
            const QFontMetricsF fm(rounds->labelsFont());
            QTRY_VERIFY(
                rounds->count() >= 3 &&
                fm.horizontalAdvance(rounds->categoriesLabels().at(2)) <=
                    body->mapToPosition(QPointF(rounds->endValue(rounds->categoriesLabels().at(2)), 0)).x() -
                        body->mapToPosition(QPointF(rounds->endValue(rounds->categoriesLabels().at(1)), 0))
                            .x());
            QCOMPARE(rounds->categoriesLabels().constFirst(), QStringLiteral("1. kolo"));
        }

        // The card of the team chosen; the teams in Slovak alphabetical order.
        w.PC1->setCurrentIndex(2);
        QCOMPARE(w.CB1->count(), 20);
        QCOMPARE(w.CB1->itemText(0), QStringLiteral("AFC Bournemouth"));
        w.CB1->setCurrentIndex(w.CB1->findText(QStringLiteral("Everton FC")));
        const QString card = w.Karta1->toPlainText();
        QVERIFY2(card.contains(QStringLiteral("Karta mužstva – Everton FC")), qPrintable(card));
        QVERIFY(card.contains(QStringLiteral("Odpočet bodov")));
        QVERIFY(card.contains(QStringLiteral("Najdlhšia séria bez prehry")));
        screenshot(&w, QStringLiteral("statistiky-karta.png"));
    }

    void outputsOfVystupy_data()
    {
        // The names and types here must match the QFETCH lines of outputsOfVystupy, and each row
        // gives its values in this order.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<bool>("picture");
        QTest::newRow("form") << "Tabuľka s formou"
                              << "FORMA" << false;
        QTest::newRow("cross-table") << "Krížová tabuľka"
                                     << "DOMÁCI \\ HOSTIA" << false;
        QTest::newRow("card") << "Karta mužstva"
                              << "Výsledky so súpermi" << false;
        QTest::newRow("positions") << "Graf poradia po kolách"
                                   << "" << true;
        QTest::newRow("points") << "Graf bodov po kolách"
                                << "" << true;
    }

    void outputsOfVystupy()
    {
        QFETCH(QString, name);
        QFETCH(QString, shows);
        QFETCH(bool, picture);
        TfVystupy w;
        w.show();
        w.CB1->setCurrentIndex(w.CB1->findText(name));
        QVERIFY(w.publication().has_value());
        QVERIFY2(w.Preview1->toPlainText().contains(shows), qPrintable(w.Preview1->toPlainText()));
        // Saving a picture and setting its width are offered for the two charts only; the team
        // choice belongs to the card alone, while PDF is there for every output.
        QCOMPARE(w.btnObrazok->isEnabled(), picture);
        QCOMPARE(w.SpinSirka->isEnabled(), picture);
        QCOMPARE(w.CB2->isEnabled(), name == QStringLiteral("Karta mužstva"));
        QVERIFY(w.btnPdf->isEnabled());
        QVERIFY(EnglishWords::onWindow(&w).isEmpty());
        w.resize(1200, 820);
        // The row's tag names the picture, so the row "card" gives vystupy-card.png.
        screenshot(&w, QStringLiteral("vystupy-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
    }

    // Both ways in open the window on the active competition.
    void reachedFromTableAndVystupy()
    {
        TfTabulka table;
        table.show();
        QCOMPARE(table.Button5->text(), QStringLiteral("Štatistiky"));
        int lines = 0;
        // The click opens a modal window and does not return until that window closes, so the
        // second function has to close it. It only notes the number of lines: a failed QCOMPARE in
        // there would leave before close().
        if (!driveModal<TfStatistiky>([&] { table.Button5Click(); },
                                      [&](TfStatistiky* s) {
                                          lines = int(s->ChartPoradie->data().lines.size());
                                          s->close();
                                      }))
            return;
        QCOMPARE(lines, 20);

        TfVystupy outputs;
        outputs.show();
        // Back to zero, so that the 20 from the first window cannot pass for the second.
        lines = 0;
        if (!driveModal<TfStatistiky>([&] { outputs.btnStatistikyClick(); },
                                      [&](TfStatistiky* s) {
                                          lines = int(s->ChartBody->data().lines.size());
                                          s->close();
                                      }))
            return;
        QCOMPARE(lines, 20);
    }

private:
    // Held by pointer so that the folder lives from initTestCase to cleanupTestCase, not as long
    // as the test object.
    std::unique_ptr<TestFolder> m_folder;
    SeasonCsv::Season m_season;
};

QTEST_MAIN(TestChartsWindow)
#include "test_charts_window.moc"
