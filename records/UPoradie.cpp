/*
 * Lets the user put together a custom order of criteria for teams level on points, one for a
 * running competition and one for a finished one. Both halves are built by makePart and behave
 * alike. setRule spreads a TieRule over the controls and rule() reads it back; between the two the
 * controls themselves are the only state, with the order of the rows as the priority and the ticks
 * as the selection. A caller sets the rule, runs the dialog and reads rule() if it was accepted.
 */
#include "records/UPoradie.h"

#include "records/EditorMakeup.h"
#include "widgets/SlotGuard.h"
#include "widgets/WindowMakeup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Each row carries its criterion as a number under this role, so readList depends neither on the
// label nor on where the row has been moved.
constexpr int kCriterionRole = Qt::UserRole;

void fillList(QListWidget* list, const TieList& chosen)
{
    list->clear();
    // The chosen criteria first, in their order, then the others unticked.
    QList<TieCriterion> order = chosen.criteria;
    // Every criterion not chosen is added once, in the order of tieCriteria(). With A, B, C and D
    // available and C, A chosen, the rows are C and A ticked, then B and D unticked.
    for (const TieCriterionInfo& i : tieCriteria())
        if (!order.contains(i.criterion))
            order.append(i.criterion);
    for (TieCriterion c : order) {
        // Giving the list to the constructor appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(tieCriterionInfo(c).label, list);
        item->setData(kCriterionRole, int(c));
        // Drop is left out on purpose of the drag order: rows that do not accept drops can only be
        // dropped between, so a dragged criterion never lands on another and replaces it.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                       Qt::ItemIsDragEnabled);
        item->setCheckState(chosen.criteria.contains(c) ? Qt::Checked : Qt::Unchecked);
    }
    // A row is made current so that the move buttons have something to act on at once.
    list->setCurrentRow(0);
}

// Only ticked rows are kept, from top to bottom. The places of unticked rows are not stored, so
// the next fillList puts them below the ticked ones.
TieList readList(const TfPoradie::ListPart& part)
{
    TieList out;
    for (int i = 0; i < part.criteria->count(); ++i) {
        const QListWidgetItem* item = part.criteria->item(i);
        if (item->checkState() == Qt::Checked)
            out.criteria.append(TieCriterion(item->data(kCriterionRole).toInt()));
    }
    out.opakovat = part.opakovat->isChecked();
    out.lenOdohrate = part.lenOdohrate->isChecked();
    out.spolocne = part.spolocne->isChecked();
    out.vyhryPredBodmi = part.vyhryPredBodmi->isChecked();
    return out;
}

void moveCurrent(QListWidget* list, int by)
{
    const int row = list->currentRow();
    const int to = row + by;
    // The current row is -1 when there is none. Moving the first row up gives -1 and moving the
    // last of five down gives 5; both are ignored.
    if (row < 0 || to < 0 || to >= list->count())
        return;
    // The row is taken out before it is put back, so `to` counts in the shortened list and is also
    // its final place. Moving row 1 of five down: four remain, and it returns at index 2. It is
    // the same item, so its tick and criterion go with it.
    list->insertItem(to, list->takeItem(row));
    // Taking the row out moved the current row elsewhere; setting it back lets repeated presses
    // carry the same criterion further.
    list->setCurrentRow(to);
}

} // namespace

TfPoradie::TfPoradie(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fPoradie"));
    setWindowTitle(QStringLiteral("Vlastné poradie pri rovnosti bodov"));
    setModal(true);
    makeFixedWindow(this);
    setBackground(this, kEditorBackground);
    auto* grid = new QGridLayout(this);
    auto* hint = new QLabel(QStringLiteral("Zaškrtnite kritériá a tlačidlami Vyššie a Nižšie ich zoraďte; "
                                           "rozhodujú zhora nadol."),
                            this);
    hint->setWordWrap(true);
    grid->addWidget(hint, 0, 0, 1, 2);
    Running = makePart(QStringLiteral("Počas súťaže"), QStringLiteral("Running"), grid, 0);
    Finished = makePart(QStringLiteral("Po skončení súťaže"), QStringLiteral("Finished"), grid, 1);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnZrus = new QPushButton(QStringLiteral("Zrušiť"), this);
    btnZrus->setObjectName(QStringLiteral("btnZrus"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnZrus);
    // The two parts fill grid rows 1 to 7 of their columns, so the buttons stay below them.
    grid->addLayout(buttons, 9, 0, 1, 2);
    connectGuarded(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connectGuarded(btnZrus, &QPushButton::clicked, this, &QDialog::reject);
    // Fills both lists from a default rule, so the dialog can be used and read even if the caller
    // sets none. Both parts must exist by now.
    setRule(TieRule{});
}

// Builds one half in the given grid column. The result holds plain pointers; the widgets belong to
// the dialog. `name` ends each object name, which keeps the two halves apart.
TfPoradie::ListPart TfPoradie::makePart(const QString& title, const QString& name, QGridLayout* grid,
                                        int column)
{
    ListPart part;
    auto* label = new QLabel(title, this);
    setBold(label);
    part.criteria = new QListWidget(this);
    part.criteria->setObjectName(QStringLiteral("LB%1").arg(name));
    part.criteria->setMinimumSize(300, 200);
    // Dragging is a second way to reorder, beside the buttons, and works within one list only.
    part.criteria->setDragDropMode(QAbstractItemView::InternalMove);
    label->setBuddy(part.criteria);
    auto* up = new QPushButton(QStringLiteral("Vyššie"), this);
    auto* down = new QPushButton(QStringLiteral("Nižšie"), this);
    up->setObjectName(QStringLiteral("btnVyssie%1").arg(name));
    down->setObjectName(QStringLiteral("btnNizsie%1").arg(name));
    auto* moves = new QHBoxLayout;
    moves->addWidget(up);
    moves->addWidget(down);
    moves->addStretch(1);
    part.opakovat =
        new QCheckBox(QStringLiteral("Vzájomné kritériá znovu pre tých, čo ostali na rovnosti"), this);
    part.lenOdohrate = new QCheckBox(QStringLiteral("Vzájomné zápasy len keď sú všetky odohraté"), this);
    part.spolocne = new QCheckBox(QStringLiteral("Pri úplnej zhode spoločné miesto (5.–6.)"), this);
    part.opakovat->setObjectName(QStringLiteral("CBOpakovat%1").arg(name));
    part.lenOdohrate->setObjectName(QStringLiteral("CBLenOdohrate%1").arg(name));
    part.spolocne->setObjectName(QStringLiteral("CBSpolocne%1").arg(name));
    part.vyhryPredBodmi = new QCheckBox(QStringLiteral("Najprv počet víťazstiev, potom body (FIVB)"), this);
    part.vyhryPredBodmi->setObjectName(QStringLiteral("CBVyhryPredBodmi%1").arg(name));
    grid->addWidget(label, 1, column);
    grid->addWidget(part.criteria, 2, column);
    grid->addLayout(moves, 3, column);
    grid->addWidget(part.opakovat, 4, column);
    grid->addWidget(part.lenOdohrate, 5, column);
    grid->addWidget(part.spolocne, 6, column);
    grid->addWidget(part.vyhryPredBodmi, 7, column);
    // The lambdas copy this pointer. `part` is a local returned by value, so a reference to it
    // would be dangling by the time a button is pressed.
    QListWidget* list = part.criteria;
    connectGuarded(up, &QPushButton::clicked, this, [list] { moveCurrent(list, -1); });
    connectGuarded(down, &QPushButton::clicked, this, [list] { moveCurrent(list, 1); });
    return part;
}

void TfPoradie::setRule(const TieRule& rule)
{
    // The pairs hold pointers, so the loop works on the dialog's own parts and on the rule as
    // passed in, without copies.
    for (const auto& [part, list] :
         {std::pair{&Running, &rule.running}, std::pair{&Finished, &rule.finished}}) {
        fillList(part->criteria, *list);
        part->opakovat->setChecked(list->opakovat);
        part->lenOdohrate->setChecked(list->lenOdohrate);
        part->spolocne->setChecked(list->spolocne);
        part->vyhryPredBodmi->setChecked(list->vyhryPredBodmi);
    }
}

TieRule TfPoradie::rule() const
{
    // The result is marked as the custom rule whatever rule setRule was given, even if the user
    // changed nothing.
    return TieRule{kCustomTieRule, readList(Running), readList(Finished)};
}
