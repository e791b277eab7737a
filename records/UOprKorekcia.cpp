/*
 * Edits the points deducted from one team in the active competition. FormShow fills the window
 * from the current row of dm->Work1 and loads the version of that membership; btnUlozClick writes
 * through dm->Work2 with saveChecked, which hands the version to the update. The window therefore
 * depends on CurrentRecordId, ActiveCompetitionId and the row of Work1 all meaning the same team
 * when it opens. RecordSaved is set when the window closes through the save path, and that
 * includes a failed save of the general kind.
 */
#include "records/UOprKorekcia.h"

#include "core/records/EditorData.h"
#include "core/records/Rights.h"
#include "core/store/ServerStore.h"
#include "records/EditorFields.h"
#include "records/EditorMakeup.h"
#include "records/EditorWindow.h"
#include "widgets/Images.h"
#include "widgets/MessageBox.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"
#include "widgets/WindowMakeup.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfKorekcia* fKorekcia = nullptr;

TfKorekcia::TfKorekcia(QWidget* parent) : TEditorWindow(parent)
{
    setObjectName(QStringLiteral("fKorekcia"));
    makeFixedWindow(this);
    setBackground(this, kEditorBackground);
    setWindowTitle(QStringLiteral("Korekcia bodov"));

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Label4 = new QLabel(QStringLiteral("Mužstvo"), Bevel1);
    setBold(Label4);
    Label4->setTextFormat(Qt::PlainText); // a name is shown as typed, never as markup
    Label4->setMinimumWidth(260);
    Label1 = new QLabel(QStringLiteral("Odpočet bodov:"), Bevel1);
    setBold(Label1);
    JvSpinEdit1 = new TSpinEdit(Bevel1);
    // The deduction is entered as a plain number from 0 to 99, with no minus sign.
    JvSpinEdit1->setRange(0, 99);
    JvSpinEdit1->setMinimumWidth(70);
    Label1->setBuddy(JvSpinEdit1);
    auto* grid = new QGridLayout(Bevel1);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->addWidget(Label4, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(JvSpinEdit1, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);

    // Both buttons are created by this call, so the tab order, the connections and the icons in
    // FormCreate have to come after it.
    std::tie(btnUloz, btnKoniec) = layOutSaveAndClose(this, Bevel1);

    const QList<std::pair<QWidget*, const char*>> names = {
        {Bevel1, "Bevel1"},
        {Label4, "Label4"},
        {Label1, "Label1"},
        {JvSpinEdit1, "JvSpinEdit1"},
    };
    for (const auto& [w, name] : names)
        w->setObjectName(QLatin1String(name));
    setTabOrder(JvSpinEdit1, btnUloz);
    setTabOrder(btnUloz, btnKoniec);

    connectGuarded(btnUloz, &QPushButton::clicked, this, &TfKorekcia::btnUlozClick);
    connectGuarded(btnKoniec, &QPushButton::clicked, this, &TfKorekcia::btnKoniecClick);
    makeButtonsPlain(this);
    FormCreate();
}

void TfKorekcia::FormCreate()
{
    btnUloz->setIcon(ImageList1(2));
    btnKoniec->setIcon(ImageList1(1));
}

void TfKorekcia::FormShow()
{
    Label4->setText(dm->Work1.asString(QStringLiteral("NAZOV")));
    JvSpinEdit1->setValue(int(dm->Work1.asInteger(QStringLiteral("KOREKCIA"))));
    // A deduction belongs to a team within a competition, not to the team alone, so the key is
    // made of both. CurrentRecordId holds the team here.
    loadVersion(RecordKey::membership(ActiveCompetitionId, CurrentRecordId.toLongLong()));
    JvSpinEdit1->setFocus();
}

void TfKorekcia::btnUlozClick()
{
    try {
        const qint64 team = CurrentRecordId.toLongLong();
        const int points = JvSpinEdit1->value();
        // A false result leaves the window open and RecordSaved untouched. The functions passed in
        // do the write, turn the stored deduction into text, and put it into the field: if the
        // user typed 3 and the store holds 6, the second gives "6" and the third sets the field to
        // 6.
        if (!saveChecked(
                Action::Deduction, ActiveCompetitionId,
                [&](qint64 version) {
                    return EditorData::updateCorrection(dm->Work2, team, ActiveCompetitionId, points,
                                                        version);
                },
                QString::number(points),
                [](const SaveOutcome& o) {
                    return QString::number(o.stored.value(QStringLiteral("KOREKCIA")).toLongLong());
                },
                [this](const SaveOutcome& o) {
                    JvSpinEdit1->setValue(int(o.stored.value(QStringLiteral("KOREKCIA")).toLongLong()));
                    JvSpinEdit1->setFocus();
                },
                {points}))
            return;
        noticeSaved();
    } catch (const ServerUnreachable& e) {
        // The window stays with what was typed; saving again first asks whether this try
        // committed after all.
        MessageBox::error(this, e.message());
        return;
    } catch (const ServerRefused& e) {
        // A refusal is reported and the window stays open, so the number typed is not lost.
        reportRefused(e, Action::Deduction, ActiveCompetitionId);
        return;
    } catch (const std::exception&) {
        // Unlike the two server cases above, this one does not return: the message is shown, then
        // the window closes as after a save.
        noticeNotSaved();
    }
    // Also after a failure, so that the list shows what the database really holds.
    RecordSaved = true;
    accept();
}

void TfKorekcia::btnKoniecClick()
{
    // Work2 is shared with other code through dm, so it is closed and its SQL emptied before
    // leaving. RecordSaved is not touched on this way out.
    dm->Work2.close();
    dm->Work2.clearSql();
    reject();
}
