#pragma once

// The settings group "langlist" of "tavrin.ini", which both programs read:
// a language name a line, with the "/"-separated suffixes of its files.

#include <QStringList>

class QSettings;

struct LanguageList {
    QStringList names;   // as the user wrote them (UTF-8 too), in ascending order
    QStringList values;  // the suffixes of each name, same index

    // The group as ini holds it.
    static LanguageList read(QSettings& ini);
};
