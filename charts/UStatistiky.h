#pragma once

#include "core/publish/StatsOutputs.h"

#include <QDialog>

class ProgressChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTextBrowser;

// "Štatistiky": the season of the active competition at a glance: the charts of positions and
// points after every matchday and each team's card.
class TfStatistiky : public QDialog
{
    Q_OBJECT
public:
    explicit TfStatistiky(QWidget* parent = nullptr);

    QTabWidget* PC1;
    ProgressChartView* ChartPoradie;
    ProgressChartView* ChartBody;
    QLabel* Label1; // Mužstvo:
    QComboBox* CB1;
    QTextBrowser* Karta1;
    QPushButton* btnSpat;

    void FormShow();
    // Shows the card of the team chosen in CB1.
    void CB1Change(int index);

    const SeasonData& season() const { return m_season; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    SeasonData m_season;
};
