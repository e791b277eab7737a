#pragma once

#include <QString>

// A count with the noun in the form Slovak gives it after that number: "1 súťaž", "3 súťaže",
// "5 súťaží", "0 súťaží". The three forms are the caller's: one, two to four, five and more.
QString countText(qint64 n, const QString& one, const QString& twoToFour, const QString& many);
