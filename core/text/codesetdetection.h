#pragma once

// Decides the character code and the line break of a text from a sample of
// its first bytes.
//
// Detection keeps no state, may run on any thread at the same time and
// never shows anything: a caller on the GUI thread tells the user when the
// result is Undecided.

#include "core/text/detectionsettings.h"
#include "core/text/textformat.h"

#include <QString>

// What DetectFile found.
struct DetectionResult {
    enum Status {
        Detected,   // format is the file's (or the new-file format for a file that cannot be read)
        Undecided,  // no code could be told: format is the new-file format
        Binary,     // four zero bytes in a row; format is the new-file format
    };

    Status status = Detected;
    TextFormat format;
};

class CodesetDetection
{
public:
    // The format of a sample; the code is Default only for a sample of at
    // most 4 bytes whose new-file code is Default (such a sample gets the
    // settings' new-file format).
    static TextFormat Detect(const char* buffer, quint32 length, const DetectionSettings& settings);

    // Detects the first codechksize bytes of a file.
    static DetectionResult DetectFile(const QString& path, const DetectionSettings& settings);
    // The same for a file's content that the caller has read already.
    static DetectionResult DetectContent(const char* data, qint64 size, const DetectionSettings& settings);

    // True for a value outside the code-point ranges a text is expected to use.
    static bool IsUnknownCodePoint(quint32 value);

    // The binary test of DetectFile, also for callers that read the file
    // themselves: four zero bytes in a row, unless the sample reads as
    // UTF-32 text (in either byte order every 32-bit unit is a known,
    // non-zero code point), where such runs span two characters.
    static bool LooksBinary(const char* data, quint32 length);
};
