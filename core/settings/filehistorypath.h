#pragma once

// The file an entry of the file history ("filehistory.ini") names: the text
// before its last "." (the path may hold dots itself); the whole text when
// it has none.

#include <QString>

inline QString fileHistoryPath(const QString& entry)
{
    const int dot = entry.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? entry : entry.left(dot);
}
