#include "compare/compareeditor.h"

#include "core/editor/celldocumentlayout.h"
#include "compare/comparecolumns.h"
#include "compare/comparelayoutedit.h"
#include "compare/comparesettings.h"
#include "compare/engine/textcomparison.h"
#include "compare/realline.h"
#include "core/syntax/highlighter.h"
#include "core/widgets/askingsave.h"
#include "core/widgets/prompt.h"

#include <QAbstractSlider>
#include <QMenu>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

DiffLineNumberArea::DiffLineNumberArea(CompareEditor* editor)
    : QWidget(editor)
    , m_editor(editor)
{
}

QSize DiffLineNumberArea::sizeHint() const
{
    return QSize(m_editor->DiffLineNumberAreaWidth(), 0);
}

void DiffLineNumberArea::paintEvent(QPaintEvent* event)
{
    m_editor->DiffLineNumberAreaPaintEvent(event);
}

CompareEditor::CompareEditor(QWidget* parent)
    : QPlainTextEdit(parent)
{
    const CompareSettings* s = CompareSettings::Instance();
    format = TextFormat::fromIndexes(s->newfile_codeset, s->newfile_lb).value_or(TextFormat{});
    highlighter = new Highlighter(CellDocumentLayout::Install(this, CompareColumns::Rule));
    const QFont shown = s->ShownTextFont();
    setFont(shown);
    setCursorWidth(s->cursorPix);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Drops are refused, as the editor's panes refuse them: the base editor
    // would put a copy of a selection dragged within the pane beside the
    // original, and type the path of a dropped file into the text; the
    // pane opens no files.
    setAcceptDrops(false);
    setTabStopDistance(s->tabcolm * QFontMetricsF(shown).horizontalAdvance(QLatin1Char(' ')));

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
        QOverload<int>::of(&CompareEditor::NotifyLayoutEditScrollPosition));
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CompareEditor::SlotCursorPositionChanged);
    lineNumberArea = new DiffLineNumberArea(this);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CompareEditor::updateDiffLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &CompareEditor::updateDiffLineNumberArea);
    connect(this, &QPlainTextEdit::modificationChanged, this, &CompareEditor::ModifiedCheck);
    CountLinesOf(document());
    ClearDiffData();
}

CompareEditor::~CompareEditor() = default;

CompareReadRequest CompareEditor::ReadRequest(const QString& name) const
{
    const CompareSettings* s = CompareSettings::Instance();
    return {name, format, s->FileSizeLimit(), s->detection()};
}

void CompareEditor::TakeFile(const CompareFileText& read)
{
    format = read.format;
    finalLineBreak = read.finalLineBreak;
    saveable = read.saveable();
    // As the editor's tab of a read-only file: its text can be selected and
    // copied, by keyboard too, but not changed.
    setReadOnly(read.readOnly);
    if (read.readOnly)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    fileStamp = read.stamp;
    undecodedBytes = read.undecodedBytes;
    untoldMixedLineBreaks.reset();
    if (read.lineBreaks.mixed())
        untoldMixedLineBreaks = read.lineBreaks;
}

QStringList CompareEditor::FileLines() const
{
    QStringList lines;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (RealLine::isWritten(b))
            lines.append(b.text());
    }
    return lines;
}

bool CompareEditor::Save()
{
    if (!saveable) {
        Prompt::critical(this, QStringLiteral("mekkel"),
            QStringLiteral("%1\nは読み込めなかったため、保存しません。").arg(fileName));
        return false;
    }
    CompareSaveRequest request{fileName, FileLines(), finalLineBreak, format};
    request.undecodedBytes = undecodedBytes;
    request.untoldMixedLineBreaks = untoldMixedLineBreaks;
    request.expected = fileStamp;
    AskingSave save(this, QStringLiteral("mekkel"));
    // No by default: the other program's text stays.
    save.setChangedOnDiskAnswer([this](const SaveResult& result) {
        return Prompt::warning(this, QStringLiteral("mekkel"), result.message() + QStringLiteral("\n上書き保存しますか？"),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    });
    const SaveResult result = save.save(request.documentSave());
    if (!result.saved())
        return false;
    // The file now holds what the pane shows, U+FFFD and one kind of line
    // break included.
    fileStamp = result.stamp;
    undecodedBytes = 0;
    untoldMixedLineBreaks.reset();
    SetDocumentModified(false);
    return true;
}

void CompareEditor::SetLanguageBySuffix(const QString& suffix)
{
    languageSet = true;
    languageSuffix = suffix;
    highlighter->SetLanguage(suffix, QString());
    ColourWhenNeeded();
}

void CompareEditor::SetFindWord(const FindPattern& pattern)
{
    findWord = pattern;
    highlighter->SetFindWord(pattern);
    ColourWhenNeeded();
}

void CompareEditor::ColourWhenNeeded()
{
    if (highlighter->document() || !highlighter->HasRules())
        return;
    highlighter->Attach(document());
    highlighter->RehighlightAll();
}

QTextDocument* CompareEditor::NewDocument() const
{
    const QTextDocument* own = document();
    auto* next = new QTextDocument;
    next->setDefaultFont(own->defaultFont());
    next->setDefaultTextOption(own->defaultTextOption());
    next->setDocumentMargin(own->documentMargin());
    next->setDocumentLayout(new CellDocumentLayout(next, CompareColumns::Rule));
    // Set up while the document is empty, so that it highlights each piece
    // of text as the worker adds it, not everything again afterwards.
    auto* colours = new Highlighter(next);
    if (languageSet)
        colours->SetLanguage(languageSuffix, QString());
    if (findWord.isValid())
        colours->SetFindWord(findWord);
    if (!colours->HasRules())
        colours->Attach(nullptr);
    next->moveToThread(nullptr);
    return next;
}

void CompareEditor::AdoptDocument(QTextDocument* next)
{
    QTextDocument* previous = document();
    // The editor's first document belongs to the base class, which deletes
    // it when another one takes its place; later ones belong to the editor.
    const bool ownedHere = previous->parent() == this;
    next->setParent(this);
    // The margin for the new line numbers first: a wider viewport lays out
    // the whole document it shows again, and the one shown so far is empty
    // before the first run and as long as the new one on a run again.
    setViewportMargins(DiffLineNumberAreaWidth(next->blockCount()), 0, 0, 0);
    setDocument(next);
    CountLinesOf(next);
    reportedLine = -1;
    PlaceLineNumberArea();
    // The old highlighter goes with its document.
    if (ownedHere)
        delete previous;
    highlighter = next->findChild<Highlighter*>(QString(), Qt::FindDirectChildrenOnly);
    Q_ASSERT(highlighter);
}

void CompareEditor::SetRowData(int head, const QMap<int, QList<LineDiff>>& diffs)
{
    headLines = head;
    lineDiffs = diffs;
    runRevision = document()->revision();
}

void CompareEditor::ClearDiffData()
{
    headLines = 0;
    lineDiffs.clear();
    updateDiffLineNumberAreaWidth(0);
}

void CompareEditor::CountLinesOf(QTextDocument* counted)
{
    countedBlocks = 0;
    // Text, line breaks and the padding mark (a block format, realline.h)
    // all change what a save writes; each comes with this signal, undo and
    // redo too.
    connect(counted, &QTextDocument::contentsChange, this, [this, counted](int position, int, int) {
        countedBlocks = qMin(countedBlocks, qMax(0, counted->findBlock(position).blockNumber()));
    });
}

int CompareEditor::LinesThrough(int block) const
{
    if (block < 0)
        return 0;
    if (block >= countedBlocks) {
        linesThrough.resize(blockCount());
        int lines = countedBlocks > 0 ? linesThrough.at(countedBlocks - 1) : 0;
        for (QTextBlock b = document()->findBlockByNumber(countedBlocks); b.isValid() && countedBlocks <= block;
             b = b.next()) {
            if (RealLine::isWritten(b))
                ++lines;
            linesThrough[countedBlocks++] = lines;
        }
    }
    return linesThrough.value(qMin(block, countedBlocks - 1));
}

int CompareEditor::ShownLineNumber(const QTextBlock& block) const
{
    if (!block.isValid() || !RealLine::isWritten(block))
        return 0;
    const int line = LinesThrough(block.blockNumber());
    return line > headLines ? line : 0;
}

int CompareEditor::ShownLineNumber(int block) const
{
    return ShownLineNumber(document()->findBlockByNumber(block));
}

void CompareEditor::AddLineDiff(int block, int start, int end, int kind)
{
    lineDiffs[block].append(LineDiff{kind, start, end});
}

QList<LineDiff> CompareEditor::LineDiffsAt(int block) const
{
    const auto found = lineDiffs.constFind(block);
    if (found == lineDiffs.constEnd() || RowSettled(block))
        return {};
    return found.value();
}

bool CompareEditor::RowSettled(int block) const
{
    if (!partnerEditor)
        return false;
    const QTextBlock own = document()->findBlockByNumber(block);
    const QTextBlock other = partnerEditor->document()->findBlockByNumber(block);
    return own.isValid() && other.isValid() && RealLine::isPadding(own) == RealLine::isPadding(other)
        && own.text() == other.text();
}

bool CompareEditor::BlockEdited(int block) const
{
    // A block takes the document's revision when its text changes, and
    // gets its old one back with the undo of the change.
    const QTextBlock b = document()->findBlockByNumber(block);
    return b.isValid() && b.revision() > runRevision;
}

bool CompareEditor::RowEdited(int block) const
{
    return BlockEdited(block) || (partnerEditor && partnerEditor->BlockEdited(block));
}

QList<LineDiff> CompareEditor::CurrentLineDiffs(int block) const
{
    if (!RowEdited(block))
        return LineDiffsAt(block);
    const QTextBlock own = document()->findBlockByNumber(block);
    const QTextBlock other = partnerEditor ? partnerEditor->document()->findBlockByNumber(block) : QTextBlock();
    const QString otherText = other.isValid() && !RealLine::isPadding(other) ? other.text() : QString();
    CompareOptions options;
    options.whitespace = CompareSettings::Instance()->whitespace;
    // Run on every key typed: a very long line gets coarser ranges rather
    // than hold the typing up.
    options.timeLimitMs = 100;
    return CompareRowLine(own.text(), otherText, side, options);
}

void CompareEditor::ReportCurrentLine()
{
    const QTextBlock block = textCursor().block();
    reportedLine = block.blockNumber() + 1;
    emit CurrentLineData(block.text(), CurrentLineDiffs(block.blockNumber()));
}

int CompareEditor::LineNumberOfBlock(int block) const
{
    const int own = ShownLineNumber(block);
    if (own != 0)
        return own;
    // The numbered row above is the line that the lines above end with;
    // block 0 does not count as one.
    const int above = LinesThrough(block - 1);
    if (above > headLines && !(above == 1 && ShownLineNumber(0) == 1))
        return above;
    const int below = qMax(headLines, LinesThrough(block)) + 1;
    return below <= LinesThrough(blockCount() - 1) ? below : 1;
}

int CompareEditor::BlockOfLine(int line) const
{
    if (line < 1 || line > LinesThrough(blockCount() - 1))
        return -1;
    // The counts rise by one at each line of the file: the first block
    // that reaches line is that line.
    return int(std::lower_bound(linesThrough.cbegin(), linesThrough.cbegin() + countedBlocks, line)
        - linesThrough.cbegin());
}

void CompareEditor::JumpLine(int line, int column)
{
    if ((line == 0 && column == 0) || line >= blockCount())
        return;
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.setVisualNavigation(true);
    setTextCursor(cursor);
    MoveToDisplayColumn(cursor, column);
    setTextCursor(cursor);
    ensureCursorVisible();
    NotifyLayoutEditScrollPosition();
}

void CompareEditor::JumpLineCentered(int line, int column)
{
    setCenterOnScroll(true);
    JumpLine(line, column);
    NotifyLayoutEditScrollPosition();
    setCenterOnScroll(CompareSettings::Instance()->chk_scrollcenter);
}

int CompareEditor::GetDisplayColumn(const QTextCursor& cursor) const
{
    return CompareColumns::columnAt(cursor.block().text(), cursor.positionInBlock(),
        CompareSettings::Instance()->tabcolm);
}

bool CompareEditor::MoveToDisplayColumn(QTextCursor& cursor, int column) const
{
    return CompareColumns::moveToColumn(cursor, column, CompareSettings::Instance()->tabcolm);
}

FindPattern CompareEditor::MakeFindExpression(const QString& keyword) const
{
    return FindPattern(keyword, CompareSettings::Instance()->searchOptions());
}

void CompareEditor::SetDocumentModified(bool on)
{
    document()->setModified(on);
    // The signal comes only on a change; the field follows in any case.
    modified = on;
}

void CompareEditor::ClearUndoRedo()
{
    document()->clearUndoRedoStacks();
}

void CompareEditor::ScrollLineDown()
{
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void CompareEditor::ScrollLineUp()
{
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
}

int CompareEditor::DiffLineNumberAreaWidth() const
{
    return DiffLineNumberAreaWidth(blockCount());
}

int CompareEditor::DiffLineNumberAreaWidth(int blocks)
{
    const CompareSettings* s = CompareSettings::Instance();
    if (!s->chk_linenumber)
        return 0;
    int digits = 1;
    for (int max = qMax(1, blocks); max >= 10; max /= 10)
        ++digits;
    return digits * QFontMetrics(s->ShownTextFont()).horizontalAdvance(QLatin1Char('9')) + 4;
}

void CompareEditor::updateDiffLineNumberAreaWidth(int)
{
    setViewportMargins(DiffLineNumberAreaWidth(), 0, 0, 0);
}

void CompareEditor::updateDiffLineNumberArea(const QRect& rect, int dy)
{
    if (dy)
        lineNumberArea->scroll(0, dy);
    else
        lineNumberArea->update(0, rect.y(), lineNumberArea->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateDiffLineNumberAreaWidth(0);
}

void CompareEditor::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    PlaceLineNumberArea();
}

void CompareEditor::PlaceLineNumberArea()
{
    const QRect cr = contentsRect();
    lineNumberArea->setGeometry(QRect(cr.left(), cr.top(), DiffLineNumberAreaWidth(), cr.height()));
}

void CompareEditor::SetCursorPosition(int lieno, int column)
{
    if (lieno != currentLine) {
        if (column == 1)
            column = GetDisplayColumn(textCursor());
        setCenterOnScroll(true);
        JumpLine(lieno, column);
        NotifyLayoutEditScrollPosition();
        setCenterOnScroll(CompareSettings::Instance()->chk_scrollcenter);
        currentLine = lieno;
    }
    NotifyLayoutEditScrollPosition();
}

void CompareEditor::NotifyLayoutEditScrollPosition(int)
{
    NotifyLayoutEditScrollPosition();
}

void CompareEditor::NotifyLayoutEditScrollPosition()
{
    if (textCursor().hasSelection() || !smallView)
        return;
    const int lineHeight = qMax(1, QFontMetrics(CompareSettings::Instance()->ShownTextFont()).height());
    const int first = firstVisibleBlock().blockNumber();
    const int lines = viewport()->height() / lineHeight;
    currentLine = textCursor().blockNumber() + 1;
    emit CurrentPositionChanged(first, lines, currentLine);
}

void CompareEditor::SlotCursorPositionChanged()
{
    if (busy)
        return;
    busy = true;
    const int line = textCursor().blockNumber() + 1;
    if (line != reportedLine) {
        if (scrollLinked && partnerEditor)
            partnerEditor->SetCurrentLine(verticalScrollBar()->value(), line, GetDisplayColumn(textCursor()));
        viewport()->update();
        ReportCurrentLine();
    }
    NotifyLayoutEditScrollPosition();
    currentLine = line;
    busy = false;
}

void CompareEditor::SetCurrentLine(int top, int lineno, int column)
{
    // The last block (the empty one after the last row) follows too.
    if (busy || lineno > blockCount())
        return;
    busy = true;
    if (top != verticalScrollBar()->value())
        verticalScrollBar()->setValue(top);
    const QTextBlock block = document()->findBlockByNumber(lineno - 1);
    if (block.isValid()) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(block.position());
        MoveToDisplayColumn(cursor, column);
        setTextCursor(cursor);
        ReportCurrentLine();
    }
    viewport()->update();
    busy = false;
}

void CompareEditor::ModifiedCheck(bool)
{
    modified = document()->isModified();
    emit TextEditModified();
}

void CompareEditor::mousePressEvent(QMouseEvent* event)
{
    const QTextCursor before = textCursor();
    QPlainTextEdit::mousePressEvent(event);
    selectionDrag.Pressed(event, before);
}

void CompareEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (!selectionDrag.TakesMove(event))
        QPlainTextEdit::mouseMoveEvent(event);
}

void CompareEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::BackButton)
        emit BackButton();
    else if (event->button() == Qt::ForwardButton)
        emit ForwardButton();
    if (selectionDrag.TakesRelease(event))
        return;
    QPlainTextEdit::mouseReleaseEvent(event);
}

void CompareEditor::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (scrollLinked) {
        if (delta > 0)
            emit DualScrollUp();
        else
            emit DualScrollDown();
    } else if (delta > 0) {
        ScrollLineUp();
    } else {
        ScrollLineDown();
    }
    event->accept();
}

void CompareEditor::focusInEvent(QFocusEvent* event)
{
    // The base handler keeps the caret blinking and input methods working;
    // no synthetic keys, which would move the cursor or drop a selection.
    QPlainTextEdit::focusInEvent(event);
    emit FocusInEditor();
}

void CompareEditor::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("(&C)コピー") + QStringLiteral("\tCtrl+C"), this, &QPlainTextEdit::copy);
    menu.addAction(QStringLiteral("(&A)全て選択") + QStringLiteral("\tCtrl+A"), this, &QPlainTextEdit::selectAll);
    menu.exec(event->globalPos());
}
