#pragma once

#include <QDialog>
#include <QString>

struct RecordKey;
struct SaveOutcome;
class RecordChangeNote;

class QHideEvent;
class QKeyEvent;
class QShowEvent;

// An editor's window: centred on the desktop and set up anew each time it is shown; Esc does
// not close it.
class TEditorWindow : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    virtual void FormShow() = 0;

protected:
    // The version of the record as the editor loaded it (column VERZIA of the list's row); a save
    // names it, so that another officer's save in between is never overwritten unseen.
    qint64 LoadedVersion = 0;
    // Reads it from the list's current row, or from the store when the list does not carry it.
    void loadVersion(const RecordKey& key);
    // Tells the user that a save was refused because the record changed or went meanwhile; the
    // window stays open with what was typed. `yours` and `stored` are the two records in words.
    void refuseSave(const SaveOutcome& outcome, const QString& yours, const QString& stored);
    // A window with a default button leaves Enter to it; the others press only the focused button.
    virtual bool hasDefaultButton() const { return false; }
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    // While the window is open, a note at its bottom says when another officer changes or deletes
    // the record loaded (loadVersion starts it); what was typed stays.
    void watchRecord(const RecordKey& key);
    void stopWatching();
    void hideEvent(QHideEvent* e) override;

private:
    RecordChangeNote* m_changeNote = nullptr;
};
