/*
 * Keeps a label in an editor in step with the stored state of one record. Watching subscribes to
 * the change watcher; a batch of changes that concerns the record leads to a comparison of the
 * store with the version the editor holds, and the label appears or disappears accordingly.
 */
#include "records/RecordChangeNote.h"

#include "core/records/ChangeWatcher.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>

RecordChangeNote::RecordChangeNote(QDialog* editor)
    : QObject(editor), m_editor(editor), m_label(new QLabel(editor))
{
    m_label->setObjectName(QStringLiteral("lblZmena"));
    m_label->setTextFormat(Qt::PlainText); // a login as it is, never as markup
    m_label->setWordWrap(true);
    m_label->setAccessibleName(QStringLiteral("Zmena záznamu"));
    m_label->setMargin(4);
    // Pale yellow like the table's own note: readable on every editor's background, and quiet.
    QPalette p = m_label->palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    p.setColor(QPalette::WindowText, Qt::black);
    m_label->setPalette(p);
    m_label->setAutoFillBackground(true);
    m_label->hide();
    if (auto* box = qobject_cast<QBoxLayout*>(editor->layout()))
        box->addWidget(m_label);
}

void RecordChangeNote::watch(const RecordKey& key, std::function<qint64()> loaded)
{
    // Drops an earlier subscription, otherwise a second watch would leave two running.
    stop();
    m_key = key;
    // Kept as a function and asked at each check, so a version that changes after watch is the one
    // compared.
    m_loaded = std::move(loaded);
    m_changes = connectGuarded(&dm->Zmeny, &ChangeWatcher::changed, this, &RecordChangeNote::changesArrived);
}

void RecordChangeNote::stop()
{
    disconnect(m_changes);
    m_key.reset();
    m_label->hide();
    m_label->clear();
}

void RecordChangeNote::changesArrived(const QList<RecordChange>& changes)
{
    if (!m_key)
        return;
    // A membership key holds the competition first and the record second; other keys start with
    // the record.
    const bool membership = m_key->table == QLatin1String("SUTAZ_MUZSTVA");
    const qint64 record = m_key->values.value(membership ? 1 : 0).toLongLong();
    const qint64 competition = membership ? m_key->values.value(0).toLongLong() : 0;
    if (concernsRecord(changes, m_key->table, record, competition))
        check();
}

void RecordChangeNote::check()
{
    if (!m_key)
        return;
    const SaveOutcome state = changedSince(dm->ADOConnection1, *m_key, m_loaded());
    const bool changed = !state.saved();
    if (changed)
        m_label->setText(conflictText(state));
    // Equal values mean the label must flip: changed but hidden, or unchanged but shown. The
    // window is resized only then.
    if (changed == m_label->isHidden()) {
        m_label->setVisible(changed);
        m_editor->adjustSize();
    }
}
