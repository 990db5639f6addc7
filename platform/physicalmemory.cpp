/*
 * Multiplies the system's page count by its page size.
 */
#include "platform/physicalmemory.h"

#include <unistd.h>

qint64 PhysicalMemoryBytes()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf answers -1 for a value it cannot give.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Widened first, so that a 32-bit long cannot overflow.
    return qint64(pages) * pageSize;
}
