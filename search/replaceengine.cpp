#include "search/replaceengine.h"

#include <QTextCursor>
#include <QTextDocument>

namespace ReplaceEngine {

int replaceMatch(QTextCursor& cursor, const FindPattern& pattern, const FindMatch& match, const QString& replacement)
{
    cursor.setPosition(match.start);
    cursor.setPosition(match.end, QTextCursor::KeepAnchor);
    if (replacement.isEmpty()) {
        cursor.removeSelectedText();
        if (pattern.joinsLineOnEmptyReplacement() && !cursor.atEnd())
            cursor.deleteChar();
    } else {
        cursor.insertText(pattern.replacementFor(match, replacement));
    }
    return cursor.position();
}

Result replaceAll(QTextDocument* document, int from, const FindPattern& pattern, const QString& replacement,
    const Progress& progress, int progressStep)
{
    Result result;
    if (!document || !pattern.isValid())
        return result;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    int position = qMax(0, from);
    for (;;) {
        const int end = document->characterCount() - 1;
        if (position >= end) {
            result.reachedEnd = true;
            break;
        }
        const FindMatch match = pattern.findForward(document, position);
        if (!match.isValid())
            break;
        position = replaceMatch(cursor, pattern, match, replacement);
        if (match.isEmpty())
            ++position;
        ++result.count;
        if (progress && progressStep > 0 && result.count % progressStep == 0)
            progress(result.count, position, document->characterCount() - 1);
    }
    cursor.endEditBlock();
    return result;
}

}  // namespace ReplaceEngine
