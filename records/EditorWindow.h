#pragma once

#include "core/records/RecordVersion.h"

#include <QDialog>
#include <QString>
#include <QVariantList>

#include <functional>

enum class Action;
class ServerRefused;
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
    // From now on the window changes the stored record `key` at `version` (a new record that an
    // earlier try stored).
    void editStored(const RecordKey& key, qint64 version);
    // Runs `save` with the loaded version. When another officer changed or deleted the record
    // meanwhile, asks what to do; `yours` and `stored` give the two records in words. "Prepísať"
    // (only where the user's rights allow `action`) runs `save` again against the version stored
    // now, and asks once more should yet another save come between; "Načítať znova" hands what is
    // stored to `reload`; "Späť" keeps everything typed; for a deleted record, "Zavrieť" closes the
    // window. True when the record was stored; otherwise the window has been dealt with.
    //
    // Each try is one transaction with the window's save key (SaveKey): a try after one whose
    // answer the server never sent first asks whether that one committed. It did, with `typed`
    // (the values the user typed, as the save writes them) unchanged since: the record is stored.
    // It did, with other values typed since: they are saved over the user's own earlier save.
    bool saveChecked(Action action, qint64 competition, const std::function<SaveOutcome(qint64)>& save,
                     const QString& yours, const std::function<QString(const SaveOutcome&)>& stored,
                     const std::function<void(const SaveOutcome&)>& reload, const QVariantList& typed = {});
    // The key of this window's save, new each time the window is shown and after each save.
    SaveKey SaveKey1;
    // A save the server refused: the window stays with what was typed and says why. A missing
    // right reads the login's rights again (the main window mirrors them anew) and, where the
    // action in `competition` is no longer allowed, says so in the user's terms.
    void reportRefused(const ServerRefused& e, Action action, qint64 competition);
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
    qint64 m_record = 0; // the loaded record's key, as the save key keeps it
};
