/*
 * Maps picture numbers to the standard icons of the style in use at the time of the call.
 */
#include "widgets/Images.h"

#include <QApplication>
#include <QStyle>

QIcon ImageList1(int index)
{
    QStyle* style = QApplication::style();
    switch (index) {
    case 1:
        return style->standardIcon(QStyle::SP_DialogCloseButton);
    case 2:
        return style->standardIcon(QStyle::SP_DialogSaveButton);
    case 7:
        return style->standardIcon(QStyle::SP_FileDialogContentsView);
    default:
        // Unknown numbers get a plain file icon.
        return style->standardIcon(QStyle::SP_FileIcon);
    }
}
