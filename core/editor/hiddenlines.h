#pragma once

// The lines that the extraction view hides (blocks made invisible): an edit
// in that view changes none of them, whatever command makes it.

#include <QStringList>

class QTextBlock;
class QTextDocument;

namespace HiddenLines {

// Whether taking out from..to of the document (putting text in at from when
// the two are equal) leaves every hidden line as it is: its characters, its
// line break (which would join the next line to it) and the line break
// before it (which would join it to the line above). Always true in a
// document without hidden lines.
bool Spared(const QTextDocument* document, int from, int to);
// Whether what is found inside one line (never its line break) may change:
// whether the line is shown. A hidden line keeps all of it.
bool LineSpared(const QTextBlock& line);
// The hidden lines' texts, from the first: a change after which they are
// the same has changed none of them (a line it adds is shown).
QStringList Texts(const QTextDocument* document);

}  // namespace HiddenLines
