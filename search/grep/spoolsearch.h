#pragma once

// One search of a loaded SignalSpool, run to its end from the calling
// thread's event loop by a reader without a window (tavrin-bench, tests).
//
// The spool's buffer of result lines is bounded and its workers wait for
// room once it is full, so a reader must take the lines while the search
// runs, as the Auto Grep panel does on its timer: one that took them only
// after the end would wait for ever on a search with many hits.

#include <QString>
#include <QStringList>
#include <QVector>

class SignalSpool;

struct SpoolSearchRequest {
    QStringList paths;
    QString mask;
    QString keyword;
    bool ignoreCase = false;
    bool word = false;
    bool regexp = false;
};

struct SpoolSearchResult {
    // Every result line in the order the result view gets them.
    QVector<QString> lines;
    // The search was aborted (SignalSpool::abort); lines then holds what
    // was taken before.
    bool aborted = false;
};

// The spool lives on a thread of its own and has loaded its files (scan).
SpoolSearchResult runSpoolSearch(SignalSpool* spool, const SpoolSearchRequest& request);
