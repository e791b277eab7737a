/*
 * Gives the system time, or the fixed moment while a valid one is set.
 */
#include "core/util/Clock.h"

namespace {
QDateTime g_fixed;
}

QDateTime Clock::now()
{
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime& moment)
{
    g_fixed = moment;
}
