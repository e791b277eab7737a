#pragma once

#include "core/planning/Fixtures.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class TDatePicker;

// "Rozpis zápasov": the order of play of the active competition, every member against every
// other once or twice, written as matches without goals.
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
    QPushButton* BitBtn1;         // Vytvoriť
    QPushButton* BitBtn2;         // Späť

    // The question before writing.
    static QString otazka(const QList<Fixtures::Fixture>& list);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Fixtures::Options volby() const;
    int m_members = 0;
    std::optional<quint64> m_seed;
};

extern TfRozpis* fRozpis;
