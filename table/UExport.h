#pragma once

#include <QDialog>
#include <QPlainTextEdit>

class QPushButton;

// The memo of the export window: a copy, by the button or by the system's copy key,
// ends every line with CR LF, as the web editors of the leagues expect.
class TExportMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

    QStringList lines() const;

protected:
    QMimeData* createMimeDataFromSelection() const override;
};

// Shows the HTML fragment of the league table, selected and ready to copy.
class TfExport : public QDialog
{
    Q_OBJECT
public:
    explicit TfExport(QWidget* parent = nullptr);

    TExportMemo* MemoP;
    QPushButton* BitBtn1; // Kopírovať
    QPushButton* BitBtn2; // Späť

    void setLines(const QStringList& lines);

    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

extern TfExport* fExport;
