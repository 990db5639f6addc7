#pragma once

// What one load of the grep cache did, reported once at its end.

#include <QMetaType>

struct GrepLoadSummary {
    bool aborted = false;
    int fileCount = 0;                   // files taken from the load's queue
    qulonglong totalChars = 0;           // of every cached text the load reached
    qulonglong totalCompressedChars = 0;
    int tooLargeCount = 0;               // files left out for being larger than the limit
    int sizeLimitMb = 0;                 // that limit (the bigsize setting)
};

Q_DECLARE_METATYPE(GrepLoadSummary)
