#include "records/EditorWindow.h"

#include "core/records/RecordVersion.h"
#include "core/records/Rights.h"
#include "core/store/Database.h"
#include "core/store/ServerStore.h"
#include "core/util/Error.h"
#include "records/EditorMakeup.h"
#include "records/RecordChangeNote.h"
#include "widgets/Edits.h"
#include "widgets/MessageBox.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"
#include "widgets/WindowMakeup.h"

#include <QApplication>
#include <QCheckBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QShowEvent>
#include <QTimer>

void TEditorWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        stopWatching();
        SaveKey1.renew();
        guarded([this] { FormShow(); });
        // Centred at the size the filled window has, and once more when the window system
        // has placed it with its frame.
        if (layout())
            layout()->activate();
        adjustSize();
        centreOnDesktop(this);
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                centreOnDesktop(this);
        });
    }
}

void TEditorWindow::watchRecord(const RecordKey& key)
{
    if (!m_changeNote)
        m_changeNote = new RecordChangeNote(this);
    m_changeNote->watch(key, [this] { return LoadedVersion; });
}

void TEditorWindow::stopWatching()
{
    if (m_changeNote)
        m_changeNote->stop();
}

void TEditorWindow::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    if (!e->spontaneous())
        stopWatching();
}

void TEditorWindow::keyPressEvent(QKeyEvent* e)
{
    // No editor binds a button to Esc: a stray key must not throw away what was typed.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    // A tick box takes no Enter of its own: the dialog would press its default button and a
    // refused save would leave the user at the first field. Enter moves on from it instead.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        qobject_cast<QCheckBox*>(QApplication::focusWidget())) {
        moveFocus(QApplication::focusWidget(), !(e->modifiers() & Qt::ShiftModifier));
        e->accept();
        return;
    }
    if (!hasDefaultButton() && handleEnter(e))
        return;
    QDialog::keyPressEvent(e);
}

void TEditorWindow::loadVersion(const RecordKey& key)
{
    LoadedVersion =
        dm->Work1.active() && dm->Work1.fieldIndex(QStringLiteral("VERZIA")) >= 0 && !dm->Work1.isEmpty()
            ? dm->Work1.asInteger(QStringLiteral("VERZIA"))
            : recordVersion(dm->ADOConnection1, key);
    m_record = key.values.isEmpty() ? 0 : key.values.last().toLongLong();
    watchRecord(key);
}

void TEditorWindow::editStored(const RecordKey& key, qint64 version)
{
    LoadedVersion = version;
    m_record = key.values.isEmpty() ? 0 : key.values.last().toLongLong();
    watchRecord(key);
}

bool TEditorWindow::saveChecked(Action action, qint64 competition,
                                const std::function<SaveOutcome(qint64)>& save, const QString& yours,
                                const std::function<QString(const SaveOutcome&)>& stored,
                                const std::function<void(const SaveOutcome&)>& reload,
                                const QVariantList& typed)
{
    enum class Answer { Overwrite, Reload, Back, Close };
    Connection& c = dm->ADOConnection1;
    if (const auto earlier = SaveKey1.beforeTry(c, typed)) {
        // The earlier try committed: the version it left is the user's own, no other officer's.
        LoadedVersion = earlier->version;
        SaveKey1.renew();
        if (earlier->sameValues) {
            if (m_changeNote)
                m_changeNote->check();
            return true;
        }
        // What was typed since is a save of its own, over the user's own earlier one.
        SaveKey1.beforeTry(c, typed);
    }
    const auto keyed = [&](qint64 version) {
        Transaction t(c);
        SaveOutcome o = save(version);
        if (o.saved()) {
            SaveKey1.write(c, m_record, o.version);
            t.commit();
        }
        return o;
    };
    SaveOutcome outcome = keyed(LoadedVersion);
    while (!outcome.saved()) {
        const bool deleted = outcome.status == SaveOutcome::Status::Deleted;
        QList<std::pair<QString, Answer>> answers;
        if (deleted)
            answers.append({QStringLiteral("&Zavrieť"), Answer::Close});
        else if (dm->Prava.allows(action, competition))
            answers.append({QStringLiteral("&Prepísať"), Answer::Overwrite});
        if (!deleted)
            answers.append({QStringLiteral("&Načítať znova"), Answer::Reload});
        answers.append({QStringLiteral("&Späť"), Answer::Back});
        QStringList buttons;
        for (const auto& a : std::as_const(answers))
            buttons.append(a.first);
        const int pressed = MessageBox::options(
            this, outcome.question(yours, stored(outcome)), buttons, int(buttons.size()) - 1,
            deleted ? QStringLiteral("Záznam medzitým zmazaný") : QStringLiteral("Záznam medzitým zmenený"));
        switch (answers.at(pressed).second) {
        case Answer::Overwrite:
            outcome = keyed(outcome.version);
            continue;
        case Answer::Reload:
            reload(outcome);
            LoadedVersion = outcome.version;
            // The editor holds what is stored now: a note of the change it replaced goes.
            if (m_changeNote)
                m_changeNote->check();
            break;
        case Answer::Close:
            // The list is read again, without the record that went.
            RecordSaved = true;
            reject();
            break;
        case Answer::Back:
            break;
        }
        return false;
    }
    LoadedVersion = outcome.version;
    SaveKey1.renew();
    if (m_changeNote)
        m_changeNote->check();
    return true;
}

void TEditorWindow::reportRefused(const ServerRefused& e, Action action, qint64 competition)
{
    QString why = e.message();
    if (e.noRight()) {
        try {
            dm->NacitajPrava();
        } catch (const AppError&) {
            // The refusal itself is what the user needs to hear.
        }
        const bool inCompetition =
            action == Action::Result || action == Action::Deduction || action == Action::Fixtures;
        if (!dm->Prava.allows(action, competition))
            why = inCompetition ? QStringLiteral("Na túto súťaž už nemáte právo.")
                                : dm->Prava.whyNot(action, competition);
    }
    MessageBox::error(this, why + QStringLiteral("\nZáznam sa neuložil; zadané údaje zostali v okne."));
}
