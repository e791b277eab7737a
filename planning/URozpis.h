#pragma once

#include "core/planning/Fixtures.h"
#include "core/store/StageStore.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class TDatePicker;

// "Rozpis zápasov": the order of play of the active competition, every member against every
// other once or twice, written as matches without goals. A competition of stages is planned a
// stage at a time: a group stage every group on the same days, a knockout stage its next round,
// and the first round of a knockout stage drawn ("Žreb") before that.
class TfRozpis : public QDialog
{
    Q_OBJECT
public:
    explicit TfRozpis(QWidget* parent = nullptr);

    // Opens the window only for a competition that can get a list; otherwise says why.
    int exec() override;

    void FormShow();
    void BitBtn1Click(); // Vytvoriť
    void BitBtn2Click(); // Späť
    // The second part's date follows the first round and the spacing until the user sets it.
    void ZmenaTerminu();
    void SpinEdit2Change(int legs);
    void CB1Change(int index); // the stage
    void BitBtn3Click();       // Žreb

    // Tests fix the draw; the window otherwise draws anew each time.
    void setSeed(std::optional<quint64> seed) { m_seed = seed; }

    QFrame* Panel1;
    QLabel* Label0; // the competition's name
    QLabel* Label1;
    TDatePicker* DateTimePicker1; // first round
    QLabel* Label2;
    QSpinBox* SpinEdit1; // days between rounds
    QLabel* Label3;
    QSpinBox* SpinEdit2; // legs
    QLabel* Label4;
    TDatePicker* DateTimePicker2; // second part
    QCheckBox* CHB1;              // draw
    QLabel* Label5;
    QComboBox* CB1;       // the stage, for a competition of stages
    QLabel* Label6;       // a knockout stage: its next round and how its ties are played
    QPushButton* BitBtn3; // Žreb
    QPushButton* BitBtn1; // Vytvoriť
    QPushButton* BitBtn2; // Späť

    // The question before writing.
    static QString otazka(const QList<Fixtures::Fixture>& list);
    // The stage chosen; none for a competition without stages.
    std::optional<StageRecord> faza() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Fixtures::Options volby() const;
    quint64 zreb() const;
    void nacitajFazy();
    void vytvorFazu(const StageRecord& stage);
    void vytvorKolo(const StageRecord& stage);
    QList<QDate> dniKola(const StageRecord& stage) const;
    int m_members = 0;
    QList<StageRecord> m_stages; // empty for a competition without stages
    std::optional<quint64> m_seed;
};

extern TfRozpis* fRozpis;
