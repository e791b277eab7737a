/*
 * Puts the texts of a QPrintDialog into Slovak by looking each one up in a fixed table, and keeps
 * its properties button hidden. The widgets are found by type among the dialog's children, so the
 * code does not depend on the dialog's layout. The translation runs once at the call and once more
 * from the event loop. A second pass does no harm, since no Slovak text in the table is also a
 * key.
 */
#include "publish/SlovakDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

namespace {

// Keeps a widget hidden that its dialog shows again whenever it picks a printer.
class StayHidden : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the event while the widget is still being shown, so the hiding is queued
        // until control is back in the event loop.
        if (event->type() == QEvent::Show)
            QMetaObject::invokeMethod(watched, "hide", Qt::QueuedConnection);
        // The event is let through, so the widget finishes its own handling of it before it is
        // hidden.
        return false;
    }
};

const QHash<QString, QString>& printTexts()
{
    // A key has to equal the dialog's text exactly, colon and capitals included; "Page Set"
    // without its colon would not be found.
    static const QHash<QString, QString> texts{
        {QStringLiteral("Off"), QStringLiteral("Vypnutá")},
        {QStringLiteral("Long side binding"), QStringLiteral("Väzba na dlhšej strane")},
        {QStringLiteral("Short side binding"), QStringLiteral("Väzba na kratšej strane")},
        {QStringLiteral("Double Sided Printing"), QStringLiteral("Obojstranná tlač")},
        {QStringLiteral("Pages"), QStringLiteral("Strany")},
        {QStringLiteral("Page Set:"), QStringLiteral("Výber strán:")},
        {QStringLiteral("All Pages"), QStringLiteral("Všetky strany")},
        {QStringLiteral("Odd Pages"), QStringLiteral("Nepárne strany")},
        {QStringLiteral("Even Pages"), QStringLiteral("Párne strany")},
        {QStringLiteral("Cancel"), QStringLiteral("Zrušiť")},
        {QStringLiteral("Specify pages or ranges separated by commas. Ranges are specified by two numbers "
                        "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9."),
         QStringLiteral("Strany alebo rozsahy strán oddelené čiarkami, rozsah dvomi číslami so spojovníkom. "
                        "Napríklad 3,5-7,9 vytlačí strany 3, 5, 6, 7 a 9.")},
    };
    return texts;
}

void translate(QWidget& dialog)
{
    const QHash<QString, QString>& t = printTexts();
    // A text missing from the table comes back as it was, so printer names and texts already in
    // Slovak stay.
    const auto slovak = [&t](const QString& s) { return t.value(s, s); };
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        b->setText(slovak(b->text()));
    for (QLabel* l : dialog.findChildren<QLabel*>())
        l->setText(slovak(l->text()));
    for (QGroupBox* g : dialog.findChildren<QGroupBox*>())
        g->setTitle(slovak(g->title()));
    // Only the shown text of an item changes; its position, its data and the current choice stay.
    for (QComboBox* c : dialog.findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i)
            c->setItemText(i, slovak(c->itemText(i)));
    for (QWidget* w : dialog.findChildren<QWidget*>())
        if (!w->toolTip().isEmpty())
            w->setToolTip(slovak(w->toolTip()));
    // The Cancel button is found by its role, so it is put into Slovak even when its text, with a
    // mnemonic for instance, matches no key.
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel))
            cancel->setText(QStringLiteral("Zrušiť"));
}

} // namespace

void slovakPrintDialog(QPrintDialog& dialog)
{
    // The printer's properties (CUPS job options, banner pages, page sizes) have no Slovak
    // texts at all, and the outputs are laid out for A4 portrait anyway.
    if (auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"))) {
        properties->hide();
        // hide() covers the present state and the filter each later show. The button owns the
        // filter, which goes away with it.
        properties->installEventFilter(new StayHidden(properties));
    }
    // Call this before exec(): the zero timer below then fires in the dialog's own event loop.
    // With the dialog as its context, the timer does nothing once the dialog is destroyed.
    translate(dialog);
    // Some texts are set again when the dialog opens and picks its printer.
    QTimer::singleShot(0, &dialog, [&dialog] { translate(dialog); });
}
