#pragma once

// What the user is told where the expression engine gave up a search
// (FindMatch::overLimit): every command that searches says it alike, naming
// the work it stopped and, where it knows it, the line.

#include <QString>

class QTextDocument;
struct FindMatch;

namespace SearchGaveUp {

// The line (counted from 1) of document where the search gave up.
int line(const QTextDocument* document, const FindMatch& gaveUp);

// work: what was stopped ("置換", "検索", "抽出"...).
QString message(const QString& work);
// line: where the search was given up, counted from 1.
QString message(const QString& work, int line);

}  // namespace SearchGaveUp
