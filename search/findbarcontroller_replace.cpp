// The replace commands of the replace bar: skip, replace one, replace all
// after the cursor, and the commands that open, close and swap the bar.

#include "search/findbarcontroller.h"

#include "core/editor/documentrecord.h"
#include "core/editor/hiddenlines.h"
#include "core/editor/textedit.h"
#include "core/settings/historylimits.h"
#include "core/settings/settings.h"
#include "core/text/searchgaveup.h"
#include "core/text/utilities.h"
#include "core/widgets/inputhold.h"
#include "search/currentsearch.h"
#include "search/findbarhost.h"
#include "search/keywordescape.h"
#include "search/lineinputwidget.h"
#include "search/replaceengine.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTextCursor>
#include <QToolBar>

using Bar = FindBarController::Bar;

namespace {

const int ReplaceHistoryMax = HistoryLimits::Replace;
// How often a running replace-all lets the window paint and see Escape.
const int ProgressEventsMs = 50;

// A match of the pattern that covers exactly the selection, so a target
// that was edited since it was found is not replaced.
FindMatch matchAtSelection(const FindPattern& pattern, const QTextCursor& cursor)
{
    const FindMatch m = pattern.findForward(cursor.document(), cursor.selectionStart());
    if (m.start == cursor.selectionStart() && m.end == cursor.selectionEnd())
        return m;
    return FindMatch();
}

// The view while a replace-all runs: not painted, and without the keyboard
// focus, whose blinking cursor would lay out the changed line each time the
// run lets events in (a line of megabytes takes most of a second). Both come
// back with Release, or at the end of the command; so does the report of
// where its cursor stands, which a view not painted holds back.
class ViewAtRest
{
public:
    explicit ViewAtRest(TextEdit* view) : m_view(view)
    {
        if (!m_view)
            return;
        m_hadFocus = m_view->hasFocus();
        m_view->setUpdatesEnabled(false);
        if (m_hadFocus)
            m_view->clearFocus();
    }
    ~ViewAtRest() { Release(); }
    ViewAtRest(const ViewAtRest&) = delete;
    ViewAtRest& operator=(const ViewAtRest&) = delete;

    void Release()
    {
        if (!m_view)
            return;
        m_view->ResumeUpdates();
        if (m_hadFocus)
            m_view->setFocus(Qt::OtherFocusReason);
        m_view = nullptr;
    }

private:
    QPointer<TextEdit> m_view;
    bool m_hadFocus = false;
};

}  // namespace

bool FindBarController::ReplaceBarShown() const
{
    return m_replaceBar && m_replaceBar->isVisible();
}

FindBarController::ReplaceJob FindBarController::PrepareReplace(bool edits)
{
    ReplaceJob job;
    if (!ReplaceBarShown())
        return job;
    Settings* s = Settings::Instance();
    const QString keyword = le_keyword3->text();
    QString replacement;
    if (edits) {
        replacement = le_replace->text();
        addHistory(s->replacehist, replacement, ReplaceHistoryMax);
    }
    const FindOptions options = Options(Bar::Replace);
    CurrentSearch::setOptions(options);
    TextEdit* editor = m_host->FindEditor();
    if (!editor || keyword.isEmpty())
        return job;
    // All three commands search keyword 3 as its find does.
    const FindPattern pattern(SearchedKeyword(Bar::Replace, keyword), options);
    if (keyword != m_findkeyword) {
        AddKeywordHistory(keyword, options);
        editor->SetFindWord(pattern);
        m_findkeyword = keyword;
    }
    if (edits && (editor->isReadOnly() || editor->IsEditLocked()))
        return job;
    job.editor = editor;
    job.keyword = keyword;
    job.pattern = pattern;
    job.replacement = KeywordEscape::apply(replacement);
    return job;
}

bool FindBarController::TargetUnchanged(const QTextDocument* document, const FindPattern& pattern) const
{
    return m_target.document == document && m_target.revision == document->revision()
        && m_target.searched == pattern.searchedText() && m_target.options == pattern.options();
}

FindBarController::HeldTarget FindBarController::HeldReplaceTarget(const TextEdit* editor, const FindPattern& pattern) const
{
    const QTextCursor cur = editor->textCursor();
    const FindMatch& target = m_target.match;
    // A target belongs to the document it was found in: another tab's
    // cursor may stand at the same place.
    if (!target.isValid() || m_target.document != editor->document() || cur.selectionStart() != target.start
        || cur.selectionEnd() != target.end)
        return HeldTarget();
    // Untouched since this pattern found it, the target is taken as found,
    // its groups too: it was sought in the run's text, where an anchor or a
    // lookbehind may hold that an earlier replacement broke.
    if (TargetUnchanged(editor->document(), pattern))
        return {target, m_target.run};
    // Otherwise only a match of the present pattern that still covers the
    // selection exactly, in the text as it is now.
    return {matchAtSelection(pattern, cur), ReplaceRun()};
}

FindMatch FindBarController::MatchAfterTarget(const QTextDocument* document, const FindPattern& pattern, const HeldTarget& held)
{
    const ReplaceRun& run = held.run;
    if (!run.text)
        return pattern.findAfter(document, held.match);
    return pattern.findAfterInText(*run.text, held.match.shiftedBy(-run.shift)).shiftedBy(run.shift);
}

bool FindBarController::RunEndHeld(const TextEdit* editor, const FindPattern& pattern) const
{
    const QTextCursor cur = editor->textCursor();
    return m_target.runEnd && !cur.hasSelection() && cur.position() == *m_target.runEnd
        && TargetUnchanged(editor->document(), pattern);
}

void FindBarController::HoldRunEnd(const TextEdit* editor, const FindPattern& pattern)
{
    QTextDocument* document = editor->document();
    m_target = {FindMatch(), pattern.searchedText(), pattern.options(), document, document->revision(), ReplaceRun(),
        editor->textCursor().position()};
}

bool FindBarController::FindReplaceTarget(TextEdit* editor, const FindPattern& pattern, int from)
{
    return SelectReplaceTarget(editor, pattern, pattern.findForward(editor->document(), from), ReplaceRun());
}

bool FindBarController::SelectReplaceTarget(TextEdit* editor, const FindPattern& pattern, FindMatch match,
    const ReplaceRun& run)
{
    m_target = ReplaceTarget();
    QTextDocument* document = editor->document();
    while (match.isValid() && !HiddenLines::Spared(document, match.start, match.end))
        match = MatchAfterTarget(document, pattern, {match, run});
    if (!match.isValid()) {
        SayNoReplaceTarget(editor, pattern, match);
        return false;
    }
    SelectMatch(editor, match);
    m_target = {match, pattern.searchedText(), pattern.options(), document, document->revision(), run, {}};
    return true;
}

// A failed search of a plain keyword gives the editor the focus; an
// expression's leaves it.
void FindBarController::SayNoReplaceTarget(TextEdit* editor, const FindPattern& pattern, const FindMatch& match)
{
    if (!ReportInvalid(pattern) && !ReportGaveUp(editor->document(), match, QStringLiteral("検索")))
        m_host->ShowFindStatus(QStringLiteral("見つかりませんでした"), 5000);
    QApplication::beep();
    if (!pattern.options().regexp)
        editor->setFocus(Qt::OtherFocusReason);
}

void FindBarController::ReplaceSkip()
{
    const ReplaceJob job = PrepareReplace(false);
    if (!job.editor)
        return;
    const QTextCursor cur = job.editor->textCursor();
    if (cur.atEnd())
        return;
    if (RunEndHeld(job.editor, job.pattern)) {
        SayNoReplaceTarget(job.editor, job.pattern, FindMatch());
        return;
    }
    // A held target is passed over as a replacement goes on after it, so
    // that an empty one is not found again where it is.
    const HeldTarget held = HeldReplaceTarget(job.editor, job.pattern);
    const FindMatch next = held.match.isValid()
        ? MatchAfterTarget(job.editor->document(), job.pattern, held)
        : job.pattern.findForward(job.editor->document(), cur.selectionEnd());
    if (!SelectReplaceTarget(job.editor, job.pattern, next, held.run))
        job.editor->setTextCursor(cur);
}

void FindBarController::ReplaceOne()
{
    const ReplaceJob job = PrepareReplace(true);
    if (!job.editor)
        return;
    TextEdit* editor = job.editor;
    QTextDocument* document = editor->document();
    QTextCursor cur = editor->textCursor();
    const QTextCursor c0 = cur;
    // After the run's last match a press finds nothing again: a search from
    // before the cursor would take a match in what the run replaced.
    if (RunEndHeld(editor, job.pattern)) {
        SayNoReplaceTarget(editor, job.pattern, FindMatch());
        return;
    }
    HeldTarget held = HeldReplaceTarget(editor, job.pattern);
    FindMatch next;
    if (held.match.isValid()) {
        const FindMatch& target = held.match;
        const ReplaceEngine::Edit edit = ReplaceEngine::editFor(document, job.pattern, target, job.replacement);
        if (!editor->AcceptsInsert(edit.at, edit.text))
            return;
        // The next target is sought as a replace of them all seeks it: from
        // where the target ends, in the text as it was before the run's
        // first replacement, so the text inserted is never searched and the
        // expression sees what stood there.
        if (!held.run.text)
            held.run.text = FindPattern::documentText(document);
        const FindMatch after = MatchAfterTarget(document, job.pattern, held);
        const DocumentRecord* record = DocumentRecord::Of(document);
        const quint64 editsBefore = record->Edits();
        const int end = ReplaceEngine::replaceMatch(cur, job.pattern, target, job.replacement);
        if (record->Edits() <= editsBefore + 1) {
            next = after.shiftedBy(end - target.end);
            held.run.shift += end - target.end;
        } else {
            // An edit followed the replacement on its report (automatic
            // reshaping) and moved the text under the run's positions: the
            // run begins again in the text as it is, after the replacement,
            // which ends where the editor's cursor now stands.
            held.run = ReplaceRun();
            next = job.pattern.findAfter(document, target.shiftedBy(editor->textCursor().position() - target.end));
        }
    } else {
        // Searched at the end of the document too, where an expression may
        // match as a replace of them all finds it.
        if (Settings::Instance()->replace_top) {
            cur.movePosition(QTextCursor::Start);
        } else {
            cur.movePosition(cur.hasSelection() ? QTextCursor::PreviousWord : QTextCursor::Left);
            cur.movePosition(QTextCursor::Left);
        }
        next = job.pattern.findForward(document, cur.position());
    }
    if (SelectReplaceTarget(editor, job.pattern, next, held.run))
        return;
    editor->setTextCursor(c0);
    if (held.match.isValid() && !next.overLimit)
        HoldRunEnd(editor, job.pattern);
}

void FindBarController::ReplaceAll()
{
    // The view is painted once after the keyword's highlight and the run:
    // each change of a line's look lays the line out again when the view
    // paints or shows its cursor.
    ViewAtRest view(ReplaceBarShown() ? m_host->FindEditor() : nullptr);
    const ReplaceJob job = PrepareReplace(true);
    if (!job.editor)
        return;
    TextEdit* editor = job.editor;
    const QTextCursor c0 = editor->textCursor();
    m_target = ReplaceTarget();
    if (ReportInvalid(job.pattern)) {
        QApplication::beep();
        return;
    }

    ReplaceEngine::Request request;
    request.from = Settings::Instance()->replace_top ? 0 : qMax(0, c0.selectionStart() - 1);
    request.replacement = job.replacement;
    request.progress = [this](int count, int position, int length) { ReplaceAllProgress(count, position, length); };
    bool stopAsked = false;
    request.stopped = [this, &stopAsked] {
        LetEventsIn();
        return stopAsked;
    };
    // The view lays the changed lines out for its cursor a stretch at a
    // time, the window painting and Escape stopping the run between
    // stretches.
    request.takeIn = [this, editor, &c0, &request] {
        editor->SetCursorInSteps(c0, [&request] { return !request.stopped(); });
        m_progressShown.invalidate();
    };

    // One undo step, no repaint of the text; the status bar shows the
    // progress, and Escape in the window stops the run.
    m_host->BeginFindProcess();
    m_progressShown.invalidate();
    ReplaceEngine::Result result;
    const QString stoppedSaid = QStringLiteral("置換を中止しました（変更は元に戻しました）");
    {
        const InputHold hold(m_window, [&stopAsked] { stopAsked = true; });
        result = ReplaceEngine::replaceAll(editor->document(), job.pattern, request);
        // The line a stop has put back is laid out in the same stretches,
        // the stop said meanwhile.
        if (result.stopped)
            m_host->ShowFindStatus(stoppedSaid, 5000);
        editor->SetCursorInSteps(c0, [this] {
            LetEventsIn();
            return true;
        });
    }
    view.Release();
    m_host->EndFindProcess();
    if (result.lineTooLong) {
        editor->TellLineTooLong();
        return;
    }
    if (result.stopped) {
        m_host->ShowFindStatus(stoppedSaid, 5000);
        editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (result.gaveUpLine) {
        // What was replaced before stays, as one undo step.
        m_host->ShowFindStatus(SearchGaveUp::message(QStringLiteral("置換"), *result.gaveUpLine)
                + QStringLiteral("（中止までに%1個置換しました）").arg(result.count),
            5000);
        QApplication::beep();
        editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A run that reached the end of the document says so only when it
    // replaced something: a start at the very end is silent.
    if (result.count > 0 || !result.reachedEnd) {
        m_host->ShowFindStatus(result.count > 0 ? QStringLiteral("%1個置換しました").arg(result.count)
                                                : QStringLiteral("見つかりませんでした"),
            5000);
        QApplication::beep();
        editor->setFocus(Qt::OtherFocusReason);
    }
    static const QRegularExpression backReference(QStringLiteral("\\\\[1-9]"));
    if (!job.replacement.contains(backReference))
        AddReplacementHistory(job.replacement, job.keyword);
}

void FindBarController::ReplaceAllProgress(int count, int position, int length)
{
    m_host->ShowFindStatus(QStringLiteral("%1個置換中...").arg(count), 5000);
    m_host->SetFindProgress(position, length);
    LetEventsIn();
}

void FindBarController::LetEventsIn()
{
    // The window paints the status bar and sees Escape now and then; the
    // hold keeps every other input away from the running replacement.
    if (m_progressShown.isValid() && m_progressShown.elapsed() < ProgressEventsMs)
        return;
    QCoreApplication::processEvents();
    m_progressShown.start();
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
