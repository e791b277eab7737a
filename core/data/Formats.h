#pragma once

#include <QDate>
#include <QString>

// The user's short date format (the locale's), in which dates are shown and compared.
QString ShortDateText(const QDate& date);
