#pragma once

#include "core/records/RecordVersion.h"

#include <QObject>
#include <functional>
#include <optional>

class QDialog;
class QLabel;
struct RecordChange;

// The quiet line at the bottom of an editor that says another officer changed or deleted the
// record being edited meanwhile ("Záznam medzitým zmenil(a) NAME o HH:MM."). What the user typed
// stays as it is; the save then asks what to do.
class RecordChangeNote : public QObject
{
    Q_OBJECT
public:
    // The note goes at the end of the editor's own layout.
    explicit RecordChangeNote(QDialog* editor);

    // Follows the record from now on; `loaded` gives the version the editor holds.
    void watch(const RecordKey& key, std::function<qint64()> loaded);
    // Hides the note and follows nothing (the editor is closed or shows a new record).
    void stop();
    // Looks at the record now.
    void check();
    QLabel* label() const { return m_label; }

private:
    void changesArrived(const QList<RecordChange>& changes);

    QDialog* m_editor;
    QLabel* m_label;
    std::optional<RecordKey> m_key;
    std::function<qint64()> m_loaded;
    QMetaObject::Connection m_changes;
};
