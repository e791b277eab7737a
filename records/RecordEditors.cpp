/*
 * Keeps the editor dialog for each browse mode through weak pointers, so a destroyed editor reads
 * back as nullptr.
 */
#include "records/RecordEditors.h"

#include <QDialog>
#include <QPointer>
#include <array>

namespace {
// Indexed by the mode itself; slot 0 stays empty.
std::array<QPointer<QDialog>, 5> g_editors;
}

void setRecordEditor(int mode, QDialog* editor)
{
    if (mode >= 1 && mode <= 4)
        g_editors[size_t(mode)] = editor;
}

QDialog* recordEditor(int mode)
{
    return mode >= 1 && mode <= 4 ? g_editors[size_t(mode)].data() : nullptr;
}
