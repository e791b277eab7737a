#pragma once

#include <QDateTime>

// The program's "now". Tests set a fixed moment; the program leaves it on the system clock.
namespace Clock {
QDateTime now();
void setFixed(const QDateTime& moment); // an invalid moment returns to the system clock
} // namespace Clock
