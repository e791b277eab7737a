/*
 * Clears the process's dumpable flag on Linux; elsewhere the call does nothing.
 */
#include "core/util/Privacy.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

void keepMemoryPrivate()
{
#ifdef __linux__
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}
