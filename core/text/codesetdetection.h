#pragma once

// Decides the character code and the line break of a text from a sample of
// its first bytes. Given the whole text (DetectFile, DetectContent), it reads
// on past the sample for what the sample cannot tell: the first line break
// of a text whose sample holds none, and the first bytes that tell the code
// of a text whose sample is ASCII alone.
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
    // The format of a sample, where nothing follows. A sample of at most 4
    // bytes gets the settings' new-file code (Default among them), or the
    // code of its byte-order mark. The line break is one the sample holds;
    // a sample without one gets the new-file line break.
    static TextFormat Detect(const char* buffer, quint32 length, const DetectionSettings& settings);

    // Detects a file from its first codechksize bytes, reading on past them
    // where they do not tell.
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
