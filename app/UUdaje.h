#pragma once

#include "core/records/MatchImport.h"
#include "core/store/Backup.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TAdpEdit;

// The windows of the "Údaje" menu: the list of backups to restore, the password fields, the
// preview of an import and the choice of an export.

// A file picked in Qt's own dialog (every text Slovak), opening in the folder used last, or in
// the documents folder the first time. Empty when the user cancelled. A file to save gets the
// suffix when it has none.
QString vyberSubor(QWidget* parent, const QString& title, const QString& filter, const QString& suffix,
                   bool save, const QString& suggested = {});

// A folder picked in Qt's own dialog (every text Slovak); empty when the user cancelled.
QString vyberPriecinok(QWidget* parent, const QString& title);

// Runs work with the program's database connection closed (a restore or a password change
// replaces the file under it) and opens it again afterwards, with the password the
// installation has then, whatever work did.
void bezSpojenia(const std::function<void()>& work);

// The automatic copies of zalohy/, newest first, and "Iný súbor…".
class TfObnova : public QDialog
{
    Q_OBJECT
public:
    explicit TfObnova(QWidget* parent = nullptr);

    void FormShow();
    void btnObnovClick();
    void btnInySuborClick();

    // The copy the user chose, once the window was accepted.
    const QString& vybranySubor() const { return m_file; }

    QTableWidget* LV1;
    QPushButton* btnObnov;
    QPushButton* btnInySubor;
    QPushButton* btnSpat;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QList<BackupInfo> m_backups;
    QString m_file;
};

// Password fields: the change of the database's password (three fields), the password of a
// copy to restore (one field), or the password of a new copy, typed twice (two fields).
class TfHeslo : public QDialog
{
    Q_OBJECT
public:
    enum Mode { Zmena, Zaloha, NovaKopia };
    explicit TfHeslo(Mode mode, QWidget* parent = nullptr);
    ~TfHeslo() override;

    void BitBtn1Click();
    // The password typed into the first field (the copy's password); the fields are emptied.
    QByteArray vezmiHeslo();

    TAdpEdit* Edit1;
    TAdpEdit* Edit2;
    TAdpEdit* Edit3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void vycisti();
    Mode m_mode;
};

// What an import would store: every line as it will be stored, every refused line with its
// number and reason, the teams not known yet. "Áno" accepts.
class TfImport : public QDialog
{
    Q_OBJECT
public:
    TfImport(const ImportPlan& plan, const QString& file, QWidget* parent = nullptr);

    QLabel* Label1;
    QTableWidget* LV1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* btnAno;
    QPushButton* btnNie;
};

// What to export and in which format; "Uložiť…" asks for the file and writes it.
class TfExportUdajov : public QDialog
{
    Q_OBJECT
public:
    explicit TfExportUdajov(QWidget* parent = nullptr);

    void FormShow();
    void btnUlozClick();

    QRadioButton* RB1; // teams
    QRadioButton* RB2; // the active competition's matches
    QRadioButton* RB3; // its table
    QRadioButton* RBCsv;
    QRadioButton* RBXlsx;
    QPushButton* btnUloz;
    QPushButton* btnSpat;

protected:
    void showEvent(QShowEvent* e) override;
};
