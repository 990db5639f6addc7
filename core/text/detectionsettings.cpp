/*
 * Turns the two stored indexes into a format, each falling back separately.
 */
#include "core/text/detectionsettings.h"

TextFormat DetectionSettings::newFileFormat() const
{
    return TextFormat{Codesets::fromIndex(newfileCodeset).value_or(Codeset::ShiftJis),
        LineBreaks::fromIndex(newfileLb).value_or(LineBreak::CRLF)};
}
