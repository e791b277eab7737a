/*
 * Implements a single-selection list whose entries, a text with an attached object, can be dragged
 * to a paired list or within the list itself. A drag begins in startDrag, the list under the
 * pointer accepts or refuses it by the rules of DragOver, and DragDrop then takes the entry out of
 * the source and inserts it into the receiver. The selection is the one record of which entry is
 * chosen. OnChange reports a choice changed by key, left click or setItemIndex, and an entry
 * received by a drop.
 */
#include "records/ListBoxOnChangeU.h"

#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>

const QString TListBox::kMimeType = QStringLiteral("application/x-ligovka-list-entry");

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDropIndicatorShown(true);
}

void TListBox::pairWith(TListBox* partner)
{
    // An old partner that still points here is released; one that has since been paired with
    // another list keeps that link.
    if (m_partner && m_partner != partner && m_partner->m_partner == this)
        m_partner->m_partner = nullptr;
    m_partner = partner;
    const bool on = partner != nullptr;
    setDragEnabled(on);
    setAcceptDrops(on);
    viewport()->setAcceptDrops(on);
    setDragDropMode(on ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
}

void TListBox::setDragDropListBox(TListBox* partner)
{
    // pairWith sets one side, so it runs once on each list. With nullptr the first call also
    // clears the old partner's link back.
    pairWith(partner);
    if (partner)
        partner->pairWith(this);
}

int TListBox::ItemIndex() const
{
    // The selection is asked, not currentRow(): after deleteEntry the view may still have a
    // current row although nothing is selected.
    const QModelIndexList chosen = selectionModel()->selectedIndexes();
    return chosen.isEmpty() ? -1 : chosen.first().row();
}

void TListBox::setItemIndex(int index)
{
    if (index >= 0 && index < count()) {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        clearSelection();
        setCurrentRow(-1);
    }
    // Sent even when the index is the one already chosen, unlike the key and mouse handlers, which
    // compare first.
    Q_EMIT OnChange(this);
}

QString TListBox::ActiveString() const
{
    const int i = ItemIndex();
    return i < 0 ? QString() : entryText(i);
}

QVariant TListBox::ActiveObject() const
{
    const int i = ItemIndex();
    return i < 0 ? QVariant() : entryObject(i);
}

void TListBox::addEntry(const QString& text, const QVariant& object)
{
    insertEntry(count(), text, object);
}

void TListBox::insertEntry(int index, const QString& text, const QVariant& object)
{
    auto* entry = new QListWidgetItem(text);
    entry->setData(Qt::UserRole, object);
    // An index outside the list is pulled to its nearest end: -1 inserts at the top, 9 in a list
    // of 3 appends. The list then owns the entry.
    insertItem(std::clamp(index, 0, count()), entry);
}

void TListBox::deleteEntry(int index)
{
    // takeItem hands over ownership, so the entry must be deleted here. For an index out of range
    // it gives nullptr, which delete ignores.
    delete takeItem(index);
    clearSelection();
}

QString TListBox::entryText(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry ? entry->text() : QString();
}

QVariant TListBox::entryObject(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry ? entry->data(Qt::UserRole) : QVariant();
}

QStringList TListBox::entries() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts.append(entryText(i));
    return texts;
}

bool TListBox::DragOver(const QObject* source, bool accepted) const
{
    if (!m_partner)
        return accepted;
    // With a partner set, other widgets and other programs are refused, whatever the toolkit
    // answered.
    return (source == this && m_allowInternalDrag) || source == m_partner;
}

void TListBox::DragDrop(TListBox* source, const QPoint& point)
{
    if (!source || source->ItemIndex() < 0)
        return;
    // Taken before the deletion: inside one list an entry dragged downwards lands after the
    // entry it was dropped on, one dragged upwards before it.
    int position = indexAt(point).row();
    const QString text = source->ActiveString();
    const QVariant object = source->ActiveObject();
    source->deleteEntry(source->ItemIndex());
    if (position < 0)
        position = count();
    // In A, B, C, dragging A onto C takes position 2; the deletion leaves B, C and the insertion
    // gives B, C, A. Dragging C onto A takes position 0 and gives C, A, B.
    insertEntry(position, text, object);
    Q_EMIT OnChange(this);
}

void TListBox::startDrag(Qt::DropActions)
{
    if (ItemIndex() < 0)
        return;
    // The drop moves the entry itself, so the drag only carries the text for other programs.
    auto* mime = new QMimeData;
    mime->setData(kMimeType, ActiveString().toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // Blocks until the drop is over. The result is not used, because DragDrop has already removed
    // the entry; the base class would remove the selected rows after a move.
    drag->exec(Qt::MoveAction);
}

void TListBox::dragEnterEvent(QDragEnterEvent* e)
{
    QListWidget::dragEnterEvent(e);
    answerDrag(e);
}

void TListBox::dragMoveEvent(QDragMoveEvent* e)
{
    // The base class goes first for its drop indicator and scrolling; answerDrag then replaces its
    // verdict.
    QListWidget::dragMoveEvent(e);
    answerDrag(e);
}

void TListBox::answerDrag(QDragMoveEvent* e)
{
    if (!m_partner)
        return; // a list without a partner keeps the toolkit's answer
    if (DragOver(e->source(), e->isAccepted())) {
        e->setDropAction(Qt::MoveAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void TListBox::dropEvent(QDropEvent* e)
{
    if (!m_partner) {
        QListWidget::dropEvent(e);
        return;
    }
    auto* source = qobject_cast<TListBox*>(e->source());
    // The cast gives nullptr for a drag from another program or another kind of widget, and such a
    // drop is refused.
    if (!DragOver(source, false) || !source) {
        e->ignore();
    } else {
        DragDrop(source, e->position().toPoint());
        e->setDropAction(Qt::MoveAction);
        e->accept();
    }
    // The base class is not called on this path, so the end of its drag state, scrolling and
    // indicator is done by hand.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
}

void TListBox::keyPressEvent(QKeyEvent* e)
{
    const int before = ItemIndex();
    QListWidget::keyPressEvent(e);
    if (ItemIndex() != before)
        Q_EMIT OnChange(this);
}

void TListBox::mousePressEvent(QMouseEvent* e)
{
    const int before = ItemIndex();
    QListWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && ItemIndex() != before)
        Q_EMIT OnChange(this);
}
