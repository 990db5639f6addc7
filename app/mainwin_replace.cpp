// The replace commands of the replace bar: skip, replace one, replace all
// after the cursor, and the commands that open, close and swap the bar.

#include "app/mainwin.h"

#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "core/text/utilities.h"
#include "core/text/findpattern.h"
#include "search/currentsearch.h"
#include "search/keywordescape.h"
#include "search/lineinputwidget.h"
#include "search/replaceengine.h"
#include "ui_mainwin.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTextCursor>
#include <QToolBar>

// The search of the replace commands: keyword 3 with the options of bar 3.
// All three commands search a keyword the same way, line breaks included.
struct MainWin::ReplaceSearch {
    // Holds the keyword after MakeReplaceSearch has resolved its escapes, except for a regular
    // expression, which is held as typed.
    FindPattern pattern;
};

namespace {

const int ReplaceHistoryMax = 100;

// A match of the pattern that covers exactly the selection, so a target
// that was edited since it was found is not replaced.
FindMatch matchAtSelection(const FindPattern& pattern, const QTextCursor& cursor)
{
    // The search starts at the selection and must end with it. With 10 to 14 selected, a match
    // from 12 to 14 or from 10 to 16 is turned down, and the caller gets a FindMatch for which
    // isValid() is false.
    const FindMatch m = pattern.findForward(cursor.document(), cursor.selectionStart());
    if (m.start == cursor.selectionStart() && m.end == cursor.selectionEnd())
        return m;
    return FindMatch();
}

}  // namespace

bool MainWin::ReplaceBarShown() const
{
    return form->replaceBar->isVisible();
}

MainWin::ReplaceSearch MainWin::MakeReplaceSearch(const QString& keyword) const
{
    // The options are read from the bar on each call, so a switch changed between two presses
    // counts for the next one.
    const FindOptions options{FindOption(3, 0), FindOption(3, 1), FindOption(3, 2)};
    // An expression keeps its own escapes; its backslash-n is the line end.
    if (options.regexp)
        return ReplaceSearch{FindPattern(keyword, options)};
    return ReplaceSearch{FindPattern(KeywordEscape::apply(keyword), options)};
}

// Common start of the three replace commands: it reads the bar's lines into the caller's strings
// and returns the editor to work on. Null means there is nothing to do, because the bar is hidden,
// no editor is open or the keyword is empty. ReplaceSkip passes a null replacement, since it
// inserts no text and has none to remember.
TextEdit* MainWin::PrepareReplace(QString& keyword, QString* replacement)
{
    if (!ReplaceBarShown())
        return nullptr;
    Settings* s = Settings::Instance();
    keyword = le_keyword3->text();
    if (replacement) {
        *replacement = le_replace->text();
        // This comes before the tests for an editor and a keyword, so the replacement enters the
        // history even if the command then does nothing.
        addHistory(s->replacehist, *replacement, ReplaceHistoryMax);
    }
    const FindOptions options{FindOption(3, 0), FindOption(3, 1), FindOption(3, 2)};
    CurrentSearch::setOptions(options);
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor || keyword.isEmpty())
        return nullptr;
    // Pressing a button repeatedly with the same keyword does not record it again or set the
    // editor's find word again.
    if (keyword != m_findkeyword) {
        AddKeywordHistory(keyword, options.ignoreCase, options.wholeWord, options.regexp);
        editor->SetFindWord(FindPattern(keyword, options));
        m_findkeyword = keyword;
    }
    return editor;
}

// Finds the next match from the given position and selects it as the target. The pair m_repflg and
// m_reppos tells a later ReplaceOne that the selection came from here and where it ended. A failed
// search clears both, so no old target can be replaced.
bool MainWin::FindReplaceTarget(TextEdit* editor, const ReplaceSearch& search, int from, bool focusOnFail)
{
    const FindMatch match = search.pattern.findForward(editor->document(), from);
    if (!match.isValid()) {
        m_reppos = -1;
        m_repflg = false;
        ShowStatusMessage(QStringLiteral("見つかりませんでした"), 5000);
        QApplication::beep();
        // Callers pass false for a regular expression, and the focus then stays where it is after
        // a failed search.
        if (focusOnFail)
            editor->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_reppos = match.end;
    // setTextCursor() scrolls to the selection, and centring is switched on just for that call so
    // the match is shown with text around it. The editor's own setting is put back afterwards.
    const bool centred = editor->centerOnScroll();
    editor->setCenterOnScroll(true);
    QTextCursor selection(editor->document());
    // The anchor goes to the start and the position to the end, in this order. ReplaceOne compares
    // the cursor position with m_reppos, which is the match end, so a selection made the other way
    // round would never be accepted as the target.
    selection.setPosition(match.start);
    selection.setPosition(match.end, QTextCursor::KeepAnchor);
    editor->setTextCursor(selection);
    editor->setCenterOnScroll(centred);
    m_repflg = true;
    return true;
}

void MainWin::ReplaceSkip()
{
    QString k;
    TextEdit* editor = PrepareReplace(k, nullptr);
    if (!editor)
        return;
    const QTextCursor cur = editor->textCursor();
    if (cur.atEnd())
        return;
    const ReplaceSearch search = MakeReplaceSearch(k);
    m_repflg = false;
    const QTextCursor c0 = cur;
    // Searching from the end of the selection is what skips the current target. If nothing more is
    // found, the cursor and selection from before the command are set again.
    if (!FindReplaceTarget(editor, search, cur.selectionEnd(), !search.pattern.options().regexp))
        editor->setTextCursor(c0);
}

void MainWin::ReplaceOne()
{
    QString k;
    QString r;
    TextEdit* editor = PrepareReplace(k, &r);
    // The tests for a read-only or locked document come after PrepareReplace, so the keyword and
    // options are taken over even where replacing is refused.
    if (!editor || editor->isReadOnly() || editor->IsEditLocked())
        return;
    QTextCursor cur = editor->textCursor();
    if (cur.atEnd())
        return;
    const ReplaceSearch search = MakeReplaceSearch(k);
    const QString replacement = KeywordEscape::apply(r);
    // Qt moves every cursor of a document along with edits. This copy therefore still fits the
    // text after the replacement below, and can be restored if no further match turns up.
    const QTextCursor c0 = cur;
    // Text is replaced only if it was selected by an earlier search and the cursor has not moved
    // since. In "foo bar foo" with the keyword foo, a first press at the start selects 0 to 3 and
    // sets m_reppos to 3. The second press replaces that selection and goes on to the next match.
    if (m_repflg && cur.position() == m_reppos && cur.hasSelection()) {
        const FindMatch target = matchAtSelection(search.pattern, cur);
        if (target.isValid())
            ReplaceEngine::replaceMatch(cur, search.pattern, target, replacement);
    }
    if (Settings::Instance()->replace_top) {
        cur.movePosition(QTextCursor::Start);
    } else {
        // The next search starts slightly before the cursor. Without a selection that is two
        // characters back, for example from 10 to 8. With the word at 4 to 7 selected, the cursor
        // goes from 7 to 4 and then to 3, so a keyword the user selected by hand is found as the
        // target rather than passed over. At the start of the document the moves simply stop.
        cur.movePosition(cur.hasSelection() ? QTextCursor::PreviousWord : QTextCursor::Left);
        cur.movePosition(QTextCursor::Left);
    }
    m_reppos = -1;
    if (!FindReplaceTarget(editor, search, cur.position(), !search.pattern.options().regexp))
        editor->setTextCursor(c0);
}

void MainWin::ReplaceAll()
{
    QString k;
    QString r;
    TextEdit* editor = PrepareReplace(k, &r);
    if (!editor || editor->isReadOnly() || editor->IsEditLocked())
        return;
    const QTextCursor c0 = editor->textCursor();
    m_reppos = -1;
    m_repflg = false;
    // Without replace_top the work begins one character before the selection or cursor: a
    // selection starting at 12 gives 11. At the start of the document qMax keeps the result at 0
    // instead of -1.
    const int from = Settings::Instance()->replace_top ? 0 : qMax(0, c0.selectionStart() - 1);
    const ReplaceSearch search = MakeReplaceSearch(k);
    const QString replacement = KeywordEscape::apply(r);

    // One undo step, no repaint of the text; the status bar shows the
    // progress.
    editor->setUpdatesEnabled(false);
    BeingProcess();
    const ReplaceEngine::Result result = ReplaceEngine::replaceAll(editor->document(), from, search.pattern,
        replacement, [this](int count, int position, int length) { ReplaceAllProgress(count, position, length); });
    // The cursor is restored while updates are still off, so the scrolling it may cause is not
    // painted as a separate step. Having followed the edits, it stands at the matching place in
    // the changed text.
    editor->setTextCursor(c0);
    editor->setUpdatesEnabled(true);
    EndProcess();
    if (!result.reachedEnd) {
        ShowStatusMessage(result.count > 0 ? QStringLiteral("%1個置換しました").arg(result.count)
                                           : QStringLiteral("見つかりませんでした"),
            5000);
        QApplication::beep();
        editor->setFocus(Qt::OtherFocusReason);
    }
    // The pattern matches a backslash followed by a digit from 1 to 9. A replacement such as
    // "\1-x" refers to groups of an expression and is kept out of the keyword history, while a
    // plain "bar" is added so it can be searched for next.
    static const QRegularExpression backReference(QStringLiteral("\\\\[1-9]"));
    if (!replacement.contains(backReference))
        AddKeywordHistory(replacement, false, false, false);
}

void MainWin::ReplaceAllProgress(int count, int position, int length)
{
    ShowStatusMessage(QStringLiteral("%1個置換中...").arg(count), 5000);
    SetProgressCount(position, length);
    // Paint the status bar; input waits, so nothing changes the document
    // under the running replacement.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWin::ReplacebarOnOff()
{
    // Repeated calls move the focus in a circle: from the text to the keyword line, then to the
    // replacement line, then back to the text. The two focus tests return early, so the bar's
    // contents are set up only when the focus comes from elsewhere.
    if (le_replace->lineHasFocus()) {
        SetFocusTextEdit();
        return;
    }
    if (le_keyword3->lineHasFocus()) {
        le_replace->focusLine();
        le_replace->selectAll();
        return;
    }
    RecordCursorPlace();
    FillKeywordHistory(le_keyword3, false);
    FillKeywordHistory(le_replace, true);
    const bool wasHidden = form->replaceBar->isHidden();
    form->replaceBar->show();
    // Both lines take the find bar's keyword if the bar was hidden or the keywords differ. If the
    // bar is already open with the same keyword, a replacement typed earlier is kept.
    if (wasHidden || le_keyword1->text() != le_keyword3->text()) {
        const QString t = le_keyword1->text();
        le_keyword3->setText(t);
        le_replace->setText(t);
        ApplyHistoryOptions(3, t);
    }
    le_keyword3->focusLine();
    le_keyword3->selectAll();
    EnableActions(true);
}

void MainWin::ReplaceClose()
{
    // Hiding the bar also stops the replace commands, because PrepareReplace returns null while it
    // is not visible.
    form->replaceBar->hide();
    SetFocusTextEdit();
    EnableActions(true);
}

void MainWin::ReplaceChange()
{
    // Only the two lines change places. m_findkeyword is left alone, so the next replace command
    // compares the swapped keyword with it and takes it over if it differs.
    const QString target = le_keyword3->text();
    le_keyword3->setText(le_replace->text());
    le_replace->setText(target);
}
