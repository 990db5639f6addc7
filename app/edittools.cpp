/*
 * Works on the window's current editor, which the working methods look up again after a dialog has
 * closed. Sort and the key-based uniq kinds run on the caller's thread, while Contain and
 * NotContain go through Filter to a worker thread and return by its finished signal to
 * FilterEnded. A run calls BeingProcess at its start, and EndProcess follows either at a failure
 * or in the callback that gets the new tab. Replacing and folding edit the document in place, so
 * they refuse an editor that is read-only or locked.
 */
#include "app/edittools.h"

#include "app/mainwin.h"
#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "core/text/searchgaveup.h"
#include "core/widgets/inputhold.h"
#include "core/widgets/prompt.h"
#include "core/widgets/tabpage.h"
#include "search/currentsearch.h"
#include "tools/jumplinedialog.h"
#include "tools/linetools.h"
#include "tools/regexpreplace.h"
#include "tools/regexpselectdialog.h"
#include "tools/sortoptiondialog.h"
#include "tools/uniqoptiondialog.h"
#include "tools/wordinput.h"

#include <QPointer>
#include <QStringList>
#include <QTextCursor>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

const char* const TabMessage = "TABコードが含まれていると、正しく比較できません。";
const char* const LengthMessage = "１行の長さに対してキー位置と長さが矛盾しています";
// How often the window shows a running filter's progress.
const int FilterProgressMs = 100;

// A failure's message, if any; a stopped run has none.
void report(TextEdit* editor, const QString& title, const LineTools::Outcome& outcome)
{
    QString text;
    switch (outcome.failure) {
    case LineTools::Failure::Tab:
        text = QString::fromUtf8(TabMessage);
        break;
    case LineTools::Failure::LineLength:
        text = QString::fromUtf8(LengthMessage);
        break;
    case LineTools::Failure::Runaway:
        text = SearchGaveUp::message(QStringLiteral("抽出"));
        break;
    case LineTools::Failure::InvalidExpression:
        text = outcome.invalidReason;
        break;
    case LineTools::Failure::None:
    case LineTools::Failure::Stopped:
        return;
    }
    Prompt::critical(editor, title, text);
}

// What a filter's thread and the window share: the thread writes the
// progress and the outcome, the window asks it to stop.
struct FilterShared {
    std::atomic<bool> stop{false};
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    LineTools::Outcome outcome;  // read once the thread has finished
};

}  // namespace

// The window's side of one filter run, held in m_filter from Filter until FilterEnded or the
// destructor. The worker reaches nothing of it but shared, through a shared_ptr of its own.
struct EditTools::FilterRun {
    std::shared_ptr<FilterShared> shared = std::make_shared<FilterShared>();
    // Turns null by itself if the editor is destroyed during the run; FilterEnded checks this
    // before it touches the source.
    QPointer<TextEdit> source;
    LineTools::Kind kind = LineTools::Kind::Contain;
    // A plain pointer with two ends: FilterEnded frees it with deleteLater, the destructor deletes
    // it after the wait.
    QThread* thread = nullptr;
    std::unique_ptr<InputHold> hold;
    std::unique_ptr<QTimer> progress;
};

EditTools::EditTools(MainWin* window) : QObject(window), m_window(window)
{
}

EditTools::~EditTools()
{
    if (!m_filter)
        return;
    // Raise the flag before waiting, or the wait could last for the whole run. Deleting a QThread
    // that is still running aborts the program, so wait() comes before the delete.
    m_filter->shared->stop = true;
    m_filter->thread->wait();
    delete m_filter->thread;
}

void EditTools::SortOptionDialogPopup()
{
    TextEdit* editor = m_window->GetCurrentTextEdit();
    if (!editor || !SortOptionDialog::Popup(editor))
        return;
    Settings::Instance()->SaveSort();
    Sort();
}

void EditTools::UniqDialogPopup(int uniqno)
{
    TextEdit* editor = m_window->GetCurrentTextEdit();
    if (!editor || uniqno < 0 || uniqno > 2 || !UniqOptionDialog::Popup(uniqno, editor))
        return;
    Settings::Instance()->SaveUniq();
    Uniq(uniqno, QString());
}

void EditTools::ContainDialogPopup(int uniqno)
{
    TextEdit* editor = m_window->GetCurrentTextEdit();
    if (!editor || (uniqno != 3 && uniqno != 4))
        return;
    QString text = m_window->GetCurrentKeyword();
    const QString title = uniqno == 3 ? QStringLiteral("文字列を含む場合を抽出") : QStringLiteral("文字列を含まない場合を抽出");
    if (WordInput::Ask(editor, title, QStringLiteral("Contain"), text))
        Uniq(uniqno, text);
}

void EditTools::Sort()
{
    TextEdit* editor = m_window->GetCurrentTextEdit();
    if (!editor)
        return;
    const Settings* s = Settings::Instance();
    LineTools::SortOptions options;
    // Three pairs of key position and length; the directions below are a separate array in the
    // same order, so index 0 of both belongs to key 1.
    options.keys = {{{s->sort_sort_key1, s->sort_sort_len1}, {s->sort_sort_key2, s->sort_sort_len2},
        {s->sort_sort_key3, s->sort_sort_len3}}};
    options.descending = {{s->sort_sort_order1, s->sort_sort_order2, s->sort_sort_order3}};
    options.ignoreCase = s->sort_sort_case;
    m_window->BeingProcess();
    m_window->SetProgressPercent(10);
    const LineTools::Outcome outcome = LineTools::Sort(editor->DocumentText(), options,
        [this](int done, int total) { m_window->SetProgressCount(done, total); });
    Finish(editor, QStringLiteral("Sort"), int(LineTools::Kind::Sort), outcome);
}

void EditTools::Uniq(int uniqno, const QString& text)
{
    TextEdit* editor = m_window->GetCurrentTextEdit();
    if (!editor || LineTools::ResultTag(uniqno).isEmpty() || uniqno < 0)
        return;
    const Settings* s = Settings::Instance();
    LineTools::UniqOptions options;
    options.keys = {{{s->uniq_uniq_key1, s->uniq_uniq_len1}, {s->uniq_uniq_key2, s->uniq_uniq_len2},
        {s->uniq_uniq_key3, s->uniq_uniq_len3}}};
    options.ignoreCase = s->uniq_uniq_case;
    // The number and the enumerator share one value in both directions, as Sort and FilterEnded
    // cast a Kind back to int for the result. Renumbering Kind would change which operation a
    // given uniqno starts.
    const LineTools::Kind kind = LineTools::Kind(uniqno);
    if (kind == LineTools::Kind::Contain || kind == LineTools::Kind::NotContain) {
        Filter(editor, kind, text);
        return;
    }
    m_window->BeingProcess();
    LineTools::RunWatch watch;
    watch.progress = [this](int done, int total) { m_window->SetProgressCount(done, total); };
    const LineTools::Outcome outcome = LineTools::Uniq(editor->DocumentText(), kind, options, text, watch);
    Finish(editor, QStringLiteral("Uniq"), uniqno, outcome);
}

void EditTools::Filter(TextEdit* source, LineTools::Kind kind, const QString& pattern)
{
    // One run at a time; the window's input waits meanwhile anyway.
    if (m_filter)
        return;
    m_filter = std::make_unique<FilterRun>();
    FilterRun& run = *m_filter;
    run.source = source;
    run.kind = kind;
    // Copied by value into the callbacks, so that each keeps the shared state alive by itself,
    // whatever happens to the FilterRun.
    const std::shared_ptr<FilterShared> shared = run.shared;
    m_window->BeingProcess();
    run.hold = std::make_unique<InputHold>(m_window, [shared] { shared->stop = true; });
    run.progress = std::make_unique<QTimer>();
    // The worker only stores numbers, and this timer reads them on the window's thread about ten
    // times a second, because widgets must not be touched from another thread.
    QObject::connect(run.progress.get(), &QTimer::timeout, this, [this, shared] {
        m_window->SetProgressCount(shared->done, shared->total);
    });
    run.progress->start(FilterProgressMs);
    // The thread has its own copy of the text and touches nothing else.
    const QString text = source->DocumentText();
    // The inner lambdas can take shared by reference because it is this closure's own copy, which
    // outlives the call to LineTools::Uniq.
    run.thread = QThread::create([shared, text, kind, pattern] {
        LineTools::RunWatch watch;
        watch.progress = [&shared](int done, int total) {
            shared->total = total;
            shared->done = done;
        };
        watch.stopped = [&shared] { return shared->stop.load(); };
        shared->outcome = LineTools::Uniq(text, kind, LineTools::UniqOptions(), pattern, watch);
    });
    // The signal is emitted on the worker, so Qt queues the call and FilterEnded runs on the
    // window's thread, after outcome was written. Connecting before start() means that even a very
    // short run is not missed.
    QObject::connect(run.thread, &QThread::finished, this, &EditTools::FilterEnded);
    run.thread->start();
}

void EditTools::FilterEnded()
{
    // Taking the run out of m_filter clears FilterRunning() and lets another filter start, while
    // the local pointer keeps this run's data until the method returns.
    const std::unique_ptr<FilterRun> run = std::move(m_filter);
    run->thread->deleteLater();
    run->progress->stop();
    run->hold.reset();
    LineTools::Outcome outcome = run->shared->outcome;
    // Escape pressed before the end was seen here stops the run, also when
    // the thread was done already.
    if (run->shared->stop)
        outcome.failure = LineTools::Failure::Stopped;
    // Without its source there is no file name or encoding for a result and no parent for a
    // message, so only the busy state is ended.
    if (!run->source) {
        m_window->EndProcess();
        return;
    }
    switch (outcome.failure) {
    case LineTools::Failure::None:
        OpenResult(run->source, int(run->kind), outcome.text);
        return;
    case LineTools::Failure::Stopped:
        m_window->EndProcess();
        m_window->ShowStatusMessage(QStringLiteral("抽出を中止しました"), 5000);
        return;
    default:
        m_window->EndProcess();
        report(run->source, QStringLiteral("Contain"), outcome);
        return;
    }
}

void EditTools::Finish(TextEdit* source, const QString& title, int kind, const LineTools::Outcome& outcome)
{
    if (outcome.failure == LineTools::Failure::None) {
        OpenResult(source, kind, outcome.text);
        return;
    }
    m_window->EndProcess();
    report(source, title, outcome);
}

void EditTools::OpenResult(TextEdit* source, int kind, const QString& text)
{
    // The other tabs' names are read where they are: no tab is made current
    // for it.
    QStringList open;
    for (int i = 0; i < m_window->GetTabCount(); ++i) {
        if (TabPage* page = m_window->GetTabPage(i))
            open.append(page->MainEditor()->GetFileName());
    }
    const QString path = LineTools::ResultPath(kind, source->GetFileName(), open);
    OpenRequest request;
    request.path = path;
    request.format = source->GetEncoding();
    // Building the result's document takes longer than the run on a large
    // text: the window stays busy until the tab is ready, and paints
    // meanwhile.
    MainWin* window = m_window;
    window->OpenMadeText(text, request, [window](TabPage* result) {
        // Not saved anywhere yet: closing it asks.
        result->MainEditor()->SetModified(true);
        window->EndProcess();
    });
}

void EditTools::RegexpSelectDialogPopup()
{
    TextEdit* editor = m_window->GetCurrentTextEdit();
    if (!editor || editor->isReadOnly() || editor->IsEditLocked())
        return;
    QString pattern;
    QString replacement;
    // An empty pattern is dropped even if the dialog was accepted. Letter case is taken from the
    // current search options after the dialog has closed.
    if (RegexpSelectDialog::Popup(pattern, replacement, editor) && !pattern.isEmpty())
        RegexpReplace(pattern, replacement, CurrentSearch::options().ignoreCase);
}

void EditTools::RegexpReplace(const QString& pattern, const QString& replacement, bool ignoreCase)
{
    TextEdit* editor = m_window->GetCurrentTextEdit();
    // Programmatic edits pass by the editor's read-only switch.
    if (!editor || editor->isReadOnly() || editor->IsEditLocked())
        return;
    m_window->BeingProcess();
    m_window->SetProgressPercent(-1);
    // The editor's cursor moves along with the edits and is given back.
    const QTextCursor kept = editor->textCursor();
    editor->setUpdatesEnabled(false);
    // The leading :: is needed because inside this class the method RegexpReplace hides the engine
    // of the same name.
    const ::RegexpReplace::Result result = ::RegexpReplace::Apply(editor->document(), pattern, replacement,
        ignoreCase, [this](int done, int total) { m_window->SetProgressCount(done, total); });
    // Updates and the busy state are restored before the result is looked at, so the early returns
    // below cannot leave the editor frozen.
    editor->ResumeUpdates();
    m_window->EndProcess();
    if (result.lineTooLong) {
        editor->TellLineTooLong();
        return;
    }
    if (!result.invalidReason.isEmpty()) {
        // Said as the find and replace commands say it.
        m_window->ShowStatusMessage(result.invalidReason, 5000);
        return;
    }
    m_window->ShowStatusMessage(QStringLiteral("%1 置換しました").arg(result.count), 2000);
    // A QTextCursor follows edits to its document: if the text before it became 3 characters
    // shorter, a cursor kept at position 100 is at 97 by now.
    editor->setTextCursor(kept);
}

void EditTools::JumpLineDialogPopup()
{
    TextEdit* editor = m_window->GetCurrentTextEdit();
    if (!editor)
        return;
    const LineColumn place = editor->GetLineColumn();
    int line = place.line;
    if (JumpLineDialog::Popup(JumpLineDialog::LineNumber, line, editor) && line > 0)
        editor->JumpLineColumn(line, place.column);
}

void EditTools::ByReturn()
{
    TextEdit* editor = m_window->GetCurrentTextEdit();
    // Programmatic edits pass by the editor's read-only switch.
    if (!editor || editor->isReadOnly() || editor->IsEditLocked())
        return;
    Settings* s = Settings::Instance();
    int column = s->byreturn;
    // The dialog starts from the remembered column, and a cancel or a column of 0 or less changes
    // neither the text nor the setting.
    if (!JumpLineDialog::Popup(JumpLineDialog::FoldColumn, column, editor) || column <= 0)
        return;
    editor->ByReturn(column, s->grp_format);
    s->byreturn = column;
}
