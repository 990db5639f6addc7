// The replace commands of the replace bar: skip, replace one, replace all
// after the cursor, and the commands that open, close and swap the bar.

#include "search/findbarcontroller.h"

#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "core/text/utilities.h"
#include "search/currentsearch.h"
#include "search/findbarhost.h"
#include "search/keywordescape.h"
#include "search/lineinputwidget.h"
#include "search/replaceengine.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTextCursor>
#include <QToolBar>

using Bar = FindBarController::Bar;

namespace {

const int ReplaceHistoryMax = 100;

// A match of the pattern that covers exactly the selection, so a target
// that was edited since it was found is not replaced.
FindMatch matchAtSelection(const FindPattern& pattern, const QTextCursor& cursor)
{
    const FindMatch m = pattern.findForward(cursor.document(), cursor.selectionStart());
    if (m.start == cursor.selectionStart() && m.end == cursor.selectionEnd())
        return m;
    return FindMatch();
}

}  // namespace

bool FindBarController::ReplaceBarShown() const
{
    return m_replaceBar && m_replaceBar->isVisible();
}

// Keyword 3 with the options of its bar: all three commands search a
// keyword the same way, line breaks included.
FindPattern FindBarController::MakeReplacePattern(const QString& keyword) const
{
    const FindOptions options = Options(Bar::Replace);
    // An expression keeps its own escapes; its backslash-n is the line end.
    if (options.regexp)
        return FindPattern(keyword, options);
    return FindPattern(KeywordEscape::apply(keyword), options);
}

TextEdit* FindBarController::PrepareReplace(QString& keyword, QString* replacement)
{
    if (!ReplaceBarShown())
        return nullptr;
    Settings* s = Settings::Instance();
    keyword = le_keyword3->text();
    if (replacement) {
        *replacement = le_replace->text();
        addHistory(s->replacehist, *replacement, ReplaceHistoryMax);
    }
    const FindOptions options = Options(Bar::Replace);
    CurrentSearch::setOptions(options);
    TextEdit* editor = m_host->FindEditor();
    if (!editor || keyword.isEmpty())
        return nullptr;
    if (keyword != m_findkeyword) {
        AddKeywordHistory(keyword, options);
        editor->SetFindWord(FindPattern(keyword, options));
        m_findkeyword = keyword;
    }
    return editor;
}

// Selects the next target from a position. A failed search of a plain
// keyword gives the editor the focus; an expression's leaves it.
bool FindBarController::FindReplaceTarget(TextEdit* editor, const FindPattern& pattern, int from)
{
    const FindMatch match = pattern.findForward(editor->document(), from);
    if (!match.isValid()) {
        m_reppos = -1;
        m_repflg = false;
        m_host->ShowFindStatus(QStringLiteral("見つかりませんでした"), 5000);
        QApplication::beep();
        if (!pattern.options().regexp)
            editor->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_reppos = match.end;
    SelectMatch(editor, match);
    m_repflg = true;
    return true;
}

void FindBarController::ReplaceSkip()
{
    QString k;
    TextEdit* editor = PrepareReplace(k, nullptr);
    if (!editor)
        return;
    const QTextCursor cur = editor->textCursor();
    if (cur.atEnd())
        return;
    const FindPattern pattern = MakeReplacePattern(k);
    m_repflg = false;
    const QTextCursor c0 = cur;
    if (!FindReplaceTarget(editor, pattern, cur.selectionEnd()))
        editor->setTextCursor(c0);
}

void FindBarController::ReplaceOne()
{
    QString k;
    QString r;
    TextEdit* editor = PrepareReplace(k, &r);
    if (!editor || editor->isReadOnly() || editor->IsEditLocked())
        return;
    QTextCursor cur = editor->textCursor();
    if (cur.atEnd())
        return;
    const FindPattern pattern = MakeReplacePattern(k);
    const QString replacement = KeywordEscape::apply(r);
    const QTextCursor c0 = cur;
    if (m_repflg && cur.position() == m_reppos && cur.hasSelection()) {
        const FindMatch target = matchAtSelection(pattern, cur);
        if (target.isValid())
            ReplaceEngine::replaceMatch(cur, pattern, target, replacement);
    }
    if (Settings::Instance()->replace_top) {
        cur.movePosition(QTextCursor::Start);
    } else {
        cur.movePosition(cur.hasSelection() ? QTextCursor::PreviousWord : QTextCursor::Left);
        cur.movePosition(QTextCursor::Left);
    }
    m_reppos = -1;
    if (!FindReplaceTarget(editor, pattern, cur.position()))
        editor->setTextCursor(c0);
}

void FindBarController::ReplaceAll()
{
    QString k;
    QString r;
    TextEdit* editor = PrepareReplace(k, &r);
    if (!editor || editor->isReadOnly() || editor->IsEditLocked())
        return;
    const QTextCursor c0 = editor->textCursor();
    m_reppos = -1;
    m_repflg = false;
    const int from = Settings::Instance()->replace_top ? 0 : qMax(0, c0.selectionStart() - 1);
    const FindPattern pattern = MakeReplacePattern(k);
    const QString replacement = KeywordEscape::apply(r);

    // One undo step, no repaint of the text; the status bar shows the
    // progress.
    editor->setUpdatesEnabled(false);
    m_host->BeginFindProcess();
    const ReplaceEngine::Result result = ReplaceEngine::replaceAll(editor->document(), from, pattern, replacement,
        [this](int count, int position, int length) { ReplaceAllProgress(count, position, length); });
    editor->setTextCursor(c0);
    editor->setUpdatesEnabled(true);
    m_host->EndFindProcess();
    if (!result.reachedEnd) {
        m_host->ShowFindStatus(result.count > 0 ? QStringLiteral("%1個置換しました").arg(result.count)
                                                : QStringLiteral("見つかりませんでした"),
            5000);
        QApplication::beep();
        editor->setFocus(Qt::OtherFocusReason);
    }
    static const QRegularExpression backReference(QStringLiteral("\\\\[1-9]"));
    if (!replacement.contains(backReference))
        AddKeywordHistory(replacement, FindOptions{false, false, false});
}

void FindBarController::ReplaceAllProgress(int count, int position, int length)
{
    m_host->ShowFindStatus(QStringLiteral("%1個置換中...").arg(count), 5000);
    m_host->SetFindProgress(position, length);
    // Paint the status bar; input waits, so nothing changes the document
    // under the running replacement.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FindBarController::ReplacebarOnOff()
{
    if (le_replace->lineHasFocus()) {
        SetFocusTextEdit();
        return;
    }
    if (le_keyword3->lineHasFocus()) {
        le_replace->focusLine();
        le_replace->selectAll();
        return;
    }
    m_host->RecordCursorPlace();
    FillKeywordHistory(le_keyword3, false);
    FillKeywordHistory(le_replace, true);
    const bool wasHidden = m_replaceBar->isHidden();
    m_replaceBar->show();
    if (wasHidden || le_keyword1->text() != le_keyword3->text()) {
        const QString t = le_keyword1->text();
        le_keyword3->setText(t);
        le_replace->setText(t);
        ApplyHistoryOptions(Bar::Replace, t);
    }
    le_keyword3->focusLine();
    le_keyword3->selectAll();
    m_host->FindStateChanged();
}

void FindBarController::ReplaceClose()
{
    m_replaceBar->hide();
    SetFocusTextEdit();
    m_host->FindStateChanged();
}

void FindBarController::ReplaceChange()
{
    const QString target = le_keyword3->text();
    le_keyword3->setText(le_replace->text());
    le_replace->setText(target);
}
