// The editor's construction, its document record, edit modes and fonts,
// column mode, undo and the reaction to text changes.

#include "core/editor/textedit.h"

#include "core/editor/celldocumentlayout.h"
#include "core/editor/documentrecord.h"
#include "core/editor/hiddenlines.h"

#include "core/settings/cmdconfig.h"
#include "core/editor/editorwindow.h"
#include "core/editor/fixedpitchfont.h"
#include "core/syntax/highlighter.h"
#include "core/syntax/languageconfig.h"
#include "core/editor/linenumberarea.h"
#include "core/editor/longlinecache.h"
#include "core/settings/settings.h"
#include "core/text/findpattern.h"
#include "core/editor/smallviewlink.h"
#include "core/editor/colsmode.h"
#include "core/editor/convert.h"
#include "core/editor/limitedhistory.h"
#include "platform/debuglog.h"

#include <QAction>
#include <QGradient>
#include <QKeySequence>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

const char* const TextEdit::kCachedCommands[18] = {"undoAct", "redoAct", "copyAct", "pasteAct", "cutAct",
    "linecutAct", "linecopyAct", "nexttabAct", "prevtabAct", "getwordAct", "findnextAct", "findprevAct",
    "findnextAct2", "findprevAct2", "selectAllAct", "selectpastAct", "boxselAct", "cvtupperAct"};

TextEdit::TextEdit(Highlighter* shared, QWidget* parent)
    : QPlainTextEdit(parent), mainWin(dynamic_cast<EditorWindow*>(parent))
{
    Settings* s = Settings::Instance();
    // A split view takes the main view's document later; its own is never
    // filled.
    if (!shared)
        CellDocumentLayout::Install(this, CharType::WidthRule::Display);
    setAttribute(Qt::WA_InputMethodEnabled);
    SetEditorFont(s->font_text, true);
    ApplyColors(s->color_backcolor);
    setObjectName(QStringLiteral("TextEdit"));
    convert = new Convert(this, nullptr);
    setCursor(Qt::ArrowCursor);
    viewport()->setCursor(Qt::IBeamCursor);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TextEdit::SetScrollPosition);

    sharedHighlighter = shared != nullptr;
    highlighter = shared ? shared : new Highlighter(document());
    UpdateHighlighterMode();
    AttachHighlighter(false);

    lineNumberArea = new LineNumberArea(this);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &TextEdit::updateLineNumberAreaWidth);
    connect(this, &TextEdit::SioriChanged, this, [this] {
        updateLineNumberAreaWidth(0);
        lineNumberArea->update();
    });
    connect(this, &QPlainTextEdit::updateRequest, this, &TextEdit::updateLineNumberArea);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextEdit::SlotCursorPositionChanged);
    connect(this, &QPlainTextEdit::selectionChanged, this, &TextEdit::SlotSelectionChanged);
    connect(this, &QPlainTextEdit::textChanged, this, &TextEdit::SlotTextChanged);
    connect(this, &QPlainTextEdit::modificationChanged, this, &TextEdit::ModifiedCheck);
    firstLineNumber = 1;
    updateLineNumberAreaWidth(0);
    installEventFilter(this);

    if (s->chk_scrollcenter)
        setCenterOnScroll(true);
    setAutoFillBackground(false);
    setCursorWidth(s->cursorPix);

    layoutCopyTimer.setSingleShot(true);
    layoutCopyTimer.setInterval(LayoutCopyDelayMs);
    connect(&layoutCopyTimer, &QTimer::timeout, this, &TextEdit::CopyToLayoutEdit);

    CreateColsFuncActions();
    Record();
    WatchLongLines(document());
}

TextEdit::~TextEdit()
{
    delete colsMode;
    colsMode = nullptr;
    removeEventFilter(this);
    disconnect(this, &QPlainTextEdit::blockCountChanged, this, &TextEdit::updateLineNumberAreaWidth);
    disconnect(this, &QPlainTextEdit::updateRequest, this, &TextEdit::updateLineNumberArea);
    disconnect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextEdit::SlotCursorPositionChanged);
    disconnect(this, &QPlainTextEdit::selectionChanged, this, &TextEdit::SlotSelectionChanged);
    disconnect(this, &QPlainTextEdit::textChanged, this, &TextEdit::SlotTextChanged);
    disconnect(this, &QPlainTextEdit::modificationChanged, this, &TextEdit::ModifiedCheck);
    if (!sharedHighlighter)
        delete highlighter;
    delete convert;
}

void TextEdit::ApplyColors(const QColor& background)
{
    const Settings* s = Settings::Instance();
    const QString sheet = QStringLiteral("QPlainTextEdit { color: %1 ; background-color: %2 ; selection-color: %3; "
                                         "selection-background-color: %4;}")
                              .arg(s->color_forecolor.name(), background.name(), s->color_hlforecolor.name(),
                                  s->color_hlbackcolor.name());
    // Setting even the same sheet polishes the view again, which lays its
    // whole document out anew: a long line costs seconds.
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}

// ---- Document record ----

DocumentRecord* TextEdit::Record() const
{
    // Found again when the editor was given another document.
    if (!record || record->parent() != document()) {
        record = DocumentRecord::Of(document());
        record->AddView(const_cast<TextEdit*>(this));
    }
    return record;
}

void TextEdit::ShareDocument(QTextDocument* document)
{
    // Attaching to a document edits nothing in it.
    seenEdits = DocumentRecord::Of(document)->Edits();
    // The wrapping first, so that the document is laid out once.
    WatchLongLines(document);
    setDocument(document);
    Record();
    ApplyReadOnlyAttribute();
    ApplyModeColors();
}

void TextEdit::AdoptDocument(QTextDocument* built)
{
    QTextDocument* old = document();
    DocumentRecord* record = Record();
    const QList<TextEdit*> views = record->Views();
    // Set before the layout exists, so that the text is laid out once.
    built->setDefaultFont(old->defaultFont());
    built->setDefaultTextOption(old->defaultTextOption());
    built->setDocumentLayout(new CellDocumentLayout(built, CharType::WidthRule::Display));
    built->setUndoRedoEnabled(true);
    built->setParent(this);
    // An own highlighter lives on the old document: the editor keeps it and
    // attaches it again when a language is set.
    for (TextEdit* view : views) {
        if (!view->sharedHighlighter) {
            view->AttachHighlighter(false);
            view->highlighter->setParent(nullptr);
        }
    }
    // This view first, so that its width lays out the wrapped lines; the
    // old document goes once no view shows it.
    old->setParent(nullptr);
    record->MoveTo(built);
    // The new document shows every line: an extraction view ends with the
    // old one.
    record->extractionView = false;
    ShareDocument(built);
    updateLineNumberAreaWidth(0);
    for (TextEdit* view : views) {
        if (view == this)
            continue;
        view->ShareDocument(built);
        view->updateLineNumberAreaWidth(0);
    }
    delete old;
}

void TextEdit::FillText(const QString& text)
{
    const DocumentRecord::Filling filling(Record());
    setPlainText(text);
}

bool TextEdit::IsExtractionView() const
{
    return Record()->extractionView;
}

QString TextEdit::GetFileName() const
{
    return Record()->fileName;
}

void TextEdit::SetFileName(const QString& name)
{
    Record()->fileName = name;
}

QDateTime TextEdit::GetFileTime() const
{
    return Record()->fileStamp.modified();
}

FileStamp TextEdit::GetFileStamp() const
{
    return Record()->fileStamp;
}

void TextEdit::SetFileStamp(const FileStamp& stamp)
{
    Record()->fileStamp = stamp;
}

int TextEdit::GetFileAttribute() const
{
    return Record()->fileAttribute;
}

void TextEdit::SetEncoding(TextFormat format)
{
    Record()->format = format;
}

TextFormat TextEdit::GetEncoding() const
{
    return Record()->format;
}

qint64 TextEdit::GetUndecodedBytes() const
{
    return Record()->undecodedBytes;
}

void TextEdit::SetUndecodedBytes(qint64 bytes)
{
    Record()->undecodedBytes = bytes;
}

void TextEdit::SetSuffix(const QString& suffix)
{
    Record()->suffix = suffix;
}

QString TextEdit::GetSuffix() const
{
    return Record()->suffix;
}

QString TextEdit::GetLanguage() const
{
    return Record()->languageName;
}

bool TextEdit::IsEditLocked() const
{
    return Record()->editLock;
}

void TextEdit::SetFileAttribute(int attribute)
{
    Record()->fileAttribute = attribute;
    for (TextEdit* view : Record()->Views())
        view->ApplyReadOnlyAttribute();
}

void TextEdit::ApplyReadOnlyAttribute()
{
    if (Record()->fileAttribute & 1) {
        setReadOnly(true);
        // A read-only document can still be navigated, selected and copied
        // by keyboard; only its text is kept from changing.
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
}

bool TextEdit::SetLanguage(const QString& suffix, const QString& language)
{
    if (blockCount() >= Settings::Instance()->color_maxLinecnt)
        return false;
    DocumentRecord* r = Record();
    if (!suffix.isEmpty())
        r->suffix = suffix;
    r->languageName = language.isEmpty() ? LanguageConfig::GetLanguageName(r->suffix) : language;
    AttachHighlighter(true);
    ApplyLanguage();
    r->languageActive = true;
    return true;
}

void TextEdit::ClearLanguage()
{
    Record()->languageName.clear();
    Record()->languageActive = false;
    highlighter->ClearLanguage();
    highlighter->RehighlightAll();
    AttachHighlighter(false);
}

void TextEdit::AttachHighlighter(bool attach)
{
    // A document without a language is not handed to the highlighter at
    // all: it would otherwise run over every block of every text change
    // (a whole file when it is loaded) only to colour nothing. A shared
    // highlighter is only ever attached: the other view may use it.
    if (sharedHighlighter && !attach)
        return;
    if (attach && highlighter->document() != document())
        highlighter->Attach(document());
    else if (!attach && highlighter->document())
        highlighter->Attach(nullptr);
}

void TextEdit::SetEditMode(EditMode mode)
{
    if (IsExtractionView())
        return;
    DocumentRecord* r = Record();
    r->editLock = mode == EditMode::EditLock;
    for (TextEdit* view : r->Views())
        view->ApplyModeColors();
    highlighter->SetColorMode(mode == EditMode::EditLock ? Highlighter::EditLockMode
            : mode == EditMode::ReadOnly                 ? Highlighter::ReadOnlyMode
                                                         : Highlighter::NormalMode);
    // Only a document whose language was applied is highlighted again: a
    // large document that was refused highlighting stays without it.
    if (r->languageActive)
        ApplyLanguage();
}

void TextEdit::ApplyLanguage()
{
    const DocumentRecord* r = Record();
    highlighter->SetLanguage(r->suffix, r->languageName, Highlighter::KeepFindWords);
    highlighter->EnsureHighlighted();
}

void TextEdit::ApplyModeColors()
{
    const Settings* s = Settings::Instance();
    QColor background = s->color_backcolor;
    if (IsEditLocked())
        background = s->color_editlockbackcolor;
    if (isReadOnly())
        background = s->color_readonlybackcolor;
    ApplyColors(background);
}

void TextEdit::UpdateHighlighterMode()
{
    highlighter->SetColorMode(isReadOnly() ? Highlighter::ReadOnlyMode
            : IsEditLocked()                 ? Highlighter::EditLockMode
                                             : Highlighter::NormalMode);
}

bool TextEdit::IsModified() const
{
    return document()->isModified();
}

void TextEdit::SetModified(bool modified)
{
    document()->setModified(modified);
}

void TextEdit::SetEditorFont(const QFont& font, bool remember)
{
    if (remember)
        editorFont = font;
    const QFont shown = fixedPitchFont(font);
    setFont(shown);
    viewport()->setFont(shown);
    document()->setDefaultFont(shown);
    Settings::Instance()->font_text = font;
    setTabStopDistance(QFontMetricsF(shown).horizontalAdvance(QLatin1Char(' ')) * Settings::Instance()->tabcolm);
}

void TextEdit::ApplyLineWrapMode()
{
    ApplyLineWrapMode(document());
}

void TextEdit::ApplyLineWrapMode(QTextDocument* shown)
{
    // An overlong line is broken anywhere: breaking at word boundaries
    // searches each visual line for the end of its word, which takes
    // minutes on a line of a million characters without a space.
    const bool overlong = LongLineCache::Of(shown)->NeedsWrap();
    setWordWrapMode(overlong ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(Settings::Instance()->linewrap || overlong ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool TextEdit::SetCursorInSteps(const QTextCursor& cursor, const std::function<bool()>& goOn)
{
    auto* layout = dynamic_cast<CellDocumentLayout*>(document()->documentLayout());
    if (!layout) {
        setTextCursor(cursor);
        return true;
    }
    // The cursor's line first: setting the cursor lays it out, to show it.
    if (!layout->LayOutInSteps(cursor.block(), viewport()->width(), goOn))
        return false;
    setTextCursor(cursor);
    // Then the lines the next painting lays out, one under the other.
    qreal top = contentOffset().y();
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && top < viewport()->height(); block = block.next()) {
        if (!block.isVisible())
            continue;
        if (!layout->LayOutInSteps(block, viewport()->width(), goOn))
            return false;
        top += blockBoundingRect(block).height();
    }
    return true;
}

void TextEdit::WatchLongLines(QTextDocument* shown)
{
    LongLineCache* cache = LongLineCache::Of(shown);
    connect(cache, &LongLineCache::wrapNeeded, this, &TextEdit::WrapBeforeLayout, Qt::UniqueConnection);
    connect(shown, &QTextDocument::contentsChange, this, &TextEdit::FitMarginBeforeLayout, Qt::UniqueConnection);
    ApplyLineWrapMode(shown);
}

// A new margin or wrapping lays the last lines out at once, and the layout,
// told of the change next, clears the changed ones again: a long line would
// be laid out for each. Held, they are laid out once, for the settled view.
// Only the shown document's layout hears of its change next: a document
// this view showed before is left alone.
void TextEdit::FitMarginBeforeLayout()
{
    // Only a new number of lines changes the margin; most edits keep it.
    if (sender() != document() || blockCount() == marginBlockCount)
        return;
    marginBlockCount = blockCount();
    if (LineNumberAreaWidth() == viewportMargins().left())
        return;
    const CellDocumentLayout::Hold hold(document());
    updateLineNumberAreaWidth(0);
}

void TextEdit::WrapBeforeLayout()
{
    if (sender() != LongLineCache::Of(document())) {
        ApplyLineWrapMode();
        return;
    }
    const CellDocumentLayout::Hold hold(document());
    ApplyLineWrapMode();
    // Wrapping shows the cursor, which can be measured only once the change
    // is laid out.
    revealCursorAfterChange = true;
}

void TextEdit::SetCmdConfig(CmdConfig* cmdcfg)
{
    m_cmdcfg = cmdcfg;
    const QHash<QString, QAction*> actions = cmdcfg ? cmdcfg->GetActionHash() : QHash<QString, QAction*>();
    for (const char* name : kCachedCommands) {
        const QString command = QString::fromLatin1(name);
        const QAction* action = actions.value(command);
        cachedShortcuts.insert(
            command, action ? action->shortcut().toString(QKeySequence::PortableText) : QString());
    }
}

void TextEdit::SetLayoutEdit(SmallViewLink* view)
{
    layoutEdit = view;
    if (!view)
        layoutCopyTimer.stop();
}

void TextEdit::BeginProcess()
{
    cancelRequested = false;
    emit SignalBeingProcess();
}

void TextEdit::EndProcess()
{
    cancelRequested = false;
    emit SignalEndProcess();
}

void TextEdit::ReportProgress(int done, int total)
{
    // Nothing to report for an empty range (and no division by zero).
    if (total <= 0)
        return;
    emit SignalProgressValue(int(double(done) / double(total) * 100.0));
}

void TextEdit::ModifiedCheck(bool changed)
{
    Q_UNUSED(changed);
    emit TextEditModified();
}

void TextEdit::FillBackground(QPainter* painter, const QRectF& rect, QBrush brush, const QRectF& gradientRect)
{
    painter->save();
    const Qt::BrushStyle style = brush.style();
    const bool gradient = style == Qt::LinearGradientPattern || style == Qt::RadialGradientPattern
        || style == Qt::ConicalGradientPattern;
    if (!gradient) {
        painter->setBrushOrigin(rect.topLeft());
    } else if (!gradientRect.isNull()) {
        QTransform transform = QTransform::fromTranslate(gradientRect.left(), gradientRect.top());
        transform.scale(gradientRect.width(), gradientRect.height());
        QGradient gradient = *brush.gradient();
        gradient.setCoordinateMode(QGradient::LogicalMode);
        brush = QBrush(gradient);
        brush.setTransform(transform);
    }
    painter->fillRect(rect, brush);
    painter->restore();
}

QString TextEdit::DocumentText() const
{
    return FindPattern::documentText(document());
}

void TextEdit::ShowWindowMessage(const QString& text, int timeout)
{
    if (mainWin)
        mainWin->ShowStatusBarMessage(text, timeout);
}

// ---- Find highlighting ----

void TextEdit::SetFindWord(const FindPattern& pattern)
{
    highlighter->SetFindWord(pattern);
}

void TextEdit::SetFindWords(const FindPattern& first, const FindPattern& second)
{
    highlighter->SetFindWords(first, second);
}

// ---- Column mode ----

void TextEdit::SetColsMode(bool on)
{
    colsModeOn = on;
    if (on) {
        if (!colsMode) {
            colsMode = new ColsMode(this, nullptr);
            connect(colsMode, &ColsMode::ColsAreaJumpLine, this, &TextEdit::slotColsAreaJump);
            if (layoutEdit && layoutEdit->ViewObject())
                connect(colsMode, SIGNAL(ColsAreaChanged(int, int)), layoutEdit->ViewObject(),
                    SLOT(slotColsAreaChanged(int, int)));
        }
        colsMode->SetArea();
        colsMode->ShowArea();
    } else {
        if (colsMode) {
            disconnect(colsMode, &ColsMode::ColsAreaJumpLine, this, &TextEdit::slotColsAreaJump);
            // The view still learns that the area is gone (the object's
            // destructor reports an empty area) before the link is cut.
            ColsMode* ending = colsMode;
            colsMode = nullptr;
            delete ending;
        }
        ClearExtraSelections();
    }
    emit ColsModeChange();
}

void TextEdit::ClearExtraSelections()
{
    setExtraSelections(QList<QTextEdit::ExtraSelection>());
}

void TextEdit::slotColsAreaJump(int lineno)
{
    const int lineSpacing = QFontMetrics(Settings::Instance()->font_text).lineSpacing();
    const int visibleLines = lineSpacing > 0 ? viewport()->height() / lineSpacing : 0;
    const int pageStep = verticalScrollBar()->pageStep();
    const double step = visibleLines > 0 ? double(pageStep) / visibleLines : 0.0;
    qCDebug(tavrinLog) << "linevalue=" << lineno * step << "linestep=" << step << "visibleLines=" << visibleLines
             << "pagestep=" << pageStep;
    int target = int(lineno * step - pageStep / 2);
    if (target > verticalScrollBar()->maximum())
        target = verticalScrollBar()->maximum() - pageStep / 2;
    verticalScrollBar()->setValue(target);
    viewport()->update();
}

// ---- Undo and text changes ----

void TextEdit::Undo()
{
    UndoRedo(false);
}

void TextEdit::Redo()
{
    UndoRedo(true);
}

void TextEdit::UndoRedo(bool again)
{
    if (isReadOnly() || IsEditLocked())
        return;
    if (!colsModeOn) {
        const LimitedHistory::Result::Status taken = HistoryStep(again);
        ScheduleLayoutCopy();
        ensureCursorVisible();
        TellHistoryStepRefused(taken);
        return;
    }
    const int position = textCursor().position();
    setUpdatesEnabled(false);
    const LimitedHistory::Result::Status taken = HistoryStep(again);
    if (colsMode)
        colsMode->RefreshArea();
    setUpdatesEnabled(true);
    QTextCursor cursor = textCursor();
    cursor.setPosition(qMin(position, document()->characterCount() - 1));
    setTextCursor(cursor);
    TellHistoryStepRefused(taken);
}

LimitedHistory::Result::Status TextEdit::HistoryStep(bool again)
{
    // Positions, not a cursor: a cursor moves with the text.
    const int anchor = textCursor().anchor();
    const int position = textCursor().position();
    // In the extraction view a step that would change a hidden line (one
    // made before the view) is not taken.
    std::function<bool()> sparesHiddenLines;
    QStringList hidden;
    if (IsExtractionView()) {
        hidden = HiddenLines::Texts(document());
        sparesHiddenLines = [this, &hidden] { return HiddenLines::Texts(document()) == hidden; };
    }
    const LimitedHistory::Result step = LimitedHistory::take(
        document(), again ? LimitedHistory::Step::Redo : LimitedHistory::Step::Undo, sparesHiddenLines);
    switch (step.status) {
    case LimitedHistory::Result::Done:
        if (!step.at.isNull())
            setTextCursor(step.at);
        break;
    case LimitedHistory::Result::Refused:
    case LimitedHistory::Result::Declined: {
        // The step and its taking back moved the cursor with the text.
        QTextCursor kept(document());
        kept.setPosition(anchor);
        kept.setPosition(position, QTextCursor::KeepAnchor);
        setTextCursor(kept);
        break;
    }
    case LimitedHistory::Result::Nothing:
        break;
    }
    return step.status;
}

void TextEdit::TellHistoryStepRefused(LimitedHistory::Result::Status status)
{
    if (status == LimitedHistory::Result::Refused)
        TellLineTooLong();
    else if (status == LimitedHistory::Result::Declined)
        ShowWindowMessage(QStringLiteral("隠れている行が変わるため、該当行抽出中は実行できません"), 5000);
}

void TextEdit::SlotTextChanged()
{
    // Reshaping while typing changes the text again; that nested change is
    // part of the running one and starts nothing of its own.
    if (inTextChanged)
        return;
    inTextChanged = true;
    layoutTextStale = true;
    if (revealCursorAfterChange) {
        revealCursorAfterChange = false;
        ensureCursorVisible();
    }
    // Opening or closing a multi-line comment needs no pass of its own: each
    // block's state carries the comment nesting, so the highlighter goes on
    // through the following blocks exactly as far as their states change.
    const Settings* s = Settings::Instance();
    // A view that is not painted now (a long replace runs) is painted whole
    // when its updates come back; asking for the cursor's place here would
    // lay out a line of megabytes after every change of it.
    if (updatesEnabled())
        viewport()->update(cursorRect().adjusted(-2, -2, 2, 2));
    // An edit made in this view is reshaped at its cursor. Every view of the
    // document hears of every change: of an edit in another view, of a
    // colour pass or a view attached (no character changed), of the fill
    // from the file; none of them is reshaped. Nor is a step of the history:
    // it brings back the text as recorded (the reshaping that followed an
    // edit is a step of its own), nor a reshaping command's result.
    DocumentRecord* shared = Record();
    const bool edited = shared->Edits() != seenEdits;
    if (edited && s->autoFormat && s->byretcolum > 0 && shared->EditingView() == this
        && !LimitedHistory::taking(document()) && !shared->Reshaping()) {
        QTextCursor cursor = textCursor();
        const int start = LineStartPosition(&cursor);
        cursor.movePosition(QTextCursor::EndOfLine);
        const QString text = cursor.block().text();
        const int blockStart = cursor.block().position();
        if (DisplayColumnAt(text, start - blockStart, cursor.position() - blockStart) > s->byretcolum)
            ByReturnAuto(s->byretcolum, true);
    }
    // The reshaping's own changes included.
    seenEdits = shared->Edits();
    inTextChanged = false;
}

// ---- Conversions ----

void TextEdit::CvtUpper() { convert->ConvertSelection(0); }
void TextEdit::CvtLower() { convert->ConvertSelection(1); }
void TextEdit::CvtZenToHan() { convert->ConvertSelection(2); }
void TextEdit::CvtHanToZen() { convert->ConvertSelection(3); }
void TextEdit::CvtHiragana() { convert->ConvertSelection(4); }
void TextEdit::CvtKatakana() { convert->ConvertSelection(5); }
void TextEdit::CvtKataHan() { convert->ConvertSelection(6); }
void TextEdit::CvtKataZen() { convert->ConvertSelection(7); }

// ---- Tab and space conversion ----

void TextEdit::SpcToTab()
{
    ConvertTabs(TabSpace::Direction::SpacesToTabs);
}

void TextEdit::TabToSpc()
{
    ConvertTabs(TabSpace::Direction::TabsToSpaces);
}

void TextEdit::ConvertTabs(TabSpace::Direction direction)
{
    // The document changes as a whole (in the extraction view, its shown
    // lines); an edit-locked or read-only document is left as it is.
    if (isReadOnly() || IsEditLocked())
        return;
    cancelRequested = false;
    const int line = textCursor().blockNumber() + 1;
    const QVector<ShownPart> parts = ShownParts(0, document()->characterCount() - 1);
    QStringList before;
    for (const ShownPart& part : parts)
        before.append(part.text);
    const QString previous = before.join(QLatin1Char('\n'));
    BeginProcess();
    const TabSpace::Result result = TabSpace::ConvertText(
        previous, direction, Settings::Instance()->tabcolm, [this] { return !cancelRequested; },
        [this](int done, int total) {
            ReportProgress(done, total);
            emit ShowStatusMessage(QStringLiteral("%1/%2").arg(done).arg(total), 2000);
        });
    if (!ReplaceShownParts(parts, TabSpace::CutLike(result.text, before))) {
        EndProcess();
        return;
    }
    // The previous text goes to the clipboard and the stack, as a cut of
    // it would put it there.
    StoreCutText(previous);
    EndProcess();
    MoveToLineColumn(line, 0);
}
