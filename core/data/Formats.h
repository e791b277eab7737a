#pragma once

#include <QDate>
#include <QString>

// The Slovak short date ("15. 2. 2025"), in which dates are shown and compared.
QString ShortDateText(const QDate& date);
