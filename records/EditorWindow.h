#pragma once

#include <QDialog>
#include <QString>

#include <functional>

enum class Action;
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
    // Runs `save` with the loaded version. When another officer changed or deleted the record
    // meanwhile, asks what to do; `yours` and `stored` give the two records in words. "Prepísať"
    // (only where the user's rights allow `action`) runs `save` again against the version stored
    // now, and asks once more should yet another save come between; "Načítať znova" hands what is
    // stored to `reload`; "Späť" keeps everything typed; for a deleted record, "Zavrieť" closes the
    // window. True when the record was stored; otherwise the window has been dealt with.
    bool saveChecked(Action action, qint64 competition, const std::function<SaveOutcome(qint64)>& save,
                     const QString& yours, const std::function<QString(const SaveOutcome&)>& stored,
                     const std::function<void(const SaveOutcome&)>& reload);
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
