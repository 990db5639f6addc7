#pragma once

// The settings values that the highlighter and the language configuration
// read. tavrin takes them from its settings record; the compare program,
// which keeps a record of its own, installs a source for that record.

#include <QColor>
#include <QStringList>

#include <functional>

struct HighlightSettings {
    // "color/..." keys.
    QColor backcolor;
    QColor editlockbackcolor;
    QColor readonlybackcolor;
    QColor commentcolor;
    QColor reteralcolor;
    QColor keywordcolor;
    QColor reservecolor;
    QColor valuecolor;
    QColor fnamecolor;
    QColor findcolor1;
    QColor findcolor2;

    // Group "langlist": language names and their "/"-separated suffixes.
    QStringList langlistNames;
    QStringList langlistValues;

    using Source = std::function<HighlightSettings()>;

    // The current values: from the installed source, else from the
    // settings record (Settings::Instance).
    static HighlightSettings Current();

    // Installs the source of the values; an empty function restores the
    // settings record.
    static void SetSource(Source source);

    // The values of tavrin's settings record.
    static HighlightSettings FromSettings();
};
