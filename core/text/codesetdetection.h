#pragma once

// Decides the character code and the line break of a text from a sample of
// its first bytes. Given the whole text (DetectFile, DetectContent), it reads
// on past the sample for what the sample cannot tell: the first line break
// of a text whose sample holds none, the first bytes that tell the code of a
// text whose sample is ASCII alone, and whether a text whose sample reads as
// UTF-8 stays well-formed UTF-8 to its end.
//
// Detection keeps no state, may run on any thread at the same time and
// never shows anything: a caller on the GUI thread tells the user when the
// result is Undecided.

#include "core/text/detectionsettings.h"
#include "core/text/textformat.h"

#include <QString>

#include <optional>

// What DetectFile found.
struct DetectionResult {
    enum Status {
        Detected,   // format is the file's (or the new-file format for a file that cannot be read)
        Undecided,  // no code could be told: format is the new-file format
        Binary,     // four zero bytes in a row; format is the new-file format
    };

    Status status = Detected;
    TextFormat format;
    // Set while format is UTF-8 only because the bytes detection looked at
    // are well-formed UTF-8 and the text goes on past them unchecked
    // (Utf8Check::ByReader): the format the other rules give, which is the
    // text's when the text is not well-formed UTF-8 to its end.
    std::optional<TextFormat> ifNotUtf8;

    // The format of a text that is, or is not, well-formed UTF-8 to its end.
    TextFormat settled(bool wellFormedUtf8) const
    {
        return ifNotUtf8 && !wellFormedUtf8 ? *ifNotUtf8 : format;
    }
};

class CodesetDetection
{
public:
    // The format of a sample, where nothing follows. A sample of at most 4
    // bytes gets the settings' new-file code (Default among them), or the
    // code of its byte-order mark. The line break is one the sample holds;
    // a sample without one gets the new-file line break.
    static TextFormat Detect(const char* buffer, quint32 length, const DetectionSettings& settings);

    // Who holds a UTF-8 found in the bytes detection reads against the rest
    // of the text: a short word of EUC-JP can be well-formed UTF-8 too, and
    // only the bytes past it may tell.
    enum class Utf8Check {
        // Detection reads on to the end of the text: the result is final.
        WholeText,
        // The caller reads the whole text next and settles the result with
        // what it finds there (DetectionResult::settled), so that nothing is
        // read twice.
        ByReader,
    };

    // Detects a file from its first codechksize bytes, reading on past them
    // where they do not tell.
    static DetectionResult DetectFile(
        const QString& path, const DetectionSettings& settings, Utf8Check check = Utf8Check::WholeText);
    // The same for a file's content that the caller has read already.
    static DetectionResult DetectContent(const char* data, qint64 size, const DetectionSettings& settings,
        Utf8Check check = Utf8Check::WholeText);

    // True for a value outside the code-point ranges a text is expected to use.
    static bool IsUnknownCodePoint(quint32 value);

    // The binary test of DetectFile, also for callers that read the file
    // themselves: four zero bytes in a row, unless the sample reads as
    // UTF-32 text (in either byte order every 32-bit unit is a known,
    // non-zero code point), where such runs span two characters.
    static bool LooksBinary(const char* data, quint32 length);
};
