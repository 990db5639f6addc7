#include "search/replaceengine.h"

#include "core/editor/insertlimit.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

namespace ReplaceEngine {

namespace {

// What one replacement changed, to put it back.
struct Made {
    int start;
    int length;
    QString removed;
};

void putBack(QTextCursor& cursor, const QVector<Made>& made)
{
    for (int i = made.size() - 1; i >= 0; --i) {
        cursor.setPosition(made.at(i).start);
        cursor.setPosition(made.at(i).start + made.at(i).length, QTextCursor::KeepAnchor);
        cursor.insertText(made.at(i).removed);
    }
}

}  // namespace

Edit editFor(QTextDocument* document, const FindPattern& pattern, const FindMatch& match, const QString& replacement)
{
    Edit edit;
    edit.at = QTextCursor(document);
    edit.at.setPosition(match.start);
    int end = match.end;
    if (replacement.isEmpty()) {
        // The line break after the match goes too; the document's end has
        // none.
        if (pattern.joinsLineOnEmptyReplacement() && end < document->characterCount() - 1)
            ++end;
    } else {
        edit.text = pattern.replacementFor(match, replacement);
    }
    edit.at.setPosition(end, QTextCursor::KeepAnchor);
    return edit;
}

int replaceMatch(QTextCursor& cursor, const FindPattern& pattern, const FindMatch& match, const QString& replacement)
{
    const Edit edit = editFor(cursor.document(), pattern, match, replacement);
    cursor.setPosition(edit.at.anchor());
    cursor.setPosition(edit.at.position(), QTextCursor::KeepAnchor);
    cursor.insertText(edit.text);
    return cursor.position();
}

Result replaceAll(QTextDocument* document, int from, const FindPattern& pattern, const QString& replacement,
    const Progress& progress, int progressStep)
{
    Result result;
    if (!document || !pattern.isValid())
        return result;
    const bool wasModified = document->isModified();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    QVector<Made> made;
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
        const Edit edit = editFor(document, pattern, match, replacement);
        // The lines are not laid out before the edit block ends: a line
        // too long is taken back before Qt would shape it.
        if (!insertKeepsLineLimit(edit.at, edit.text)) {
            putBack(cursor, made);
            result = Result();
            result.lineTooLong = true;
            break;
        }
        made.append({edit.at.selectionStart(), int(edit.text.size()),
            edit.at.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'))});
        position = replaceMatch(cursor, pattern, match, replacement);
        if (match.isEmpty())
            ++position;
        ++result.count;
        if (progress && progressStep > 0 && result.count % progressStep == 0)
            progress(result.count, position, document->characterCount() - 1);
    }
    cursor.endEditBlock();
    if (result.lineTooLong)
        document->setModified(wasModified);
    return result;
}

}  // namespace ReplaceEngine
