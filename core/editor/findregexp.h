#pragma once

#include <QRegExp>
#include <QString>

// The expression that finds and highlights a find keyword, from the three
// search options. With the regular-expression option off the keyword is
// matched literally; with it on, only "|" is escaped, so a keyword never
// splits into alternatives. An empty keyword gives an empty expression.
QRegExp MakeFindRegExp(const QString& keyword, bool ignoreCase, bool wholeWord, bool regularExpression);
