#pragma once

// How a keyword typed into a keyword line becomes the text that is searched
// or inserted. "\t" and "\n" below are the two characters backslash-t and
// backslash-n; "\\t" and "\\n" the three characters backslash, backslash, t
// (or n).

#include <QString>

namespace KeywordEscape {

// A "\\t" anywhere keeps every "\t" as it is and turns "\\t" into "\t";
// otherwise every "\t" becomes a TAB.
QString applyTabRule(const QString& text);

// A "\\n" anywhere keeps every "\n" as it is and turns "\\n" into "\n";
// otherwise every "\n" becomes a line break (U+2029, the document's
// paragraph separator).
QString applyLineBreakRule(const QString& text);

// Both rules, the tab rule first.
QString apply(const QString& text);

}  // namespace KeywordEscape
