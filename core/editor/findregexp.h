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
