#include "widgets/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The type column of the file list: Qt names the kinds of files in English.
class SlovakFileTypes : public QFileIconProvider
{
public:
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QStringLiteral("Priečinok");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("Súbor") : QStringLiteral("Súbor %1").arg(suffix.toUpper());
    }
};

// Where the dialog opens: the folder remembered, else the documents folder, never the folder
// the program happened to be started in.
QString openingFolder(const QString* remembered)
{
    if (remembered && !remembered->isEmpty() && QFileInfo(*remembered).isDir())
        return *remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// The texts, the folder and the name offered, set after the modes (which set texts of their
// own); then the dialog runs. The path chosen, or empty when the user cancelled.
QString run(QFileDialog& dialog, const FilePick& pick, const QString& nameLabel, const QString& typeLabel,
            const QString& accept)
{
    dialog.setObjectName(pick.objectName);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Priečinok:"));
    dialog.setLabelText(QFileDialog::FileName, nameLabel);
    dialog.setLabelText(QFileDialog::FileType, typeLabel);
    dialog.setLabelText(QFileDialog::Accept, accept);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("&Zrušiť"));
    // One for the whole run: the dialog's file list reads it from its own thread and may
    // still do so while the dialog is being destroyed.
    static SlovakFileTypes types;
    dialog.setIconProvider(&types);
    dialog.setDirectory(openingFolder(pick.folder));
    if (!pick.suggested.isEmpty())
        dialog.selectFile(pick.suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString withEnding(QString path, const FilePick& pick, const QString& chosenFilter)
{
    if (pick.suffixes.isEmpty())
        return path;
    if (pick.ending == Ending::WhenNone) {
        if (QFileInfo(path).suffix().isEmpty())
            path += QLatin1Char('.') + pick.suffixes.constFirst();
        return path;
    }
    for (const QString& suffix : pick.suffixes)
        if (path.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
            return path;
    const qsizetype chosen = pick.filters.indexOf(chosenFilter);
    return path + QLatin1Char('.') + pick.suffixes.value(chosen < 0 ? 0 : chosen, pick.suffixes.constFirst());
}

QString pickFile(QWidget* parent, const FilePick& pick, bool save)
{
    QFileDialog dialog(parent, pick.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(pick.filters);
    if (save && !pick.suffixes.isEmpty())
        dialog.setDefaultSuffix(pick.suffixes.constFirst());
    QString path = run(dialog, pick, QStringLiteral("Názov súboru:"), QStringLiteral("Typ súboru:"),
                       save ? QStringLiteral("&Uložiť") : QStringLiteral("&Otvoriť"));
    if (path.isEmpty())
        return {};
    if (save)
        path = withEnding(path, pick, dialog.selectedNameFilter());
    if (pick.folder)
        *pick.folder = QFileInfo(path).absolutePath();
    return path;
}

} // namespace

QString pickFileToSave(QWidget* parent, const FilePick& pick)
{
    return pickFile(parent, pick, true);
}

QString pickFileToOpen(QWidget* parent, const FilePick& pick)
{
    return pickFile(parent, pick, false);
}

QString pickFolder(QWidget* parent, const FilePick& pick)
{
    QFileDialog dialog(parent, pick.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    QString path = run(dialog, pick, QStringLiteral("Názov priečinka:"), QStringLiteral("Typ:"),
                       QStringLiteral("&Vybrať"));
    if (!path.isEmpty() && pick.folder)
        *pick.folder = path;
    return path;
}
