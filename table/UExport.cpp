/*
 * Shows lines of text in an editor, selects them all whenever the window opens, and puts them on
 * the clipboard. Lines enter the editor joined by a bare line feed; only
 * createMimeDataFromSelection, which the button's copy and the copy key both reach, turns the
 * breaks into CR LF.
 */
#include "table/UExport.h"

#include "core/table/HtmlFragment.h"
#include "widgets/Fonts.h"
#include "widgets/Images.h"
#include "widgets/SlotGuard.h"
#include "widgets/WindowMakeup.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocumentFragment>

TfExport* fExport = nullptr;

QStringList TExportMemo::lines() const
{
    QStringList l = toPlainText().split(QLatin1Char('\n'));
    // A closing line break leaves an empty last piece, which is no line: "a\nb\n" gives a and b,
    // and an empty memo gives no lines.
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

QMimeData* TExportMemo::createMimeDataFromSelection() const
{
    const QTextCursor c = textCursor();
    QStringList l = c.selection().toPlainText().split(QLatin1Char('\n'));
    // A selection that ends inside a line does not end it; one that reaches the end of the
    // text ends its last line like every other.
    const bool toEnd = c.selectionEnd() >= document()->characterCount() - 1;
    QString text = l.join(QStringLiteral("\r\n"));
    // Selecting all of "a\nb" gives "a\r\nb\r\n". If the text already ends in a break, the last
    // piece is empty and the join has written the final CR LF. Split returns at least one piece,
    // so last() is valid.
    if (toEnd && !l.last().isEmpty())
        text += QStringLiteral("\r\n");
    auto* mime = new QMimeData;
    mime->setText(text);
    return mime;
}

TfExport::TfExport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fExport"));
    setWindowTitle(QStringLiteral("Export HTML"));
    setModal(true);
    resize(632, 446);
    setFont(uiFontPoints(QStringLiteral("MS Sans Serif"), 8));

    MemoP = new TExportMemo(this);
    MemoP->setObjectName(QStringLiteral("MemoP"));
    MemoP->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoP->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoP->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                              QStringLiteral("Kopírovať"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(ImageList1(1), QStringLiteral("&Späť"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        b->setFont(uiFont(QStringLiteral("MS Sans Serif"), 16));
        // Neither button is the default or the cancel one: Enter and Esc close nothing.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->resize(113, 33);
    }
    setTabOrder(MemoP, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TfExport::BitBtn1Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &TfExport::BitBtn2Click);
}

void TfExport::setLines(const QStringList& lines)
{
    MemoP->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfExport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window; the
    // position and the user's selection are then left alone.
    if (!event->spontaneous()) {
        centreOnDesktop(this);
        FormShow();
    }
}

// The constructor resizes the window before its children exist. Qt holds the event back until the
// window is first shown, when the pointers used here are set.
void TfExport::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The memo follows the window on all four sides; the buttons stay at the bottom left.
    MemoP->setGeometry(0, 0, width() - 2, height() - 53);
    BitBtn1->move(207, height() - 41);
    BitBtn2->move(334, height() - 41);
}

void TfExport::FormShow()
{
    MemoP->setFocus();
    MemoP->selectAll();
}

void TfExport::BitBtn1Click()
{
    // copy takes only what is selected, so a partial selection is widened to the whole text first.
    MemoP->setFocus();
    MemoP->selectAll();
    MemoP->copy();
}

void TfExport::BitBtn2Click()
{
    close();
}

void TfExport::keyPressEvent(QKeyEvent* event)
{
    // Having no default button does not stop Esc, which QDialog handles by itself, so the keys end
    // here.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
