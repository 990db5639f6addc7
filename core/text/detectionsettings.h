#pragma once

// The settings values that code detection reads. tavrin takes them from its
// settings record; the compare program, which keeps a record of its own,
// installs a source for that record.

#include <functional>

struct DetectionSettings {
    int codechksize = 8192;        // bytes of a file that detection reads
    int newfileDetectsize = 2048;  // newfile/detectsize
    int newfileCodeset = 1;        // newfile/codeset
    int newfileLb = 2;             // newfile/lb

    using Source = std::function<DetectionSettings()>;

    // The current values: from the installed source, else from the
    // settings record (Settings::Instance).
    static DetectionSettings Current();

    // Installs the source of the values; an empty function restores the
    // settings record.
    static void SetSource(Source source);
};
