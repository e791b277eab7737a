#pragma once

#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

// The English words Qt shows by itself when a translation is missing: standard buttons,
// context menus of the fields, the calendar's month and day names. A Slovak window shows none.
namespace EnglishWords {

const QStringList& words();

// The listed words in one visible text; "&" access marks and a shortcut after a tab are ignored.
QStringList in(const QString& text);

// Every listed word a user can see on a shown window: its caption, the texts of its labels,
// buttons, group boxes, tabs, list items and headers, tool tips and placeholder texts, the
// menu bar with all its menus, button menus, and the calendar of every date field. Each hit is
// given as "where: text".
QStringList onWindow(QWidget* window);

// The same for a menu and its submenus.
QStringList onMenu(const QMenu* menu, const QString& where);

// Opens the context menu of a field as the menu key does, reads it and closes it.
// `opened` tells whether any menu came up.
QStringList inContextMenu(QWidget* field, bool* opened = nullptr);

// The fields of a window whose context menu a user can open: entry fields, spin and date
// fields and text areas, each once (an entry field inside a spin field is the spin field's).
QList<QWidget*> fieldsWithContextMenu(QWidget* window);

} // namespace EnglishWords
