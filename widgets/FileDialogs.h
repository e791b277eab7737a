#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The program's one dialog for picking a file or a folder: Qt's own, not the desktop's, so that
// every text on it is ours and Slovak. It never asks about a file that exists (its question
// would have English buttons): the caller asks.

// How a name to save gets its ending.
enum class Ending {
    WhenNone,     // the type's ending when the name has none: "zaloha.bak" stays as typed
    UnlessListed, // the chosen type's ending unless the name ends with one of the types' own
};

// Every member has its default, so that a pick names only what it needs (GCC warns of a member
// left out of a designated initializer otherwise).
struct FilePick
{
    QString title{};
    QString objectName{};
    QStringList filters{};  // the types shown ("Dokument PDF (*.pdf)"), the first chosen at first
    QStringList suffixes{}; // to save: the ending of each type, without the dot
    Ending ending = Ending::WhenNone;
    QString suggested{}; // the name offered; empty for none
    // The folder remembered for this kind of pick for the run: the dialog opens there (the
    // documents folder the first time, or when it is gone) and keeps the folder picked in it.
    // Null: it always opens in the documents folder.
    QString* folder = nullptr;
};

// The file to save, with its ending; empty when the user cancelled.
QString pickFileToSave(QWidget* parent, const FilePick& pick);
// An existing file; empty when the user cancelled.
QString pickFileToOpen(QWidget* parent, const FilePick& pick);
// A folder; empty when the user cancelled.
QString pickFolder(QWidget* parent, const FilePick& pick);
