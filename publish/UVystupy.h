#pragma once

#include "core/publish/Outputs.h"

#include <QDialog>
#include <memory>
#include <optional>

class LiveRefresh;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTextBrowser;
class QTimer;

// "Výstupy": what a competition publishes (the table in its three views, the results of a
// day, the fixture list) shown as it will look, copied as HTML, saved as PDF or printed.
class TfVystupy : public QDialog
{
    Q_OBJECT
public:
    explicit TfVystupy(QWidget* parent = nullptr);

    QLabel* Label1; // Čo:
    QComboBox* CB1;
    QLabel* Label2; // Dátum:
    QDateEdit* DateEdit1;
    QLabel* Label3; // Mužstvo:
    QComboBox* CB2;
    QLabel* Label4; // Rozmer:
    QSpinBox* SpinSirka;
    QSpinBox* SpinVyska;
    QTextBrowser* Preview1;
    QPushButton* btnKopiruj;
    QPushButton* btnPdf;
    QPushButton* btnTlac;
    QPushButton* btnObrazok;
    QPushButton* btnStatistiky;
    QPushButton* btnPavuk;
    QPushButton* btnSpat;

    void FormShow();
    void CB1Change(int index);
    void DateEdit1Change();
    void btnKopirujClick();
    void btnPdfClick();
    void btnTlacClick();
    void btnObrazokClick();
    void btnStatistikyClick();
    void btnPavukClick();
    void btnSpatClick();

    // Builds the chosen output anew from the database and shows it. A large one reaches the
    // preview a slice of sections at a time: the first rows at once, the rest while the window
    // already answers; `whole` shows it all before returning.
    void ukaz(bool whole = false);
    // Adds the next slice of the output to the preview; false when it holds the whole output.
    bool pridajCast();
    // Reads the rest of an output shown from its first part (a long fixture list shows its
    // first days before the rest is read); false when there is nothing to publish, or reading
    // failed and the preview says why.
    bool dokonci();
    // Another program copy saved something of the competition: the output is built again and
    // the preview stays scrolled as it was.
    void Obnov();
    Output chosen() const;
    // The whole output shown; empty when there is nothing to publish (the reason is in the
    // preview).
    const std::optional<Publication>& publication();

    // The save dialog of "Uložiť PDF…", in Slovak; empty when cancelled. ".pdf" is added when
    // the name has no such ending.
    QString vyberSubor(const QString& suggested);
    // The save dialog of "Uložiť obrázok…": PNG or SVG, the ending added by the type chosen.
    QString vyberObrazok(const QString& suggested);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ukazChybu(const QString& text);

    void ukazDokument(int sections);
    // Reads up to `rows` more of the output shown from its first part, and once all is read
    // takes the whole output; false when nothing is left to read or reading failed.
    bool citaj(int rows);
    // The HTML fragment of the output read whole, made when it is first copied.
    const QStringList& zlomok();

    std::optional<Publication> m_publication;
    // While set, m_publication holds only the first days of a fixture list, and this reads it whole.
    std::unique_ptr<ScheduleReading> m_reading;
    // The fragment of m_publication once copied: a long fixture list takes a while to make it.
    std::optional<QStringList> m_fragment;
    int m_shownSections = 0; // of m_publication, in the preview
    QTimer* m_slices;
    LiveRefresh* m_live;
};

extern TfVystupy* fVystupy;
