#pragma once

#include <QDate>
#include <QString>

// The Slovak short date ("15. 2. 2025"), in which dates are shown and compared.
QString ShortDateText(const QDate& date);
// True when the short format shows the day, the month and the whole year, so that two days
// with the same short text are the same day.
bool ShortDateIsWholeDate();
