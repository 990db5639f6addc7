#pragma once

// Display columns within a line: 1-based, each character (a code point: a
// surrogate pair is one character) in the cells of a width rule, tabs to
// the next tab stop (CharType::NextColumn). The editor's rule unless a
// caller names its own; no index returned here falls between the halves of
// a pair. Every walk over columns goes through Next.

#include "core/text/chartype.h"

#include <QString>

namespace DisplayColumn {

using Rule = CharType::WidthRule;

// One character of a line: where it ends and the column after it.
struct Step {
    int end;
    int column;
};

// Steps over the character at index i (before `to`) that starts at column:
// a surrogate pair whose both halves lie before `to` counts as one
// character.
Step Next(const QString& text, int i, int to, int column, int tabWidth, Rule rule = Rule::Display);

// The column reached after the characters from index `from` up to `to`
// (exclusive), starting at column 1.
int At(const QString& text, int from, int to, int tabWidth, Rule rule = Rule::Display);

// The index from `from` on (never beyond `to`) of the last position whose
// column does not exceed `column`: a wide character or a tab that would pass
// the column is not stepped over.
int IndexAtColumn(const QString& text, int from, int to, int column, int tabWidth, Rule rule = Rule::Display);

// The leading white space of a line to copy onto a new line whose cursor
// stood at `column`: characters are taken one at a time, and taking stops
// after the one that starts at `column` or beyond, or after `column`
// characters.
QString LeadingIndent(const QString& line, int column, int tabWidth);

}  // namespace DisplayColumn
