#pragma once

#include "core/publish/Outputs.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTextBrowser;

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
    QTextBrowser* Preview1;
    QPushButton* btnKopiruj;
    QPushButton* btnPdf;
    QPushButton* btnTlac;
    QPushButton* btnSpat;

    void FormShow();
    void CB1Change(int index);
    void DateEdit1Change();
    void btnKopirujClick();
    void btnPdfClick();
    void btnTlacClick();
    void btnSpatClick();

    // Builds the chosen output anew from the database and shows it.
    void ukaz();
    Output chosen() const;
    // The output shown; empty when there is nothing to publish (the reason is in the preview).
    const std::optional<Publication>& publication() const { return m_publication; }

    // The save dialog of "Uložiť PDF…", in Slovak; empty when cancelled. ".pdf" is added when
    // the name has no such ending.
    QString vyberSubor(const QString& suggested);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ukazChybu(const QString& text);

    std::optional<Publication> m_publication;
};

extern TfVystupy* fVystupy;
