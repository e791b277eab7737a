/*
 * Shows the recorded changes of one record in a modal, read-only window, and supplies the button
 * that editors place among their own. The constructor does all the work: it builds the controls,
 * reads the history through dm->ADOConnection1, fills the table and fits rows, columns and window
 * to the result. The list is not read again later, so each opening needs a new object.
 * addHistoryButton only creates and places its button; connecting it is left to the caller.
 */
#include "records/UHistoria.h"

#include "core/records/History.h"
#include "records/EditorMakeup.h"
#include "widgets/Images.h"
#include "widgets/Udm.h"
#include "widgets/WindowMakeup.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

// The layout among `layout` and those inside it that holds the widget.
QBoxLayout* rowHolding(QLayout* layout, QWidget* w)
{
    // Items that hold a widget or a spacer have no layout, so the recursion arrives here with null
    // for each of them, and also for an editor without a layout.
    if (!layout)
        return nullptr;
    // indexOf sees only the direct items of a layout, so a match is the row itself and not an
    // outer layout around it. A widget placed directly in a grid is not found, as only box layouts
    // count.
    if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->indexOf(w) >= 0)
        return box;
    for (int i = 0; i < layout->count(); ++i) {
        if (QBoxLayout* found = rowHolding(layout->itemAt(i)->layout(), w))
            return found;
    }
    return nullptr;
}

} // namespace

TfHistoria::TfHistoria(const QString& table, qint64 record, const QString& heading, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fHistoria"));
    setWindowTitle(QStringLiteral("História"));
    setModal(true);
    makeFixedWindow(this);
    setBackground(this, kEditorBackground);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    Label1 = new QLabel(heading, bevel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText); // a name is shown as typed, never as markup
    setBold(Label1);
    LV1 = new QTableWidget(0, 4, bevel);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setHorizontalHeaderLabels(
        {QStringLiteral("Kedy"), QStringLiteral("Kto"), QStringLiteral("Zmena"), QStringLiteral("Údaje")});
    LV1->verticalHeader()->hide();
    LV1->horizontalHeader()->setStretchLastSection(true);
    LV1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LV1->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV1->setSelectionMode(QAbstractItemView::SingleSelection);
    LV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV1->setShowGrid(false);
    LV1->setWordWrap(true);
    LV1->setMinimumSize(700, 260);
    // A long change takes more lines once the columns have their widths.
    connect(LV1->horizontalHeader(), &QHeaderView::sectionResized, LV1, &QTableWidget::resizeRowsToContents);
    Label2 = new QLabel(QStringLiteral("Zmeny tohto záznamu sa zatiaľ nezapisovali."), bevel);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* column = new QVBoxLayout(bevel);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(Label1);
    column->addWidget(LV1, 1);
    column->addWidget(Label2);

    btnZavri = new QPushButton(ImageList1(1), QStringLiteral("&Zavrieť"), this);
    btnZavri->setObjectName(QStringLiteral("btnZavri"));
    btnZavri->setMinimumSize(105, 33);
    btnZavri->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnZavri);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bevel, 1);
    layout->addLayout(buttons);
    connect(btnZavri, &QPushButton::clicked, this, &QDialog::accept);

    // Newest first: the question asked of it is mostly who changed the record last.
    const QList<History::Entry> changes = History::recordHistory(dm->ADOConnection1, table, record);
    // Read once and shared by all rows, because describeChange takes the names for every entry.
    const History::Names names = History::currentNames(dm->ADOConnection1);
    LV1->setRowCount(int(changes.size()));
    int row = 0;
    // The entries are walked from the back, with the table row counted forwards: of three changes,
    // the last one goes to row 0 and the first to row 2.
    for (auto it = changes.crbegin(); it != changes.crend(); ++it, ++row) {
        const QStringList cells = {it->when.toString(QStringLiteral("d. M. yyyy HH:mm")), it->who, it->change,
                                   History::describeChange(*it, &names)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            LV1->setItem(row, c, item);
        }
    }
    // Exactly one of the table and the message is visible. This is settled before adjustSize, so
    // that the hidden one takes no room in the window.
    LV1->setVisible(!changes.isEmpty());
    Label2->setVisible(changes.isEmpty());
    // The first three columns fit their contents; the last one stretches over what is left, and
    // its long texts wrap there.
    for (int i = 0; i < 3; ++i)
        LV1->resizeColumnToContents(i);
    // Heights depend on where the text wraps, so this has to follow the column widths.
    LV1->resizeRowsToContents();
    LV1->setCurrentCell(0, 0);
    LV1->setFocus();
    adjustSize();
    centreOnDesktop(this);
}

void TfHistoria::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The rows take their heights once the columns have their final widths.
    QTimer::singleShot(0, LV1, &QTableWidget::resizeRowsToContents);
}

QPushButton* addHistoryButton(QWidget* editor, QPushButton* beside)
{
    auto* button = new QPushButton(QStringLiteral("&História"), editor);
    button->setObjectName(QStringLiteral("btnHistoria"));
    button->setMinimumSize(105, 33);
    // In a dialog a push button is auto-default unless told otherwise, and Enter could then open
    // the history instead of serving the editor.
    button->setAutoDefault(false);
    // When no box layout holds `beside`, the button is still a child of the editor and is still
    // returned, but no layout positions it.
    if (QBoxLayout* row = rowHolding(editor->layout(), beside))
        row->insertWidget(0, button);
    return button;
}
