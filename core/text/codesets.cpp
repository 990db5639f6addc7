#include "core/text/codesets.h"

#include "core/text/detectionsettings.h"

#include <QTextCodec>

#include <cstring>

const char* const codesetNames[CodesetCount] = {
    "Default",
    "Shift-JIS",
    "EUC-JP",
    "ISO 2022-JP",
    "UTF-8",
    "UTF-8 Bom",
    "UTF-16BE",
    "UTF-16BE Bom",
    "UTF-16LE",
    "UTF-16LE Bom",
    "UTF-32BE",
    "UTF-32BE Bom",
    "UTF-32LE",
    "UTF-32LE Bom",
};

const char* const lineBreakNames[2 * LineBreakCount] = {"CR", "LF", "CRLF", "\r", "\n", "\r\n"};

namespace {

// The names Qt knows the codecs by. Qt's own lookup ignores punctuation only
// in some builds, so the table names are not handed to it directly.
const char* const qtCodecNames[CodesetCount] = {
    nullptr,
    "Shift_JIS",
    "EUC-JP",
    "ISO-2022-JP",
    "UTF-8",
    "UTF-8",
    "UTF-16BE",
    "UTF-16BE",
    "UTF-16LE",
    "UTF-16LE",
    "UTF-32BE",
    "UTF-32BE",
    "UTF-32LE",
    "UTF-32LE",
};

}  // namespace

int newFileCodeset()
{
    const int codeset = DetectionSettings::Current().newfileCodeset;
    return codeset >= 0 && codeset < CodesetCount ? codeset : 1;
}

int newFileLineBreak()
{
    const int lineBreak = DetectionSettings::Current().newfileLb;
    return lineBreak >= 0 && lineBreak < LineBreakCount ? lineBreak : 2;
}

bool codesetHasBom(int codeset)
{
    if (codeset < 1 || codeset >= CodesetCount)
        return false;
    const char* bom = std::strstr(codesetNames[codeset], "Bom");
    return bom && bom != codesetNames[codeset];
}

QTextCodec* codecForCodeset(int codeset)
{
    if (codeset < 0 || codeset >= CodesetCount)
        return nullptr;
    if (codeset == 0)
        return QTextCodec::codecForLocale();
    if (QTextCodec* codec = QTextCodec::codecForName(qtCodecNames[codeset]))
        return codec;
    // A Qt that knows the codec only by the table's spelling.
    return QTextCodec::codecForName(codesetNames[codesetHasBom(codeset) ? codeset - 1 : codeset]);
}
