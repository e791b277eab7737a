/*
 * Keeps the registered dialog of each list in guarded pointers, so an editor destroyed elsewhere
 * reads back as nullptr.
 */
#include "records/RecordEditors.h"

#include <QDialog>
#include <QPointer>
#include <array>

namespace {
std::array<QPointer<QDialog>, 5> g_editors;
}

namespace {
bool hasEditor(BrowseList mode)
{
    // The enum value is the index, so this range must fit the array.
    return int(mode) >= int(BrowseList::Teams) && int(mode) <= int(BrowseList::Corrections);
}
} // namespace

void setRecordEditor(BrowseList mode, QDialog* editor)
{
    if (hasEditor(mode))
        g_editors[size_t(mode)] = editor;
}

QDialog* recordEditor(BrowseList mode)
{
    return hasEditor(mode) ? g_editors[size_t(mode)].data() : nullptr;
}
