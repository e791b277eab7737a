/*
 * Adds a team or renames one, in the same small window with a single name field. The constructor
 * builds the widgets once and FormShow fills them for the record at hand, so IsNewRecord,
 * CurrentRecordId and, for a rename, the row in dm->Work1 have to be set before it runs. Saving
 * strips and checks the name, then inserts or updates through dm->Work2, the query the name check
 * uses too. RecordSaved and the dialog result carry the outcome back.
 */
#include "records/UPriOprMuzstvo.h"

#include "core/records/EditorData.h"
#include "core/records/Rights.h"
#include "core/store/ServerStore.h"
#include "records/EditorFields.h"
#include "records/EditorMakeup.h"
#include "records/EditorWindow.h"
#include "records/UHistoria.h"
#include "widgets/Images.h"
#include "widgets/MessageBox.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"
#include "widgets/WindowMakeup.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfPriOprMuzstvo* fPriOprMuzstvo = nullptr;

TfPriOprMuzstvo::TfPriOprMuzstvo(QWidget* parent) : TEditorWindow(parent)
{
    setObjectName(QStringLiteral("fPriOprMuzstvo"));
    makeFixedWindow(this);
    setBackground(this, kEditorBackground);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Label4 = new QLabel(QStringLiteral("Názov:"), Bevel1);
    Label4->setObjectName(QStringLiteral("Label4"));
    setBold(Label4);
    adpEdit1 = new TAdpEdit(Bevel1);
    adpEdit1->setObjectName(QStringLiteral("adpEdit1"));
    adpEdit1->setMaxLength(50);
    adpEdit1->setValidator(new TNameValidator(adpEdit1));
    adpEdit1->setMinimumWidth(300);
    Label4->setBuddy(adpEdit1);
    auto* row = new QHBoxLayout(Bevel1);
    row->setContentsMargins(16, 16, 16, 16);
    row->addWidget(Label4);
    row->addWidget(adpEdit1, 1);

    // Both button pointers are uninitialised until this assignment, so the history button, the tab
    // order and the connections have to come after it.
    std::tie(btnUloz, btnKoniec) = layOutSaveAndClose(this, Bevel1);
    btnHistoria = addHistoryButton(this, btnUloz);

    // setTabOrder puts its second widget right after its first, so the pairs have to run in
    // sequence to form one chain: name, save, close, history.
    setTabOrder(adpEdit1, btnUloz);
    setTabOrder(btnUloz, btnKoniec);
    setTabOrder(btnKoniec, btnHistoria);
    connectGuarded(btnUloz, &QPushButton::clicked, this, &TfPriOprMuzstvo::btnUlozClick);
    connectGuarded(btnKoniec, &QPushButton::clicked, this, &TfPriOprMuzstvo::btnKoniecClick);
    connectGuarded(btnHistoria, &QPushButton::clicked, this, &TfPriOprMuzstvo::btnHistoriaClick);
    makeButtonsPlain(this);
    // Comes last because it sets icons on btnUloz and btnKoniec.
    FormCreate();
}

void TfPriOprMuzstvo::FormCreate()
{
    btnUloz->setIcon(ImageList1(2));
    btnKoniec->setIcon(ImageList1(1));
}

void TfPriOprMuzstvo::FormShow()
{
    if (IsNewRecord) {
        setWindowTitle(QStringLiteral("Pridanie mužstva"));
        adpEdit1->clear();
    } else {
        setWindowTitle(QStringLiteral("Oprava mužstva"));
        adpEdit1->setText(dm->Work1.asString(QStringLiteral("NAZOV")));
        loadVersion(RecordKey::team(CurrentRecordId.toLongLong()));
    }
    // Read back from the field, so that it holds the text just as the field took it.
    LoadedName = adpEdit1->text();
    // A team being added has no id yet, and the history is looked up by CurrentRecordId.
    btnHistoria->setEnabled(!IsNewRecord);
    adpEdit1->setFocus();
}

void TfPriOprMuzstvo::btnUlozClick()
{
    // A name loaded from a file written elsewhere may hold them; it is saved without.
    const QString name = EditorData::withoutControlCharacters(adpEdit1->text());
    if (name.isEmpty()) {
        MessageBox::error(this, QStringLiteral("Nezadali ste názov !"));
        adpEdit1->setFocus();
        return;
    }
    if (EditorData::countSameName(dm->Work2, EditorData::NameTable::Teams, name, IsNewRecord, LoadedName) !=
        0) {
        MessageBox::error(this, QStringLiteral("Zadaný názov už existuje !\r\nZadajte iný názov !"));
        // When adding, LoadedName is empty and the rejected name is cleared; when renaming, the
        // old name comes back.
        adpEdit1->setText(LoadedName);
        adpEdit1->setFocus();
        return;
    }
    try {
        if (IsNewRecord) {
            const InsertOutcome saved = EditorData::insertTeam(dm->Work2, name, &SaveKey1);
            CurrentRecordId = QString::number(saved.id);
            // Say the first try stored "Alfa" but its answer was lost, and the user then typed
            // "Beta". The insert returns the id of "Alfa" with both flags set, and the block below
            // renames that team to "Beta" in the same click.
            if (saved.earlier && saved.changed) {
                // The try whose answer was lost stored the name typed then: the one typed since
                // goes over it, as a change of the user's own new team.
                IsNewRecord = false;
                LoadedName = name;
                SaveKey1.renew();
                editStored(RecordKey::team(saved.id), 1);
            }
        }
        // Tested again and not written as an else, because the insert above may just have cleared
        // IsNewRecord.
        if (!IsNewRecord) {
            const qint64 id = CurrentRecordId.toLongLong();
            // False keeps the window open. The callback that fills the field also moves LoadedName
            // on to the stored name, so that both agree for the next save.
            if (!saveChecked(
                    Action::ChangeTeam, 0,
                    [&](qint64 version) { return EditorData::updateTeam(dm->Work2, id, name, version); },
                    name,
                    [](const SaveOutcome& o) { return o.stored.value(QStringLiteral("NAZOV")).toString(); },
                    [this](const SaveOutcome& o) {
                        adpEdit1->setText(o.stored.value(QStringLiteral("NAZOV")).toString());
                        LoadedName = adpEdit1->text();
                        adpEdit1->setFocus();
                    },
                    {name}))
                return;
        }
        noticeSaved();
    } catch (const ServerUnreachable& e) {
        // The window stays with what was typed; saving again first asks whether this try
        // committed after all.
        MessageBox::error(this, e.message());
        return;
    } catch (const ServerRefused& e) {
        // IsNewRecord is read at this point, so a refusal of the rename that follows an earlier
        // insert is reported as a change and not as an addition.
        reportRefused(e, IsNewRecord ? Action::AddTeam : Action::ChangeTeam, 0);
        return;
    } catch (const std::exception&) {
        noticeNotSaved();
    }
    // Also after a failure, so that the list shows what the database really holds.
    RecordSaved = true;
    accept();
}

void TfPriOprMuzstvo::btnHistoriaClick()
{
    TfHistoria(QStringLiteral("MUZSTVA"), CurrentRecordId.toLongLong(),
               QStringLiteral("Mužstvo %1").arg(LoadedName), this)
        .exec();
}

void TfPriOprMuzstvo::btnKoniecClick()
{
    // Work2 is used by other code through dm as well, so it is left closed and without SQL.
    dm->Work2.close();
    dm->Work2.clearSql();
    reject();
}
