#pragma once

#include <QtGlobal>

// The bytes of physical memory of the machine; 0 when the system does not
// say.
qint64 PhysicalMemoryBytes();
