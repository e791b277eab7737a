#pragma once

#include "net/WebSettings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Webová stránka": what the league's site shows and where it is published.
class TfWeb : public QDialog
{
    Q_OBJECT
public:
    // `folder`: the program's folder, whose Nastavenie.ini keeps the settings.
    TfWeb(QString folder, QWidget* parent = nullptr);

    // Fills the fields from the settings and the competitions stored.
    void FormShow();
    // Checks and keeps what the fields say; false (and why, in a box) when they cannot be kept.
    bool Ulozit();

    QLineEdit* edNazov;
    QListWidget* lbSutaze;
    QLineEdit* edObrazok;
    QPushButton* btnObrazok;
    QLineEdit* edFarba;
    QLineEdit* edPozadie;
    QLineEdit* edMiesto;
    QLineEdit* edHeslo;
    QLineEdit* edCertifikat;
    QCheckBox* cbAutomaticky;
    QPushButton* btnOK;
    QPushButton* btnZrusit;

private:
    QString m_folder;
};
