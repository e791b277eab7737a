#pragma once

#include "core/records/BrowseList.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

class Query;

// The search in a records list: which input a column is searched with, the three ways a
// value matches, and one step through the list. No widgets here.

enum class SearchInput { None, Text, Number, Date };

// The input the search dialog shows for the list `mode` and the searched field.
SearchInput searchInputFor(BrowseList mode, const QString& field);

// Only a to z are raised to capitals; every other character stays as it is.
QString upperAsciiLetters(const QString& text);
// The value begins with the typed text (an empty text matches every value).
bool textMatches(const QString& value, const QString& typed);
// Both numbers read the same as general decimal text (15 significant digits).
bool numberMatches(double value, double typed);
// Both fall on the same day in the user's short date format.
bool dateMatches(const QDateTime& value, const QDate& typed);

// The same three rules, made once for the field of the opened list: each reads the stored
// value of the current row by position and compares it with what was typed, prepared once.
// A field the list does not have fails as the rules above do, on the first row looked at.
using RowMatcher = std::function<bool(const Query&)>;
RowMatcher textMatcher(const Query& list, const QString& field, const QString& typed);
RowMatcher numberMatcher(const Query& list, const QString& field, double typed);
RowMatcher dateMatcher(const Query& list, const QString& field, const QDate& typed);

// One press of "Hľadaj": steps forward from the current row until `matches` holds for the
// row or the end of the list is reached. The current row is looked at only when it is the
// last one. Without a match the list goes back to its first row. Returns whether it found one.
bool searchStep(Query& list, const std::function<bool(const Query&)>& matches);
