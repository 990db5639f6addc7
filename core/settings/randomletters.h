#pragma once

// Random lowercase letters and digits, for the names the writers give
// their staged copies, records and work folders: a name another process
// is unlikely to take at the same moment (each maker still checks).

#include <QByteArray>
#include <QRandomGenerator>

inline QByteArray randomLetters(int length)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name;
    name.reserve(length);
    for (int i = 0; i < length; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}
