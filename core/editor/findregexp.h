#pragma once

#include <QRegExp>
#include <QString>

// The pattern that finds and highlights a find keyword, from the three
// search options. With the regular-expression option off the keyword is
// matched literally; with it on, only "|" is escaped, so a keyword never
// splits into alternatives. Whole words wrap it in "\b". The find core
// builds its plain-text expression from the same pattern.
QString MakeFindPattern(const QString& keyword, bool wholeWord, bool regularExpression);

// The expression of that pattern; an empty keyword gives an empty
// expression.
QRegExp MakeFindRegExp(const QString& keyword, bool ignoreCase, bool wholeWord, bool regularExpression);

// A backslash followed by n in a regular-expression pattern becomes "$", so
// that it matches at a line end (a document is searched line by line); an
// escaped backslash stays as it is. With alsoLineBreaks, a line-break
// character of the pattern becomes "$" too. changed, when given, is set to
// true when anything was replaced (and left alone otherwise).
QString LineEndsAsAnchors(const QString& pattern, bool alsoLineBreaks, bool* changed = nullptr);
