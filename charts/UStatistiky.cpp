/*
 * Builds a modal dialog of three tabs, two charts and a team card, and fills it from one loaded
 * copy of the active competition's season. Each time the program shows the dialog, the season is
 * read afresh into m_season, both charts are set and the team list is rebuilt. The card is then
 * drawn from that same copy whenever another team is chosen, without going back to the database,
 * so m_season must be loaded before CB1Change runs.
 */
#include "charts/UStatistiky.h"

#include "charts/ProgressChartView.h"
#include "core/publish/PrintDocument.h"
#include "widgets/Fonts.h"
#include "widgets/Images.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"
#include "widgets/WindowMakeup.h"

#include <QCollator>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>

#include <algorithm>

TfStatistiky::TfStatistiky(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fStatistiky"));
    setWindowTitle(QStringLiteral("Štatistiky"));
    setModal(true);
    resize(1100, 760);
    setFont(uiFontPoints(QStringLiteral("MS Sans Serif"), 9));

    PC1 = new QTabWidget(this);
    PC1->setObjectName(QStringLiteral("PC1"));
    ChartPoradie = new ProgressChartView(this);
    ChartPoradie->setObjectName(QStringLiteral("ChartPoradie"));
    ChartBody = new ProgressChartView(this);
    ChartBody->setObjectName(QStringLiteral("ChartBody"));

    auto* card = new QWidget(this);
    Label1 = new QLabel(QStringLiteral("&Mužstvo:"), card);
    CB1 = new QComboBox(card);
    CB1->setObjectName(QStringLiteral("CB1"));
    CB1->setMinimumWidth(260);
    Label1->setBuddy(CB1);
    Karta1 = new QTextBrowser(card);
    Karta1->setObjectName(QStringLiteral("Karta1"));
    Karta1->setOpenLinks(false);
    Karta1->setContextMenuPolicy(Qt::NoContextMenu); // Qt's own menu would speak English
    Karta1->setStyleSheet(QStringLiteral("QTextBrowser { background: white; }"));
    auto* cardTop = new QHBoxLayout;
    cardTop->addWidget(Label1);
    cardTop->addWidget(CB1);
    cardTop->addStretch(1);
    auto* cardLayout = new QGridLayout(card);
    cardLayout->addLayout(cardTop, 0, 0);
    cardLayout->addWidget(Karta1, 1, 0);

    // FormShow returns to index 0, so the tab added first is the one every opening starts on.
    PC1->addTab(ChartPoradie, QStringLiteral("&Poradie po kolách"));
    PC1->addTab(ChartBody, QStringLiteral("&Body po kolách"));
    PC1->addTab(card, QStringLiteral("&Karta mužstva"));

    btnSpat = new QPushButton(ImageList1(1), QStringLiteral("&Späť"), this);
    btnSpat->setObjectName(QStringLiteral("btnSpat"));
    // A dialog's push buttons are auto-default otherwise, and Enter pressed in the team list would
    // close the window.
    btnSpat->setAutoDefault(false);
    btnSpat->setMinimumSize(130, 33);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSpat);
    auto* layout = new QGridLayout(this);
    layout->addWidget(PC1, 0, 0);
    layout->addLayout(buttons, 1, 0);

    connectGuarded(CB1, &QComboBox::currentIndexChanged, this, &TfStatistiky::CB1Change);
    connect(btnSpat, &QPushButton::clicked, this, &QDialog::close);
}

void TfStatistiky::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // skipping them keeps the user's chosen team, tab and window position.
    if (!event->spontaneous()) {
        centreOnDesktop(this);
        guarded([this] { FormShow(); });
    }
}

void TfStatistiky::FormShow()
{
    // With no active competition the season stays empty: the charts get the "no match" title, CB1
    // has no items, and CB1Change receives -1.
    m_season = SeasonData();
    if (ActiveCompetitionId != 0) {
        LeagueStore store(dm->Work2, ProgramFolder);
        m_season = loadSeasonData(store, {ActiveCompetitionId}, store.scoring({ActiveCompetitionId}));
    }
    ChartData positions = progressChart(m_season.progress, ChartKind::Positions, m_season.rounds);
    ChartData points = progressChart(m_season.progress, ChartKind::Points, m_season.rounds);
    if (m_season.progress.days.isEmpty()) {
        positions.title = QStringLiteral("V súťaži sa ešte nehral žiadny zápas.");
        points.title = positions.title;
    }
    ChartPoradie->setChart(positions);
    ChartBody->setChart(points);

    // The teams in Slovak alphabetical order, the leader of the table chosen first.
    QList<Tmuzstva> teams(m_season.table.muzstva.cbegin(), m_season.table.muzstva.cend());
    // Comparing by code point would put "Č" after "Z". Names differing only in case count as equal
    // and keep their table order, as the sort is stable.
    QCollator slovak{QLocale(QLocale::Slovak, QLocale::Slovakia)};
    slovak.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(teams.begin(), teams.end(), [&](const Tmuzstva& a, const Tmuzstva& b) {
        return slovak.compare(a.nazov, b.nazov) < 0;
    });
    // Clearing and filling CB1 changes its current index, which would draw cards for passing
    // choices; the signals stay blocked to the end of the method, hence the direct call to
    // CB1Change below.
    const QSignalBlocker block(CB1);
    CB1->clear();
    for (const Tmuzstva& t : teams)
        CB1->addItem(t.nazov, qint64(t.id_muzstvo));
    // The leader is looked up by id because the list order differs from the table's: with ids 7, 3
    // in the table and 3, 7 in the list, index 1 is chosen.
    if (!m_season.table.muzstva.isEmpty())
        CB1->setCurrentIndex(CB1->findData(qint64(m_season.table.muzstva.first().id_muzstvo)));
    CB1Change(CB1->currentIndex());
    PC1->setCurrentIndex(0);
}

void TfStatistiky::CB1Change(int index)
{
    if (index < 0) {
        Karta1->setPlainText(QStringLiteral("Súťaž nemá žiadne mužstvo."));
        return;
    }
    const qint64 team = CB1->itemData(index).toLongLong();
    // The chart highlights by position in progress.teams, not by team id; -1 means the team has no
    // line there, and the card then gets an empty chart.
    int line = -1;
    for (int i = 0; i < m_season.progress.teams.size(); ++i)
        if (m_season.progress.teams.at(i).id_muzstvo == team)
            line = i;
    ChartData chart;
    if (!m_season.progress.days.isEmpty() && line >= 0)
        chart = progressChart(m_season.progress, ChartKind::Positions, m_season.rounds, line);
    const Publication p =
        teamCardPublication(teamCard(m_season.table, m_season.matches, team), chart, ActiveCompetitionName);
    // Unlaid, as the clone is laid out at the card's width anyway.
    const std::unique_ptr<QTextDocument> doc = publicationDocument(p, nullptr, QSizeF(0, 0));
    // The clone belongs to Karta1, since doc is destroyed on return; setDocument deletes the
    // previous document when it is the browser's own child, so earlier cards don't pile up.
    Karta1->setDocument(doc->clone(Karta1));
}
