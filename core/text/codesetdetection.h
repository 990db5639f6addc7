#pragma once

// Decides the character code (a codeset index, see codesets.h) and the
// line-break kind of a text from a sample of its first bytes.
//
// The detector keeps no state: build one on the stack for a call. Detect
// may run on any thread at the same time and never shows anything. DetectFile
// shows the "Auto Detection" box when it falls back to the default code
// "Default"; off the GUI thread it waits for the GUI thread to show it, so a
// thread that the GUI thread waits for must not call it (grep workers read
// the file themselves and call Detect).

#include "core/text/codesets.h"

#include <QObject>
#include <QString>

class CodesetDetection : public QObject
{
    Q_OBJECT

public:
    // DetectFile's answer for a sample with four zero bytes in a row.
    static constexpr int Binary = -2;

    explicit CodesetDetection(QObject* parent = nullptr);

    // Returns a codeset index 0..13 and always sets lineBreak (0 CR, 1 LF,
    // 2 CRLF). A sample of at most 4 bytes gets the settings' new-file
    // codeset and line break (the code of its byte-order mark when it begins
    // with one); 0 comes back only then.
    int Detect(const char* buffer, quint32 length, int& lineBreak) const;

    // Detects the first codechksize bytes of a file. Returns Binary (and
    // leaves lineBreak alone) for a sample with four zero bytes in a row; a
    // file that cannot be read gets the new-file defaults.
    int DetectFile(const QString& path, int& lineBreak) const;

    // True for a value outside the code-point ranges a text is expected to use.
    static bool IsUnknownCodePoint(quint32 value);

    // The binary test of DetectFile, also for callers that read the file
    // themselves: four zero bytes in a row, unless the sample reads as
    // UTF-32 text (in either byte order every 32-bit unit is a known,
    // non-zero code point), where such runs span two characters.
    static bool LooksBinary(const char* data, quint32 length);
};
