#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QShowEvent;
class QTableWidget;

// "História": the changes of one record as the store recorded them, newest first; it only reads.
class TfHistoria : public QDialog
{
    Q_OBJECT
public:
    // `table` and `record` as the history names them (MUZSTVA, SUTAZ, VYSLEDKY and the key);
    // `heading` names the record for the user ("Zápas Žilina – Košice").
    TfHistoria(const QString& table, qint64 record, const QString& heading, QWidget* parent = nullptr);

    QLabel* Label1;    // the record
    QTableWidget* LV1; // its changes, newest first
    QLabel* Label2;    // shown instead when there are none
    QPushButton* btnZavri;

protected:
    void showEvent(QShowEvent* e) override;
};

// Puts "&História" at the start of the row that holds `beside` (Alt+H) and returns it.
QPushButton* addHistoryButton(QWidget* editor, QPushButton* beside);
