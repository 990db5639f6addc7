// Copy, cut and paste through the system clipboard and the clipboard stack,
// and the line copy, cut and push.

#include "core/editor/textedit.h"

#include "core/editor/documentrecord.h"

#include "core/settings/keywordhistory.h"
#include "core/editor/insertlimit.h"
#include "core/editor/processbuffers.h"
#include "core/settings/settings.h"
#include "core/text/linelimit.h"
#include "core/widgets/plaintext.h"
#include "core/widgets/prompt.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QRegExp>
#include <QTextBlock>

namespace {

QClipboard* clipboard()
{
    return QApplication::clipboard();
}

}  // namespace

QString TextEdit::ClipboardText(const QTextCursor& cursor)
{
    // Other programs expect line feeds, not paragraph separators.
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void TextEdit::StoreCutText(const QString& text)
{
    clipboard()->setText(text, QClipboard::Clipboard);
    ProcessBuffers* buffers = ProcessBuffers::Instance();
    buffers->StackBufPush(text);
    lastCopyText = text;
    buffers->BoxBufClear();
}

void TextEdit::Copy()
{
    // The copy command copies a box as its key does.
    if (boxselMode) {
        BoxCopyCut(false);
        return;
    }
    ProcessBuffers* buffers = ProcessBuffers::Instance();
    buffers->BoxBufClear();
    if (IsExtractionView()) {
        CopyCutVisibleLines(false, true);
        return;
    }
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    const QString text = ClipboardText(cursor);
    clipboard()->setText(text, QClipboard::Clipboard);
    if (Settings::Instance()->chk_stackpaste) {
        buffers->StackBufPush(text);
        lastCopyText = text;
    }
}

void TextEdit::Cut()
{
    if (isReadOnly() || IsEditLocked())
        return;
    if (IsExtractionView()) {
        CopyCutVisibleLines(true, true);
        return;
    }
    if (boxselMode) {
        BoxCopyCut(true);
        return;
    }
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    // A cut that would join two lines into one too long leaves the
    // clipboard as it was too.
    if (!removalKeepsLineLimit(cursor)) {
        TellLineTooLong();
        return;
    }
    const QString text = ClipboardText(cursor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    StoreCutText(text);
    ensureCursorVisible();
    ScheduleLayoutCopy();
}

void TextEdit::Paste()
{
    if (isReadOnly() || IsEditLocked() || IsExtractionView())
        return;
    ProcessBuffers* buffers = ProcessBuffers::Instance();
    const bool stackOption = Settings::Instance()->chk_stackpaste;
    QString text = clipboard()->text(QClipboard::Clipboard);
    if (buffers->BoxBufHasLines()) {
        // The rows may come from any editor of the process. A clipboard
        // that passed through another program may hold CR LF line ends.
        QString plain = text;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (text.isEmpty() || plain == buffers->BoxBufText()) {
            BoxPaste();
            return;
        }
        buffers->BoxBufClear();
    }
    if (stackOption && (text.isEmpty() || text == lastCopyText) && buffers->StackBufCount() > 0) {
        text = buffers->StackBufPop();
        clipboard()->setText(text, QClipboard::Clipboard);
    }
    if (!AcceptsInsert(textCursor(), text))
        return;
    textCursor().insertText(text);
    if (stackOption && !clipboard()->text(QClipboard::Clipboard).isEmpty())
        clipboard()->clear(QClipboard::Clipboard);
    ensureCursorVisible();
    ScheduleLayoutCopy();
}

void TextEdit::StackPaste()
{
    if (isReadOnly() || IsEditLocked() || IsExtractionView())
        return;
    ProcessBuffers* buffers = ProcessBuffers::Instance();
    if (buffers->StackBufCount() > 0)
        clipboard()->setText(buffers->StackBufPop(), QClipboard::Clipboard);
    const QString text = clipboard()->text(QClipboard::Clipboard);
    if (AcceptsInsert(textCursor(), text))
        textCursor().insertText(text);
}

void TextEdit::StackBufClear()
{
    ProcessBuffers::Instance()->StackBufClear();
}

QMenu* TextEdit::BuildSelectPasteMenu()
{
    const ProcessBuffers* buffers = ProcessBuffers::Instance();
    const int count = buffers->StackBufCount();
    if (count < 1)
        return nullptr;
    QMenu* menu = new QMenu(this);
    const int entries = qMin(Settings::Instance()->selpastemax, count);
    static const QRegExp leadingSpace(QStringLiteral("^\\s+"));
    for (int i = 0; i < entries; ++i) {
        const int index = count - 1 - i;
        QString label = buffers->StackBufAt(index);
        label.replace(QLatin1Char('\n'), QLatin1String("- "));
        label.remove(leadingSpace);
        if (label.size() > 40)
            label = label.left(40) + QLatin1String(" ...");
        QAction* action = menu->addAction(PlainText::actionText(label));
        action->setData(index);
        connect(action, &QAction::triggered, this, &TextEdit::PasteSelected);
    }
    return menu;
}

void TextEdit::SelectPaste()
{
    QMenu* menu = BuildSelectPasteMenu();
    if (!menu)
        return;
    menu->exec(mapToGlobal(cursorRect().bottomLeft()));
    delete menu;
    ensureCursorVisible();
    ScheduleLayoutCopy();
}

void TextEdit::PasteSelected()
{
    // The extraction view takes no paste.
    const QAction* action = qobject_cast<QAction*>(sender());
    if (!action || IsExtractionView())
        return;
    const QString text = ProcessBuffers::Instance()->StackBufAt(action->data().toInt());
    clipboard()->setText(text, QClipboard::Clipboard);
    if (!AcceptsInsert(textCursor(), text))
        return;
    textCursor().insertText(text);
    ensureCursorVisible();
    ScheduleLayoutCopy();
}

void TextEdit::LineCopyCut(bool copy)
{
    // A hidden line of the extraction view (a jump may put the cursor on
    // one) is neither copied nor cut.
    const int at = textCursor().position();
    if (!SparesHiddenLines(at, at))
        return;
    cancelRequested = false;
    emit SignalBeingProcess();
    // The visual line is found through the layout, which a cursor cannot use
    // inside an edit block, so before the block starts.
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    const int lineStart = LineStartPosition(&cursor);
    cursor.movePosition(QTextCursor::EndOfLine);
    const int lineEnd = cursor.position();
    const QTextBlock block = cursor.block();
    // The visual line is the whole block unless wrapping split the block.
    const bool wholeBlock = lineStart == block.position() && lineEnd == block.position() + block.length() - 1;
    cursor.setPosition(lineStart);
    cursor.setPosition(lineEnd, QTextCursor::KeepAnchor);
    const QString line = cursor.selectedText();
    cursor.beginEditBlock();
    if (copy) {
        cursor.setPosition(lineStart);
        cursor.insertText(line + QLatin1Char('\n'));
    } else {
        cursor.removeSelectedText();
        if (wholeBlock) {
            // Only the block's own line break goes with the line; the last
            // line of the document has none.
            if (!cursor.atEnd())
                cursor.deleteChar();
            ProcessBuffers::Instance()->StackBufPush(line + QLatin1Char('\n'));
        } else {
            // A piece of a wrapped line: nothing beyond the piece is removed.
            ProcessBuffers::Instance()->StackBufPush(line);
        }
    }
    cursor.endEditBlock();
    if (!copy)
        setTextCursor(cursor);
    cancelRequested = false;
    emit SignalEndProcess();
    SlotCursorPositionChanged();
    ensureCursorVisible();
    ScheduleLayoutCopy();
}

void TextEdit::LinePush()
{
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::StartOfLine);
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    ProcessBuffers::Instance()->StackBufPush(cursor.selectedText() + QLatin1Char('\n'));
}

void TextEdit::InsertString(const QString& text)
{
    if (isReadOnly() || IsEditLocked() || text.isEmpty())
        return;
    // As typed text: over a selection that spans hidden lines of the
    // extraction view, its visible parts go and the text goes in there.
    const QTextCursor cursor = textCursor();
    if (KeepHiddenLines(cursor.selectionStart(), cursor.selectionEnd()) == HiddenLineEdit::Refused)
        return;
    if (AcceptsInsert(textCursor(), text))
        textCursor().insertText(text);
}

void TextEdit::InsertWord()
{
    if (isReadOnly() || IsEditLocked())
        return;
    const QAction* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const int n = action->data().toInt();
    const QString word = action->text();
    InsertString(word);
    Settings* s = Settings::Instance();
    if (n > 3 && s->keywordHistory)
        s->keywordHistory->Add(word, s->replace_case, s->replace_word, s->replace_regexp, 2);
    ensureCursorVisible();
}

bool TextEdit::AcceptsInsert(const QTextCursor& at, const QString& text)
{
    if (insertKeepsLineLimit(at, text))
        return true;
    TellLineTooLong();
    return false;
}

void TextEdit::TellLineTooLong()
{
    Prompt::warning(this, QStringLiteral("tavrin"), LineLimit::editRefusal());
}

void TextEdit::insertFromMimeData(const QMimeData* source)
{
    // A drop and the middle button's paste come in here; the extraction
    // view takes neither, as it takes no paste. What comes in is an edit in
    // this view, whichever view has the focus.
    const DocumentRecord::Input input(Record(), this);
    if (IsExtractionView())
        return;
    if (source && source->hasText() && !AcceptsInsert(textCursor(), source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

bool TextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    // A drag over the extraction view is turned away, so that its source
    // keeps what it offered.
    return !IsExtractionView() && QPlainTextEdit::canInsertFromMimeData(source);
}

QMimeData* TextEdit::createMimeDataFromSelection() const
{
    if (!IsExtractionView())
        return QPlainTextEdit::createMimeDataFromSelection();
    QMimeData* data = new QMimeData;
    data->setText(VisibleSelectionText());
    return data;
}
