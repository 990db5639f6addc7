/*
 * Shows search result lines, colours and marks them, and opens the file behind one in an external
 * editor. Text goes in through ClearResults and AppendResults, which keep a second copy beside the
 * document; the document's revision number tells whether that copy still matches. Colouring is
 * pulled: the layout asks the highlighter for a line's formats when the line is shown, so a new
 * keyword needs a Reformat. Each paint first lets the base class draw the text and then lays the
 * marks over it. Mouse, wheel and key handlers either act themselves or pass the event on to the
 * base class.
 */
#include "search/grepeditor.h"

#include "core/editor/celldocumentlayout.h"
#include "core/editor/markglyph.h"
#include "core/settings/settings.h"
#include "core/text/displaycolumn.h"
#include "core/widgets/opennotice.h"
#include "core/syntax/highlighter.h"
#include "platform/shellexecute.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

GrepEditor::GrepEditor(bool grepMode, QWidget* parent)
    : QPlainTextEdit(parent), m_highlighter(new Highlighter(nullptr)), m_grepModeView(grepMode)
{
    // The highlighter is built without a document or parent, so the view takes ownership here; the
    // layout's callback below uses it for as long as the view lives.
    m_highlighter->setParent(this);
    m_highlighter->grepMode = grepMode;
    if (grepMode)
        m_highlighter->SetLanguage(QString(), QString());
    // A result of hundreds of thousands of lines is coloured and spaced as
    // its lines are shown: a line formatted in advance keeps a layout of
    // several times its text.
    m_layout = static_cast<CellDocumentLayout*>(
        CellDocumentLayout::Install(this, CharType::WidthRule::HalfKana)->documentLayout());
    m_layout->FormatWhenShown([this](const QString& text) { return m_highlighter->LineFormats(text); });
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &GrepEditor::highlightCurrentLine);
}

// Runs on every cursor move. The F5 count starts over because the next word is measured from a new
// place, and the whole viewport is repainted because the underline must also vanish from the line
// the cursor left.
void GrepEditor::highlightCurrentLine()
{
    m_f5Count = 0;
    viewport()->update();
}

// Keeps the fonts in step: PaintMarks measures with the view's font, while the text is laid out
// with the document's default font, which Zoom also reads. The tab stop depends on the width of a
// space and so has to be set again with each font: 8 pixels and a tab width of 4 give 32. A tab
// width below 1 counts as 1.
void GrepEditor::ApplyFont(const QFont& font)
{
    setFont(font);
    viewport()->setFont(font);
    document()->setDefaultFont(font);
    const int tab = qMax(1, Settings::Instance()->tabcolm);
    setTabStopDistance(QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')) * tab);
}

void GrepEditor::SetViewFont(const QFont& font, bool remember)
{
    if (remember)
        m_viewFont = font;
    ApplyFont(font);
}

// A step becomes the remembered font too, so a later call with 0 returns to that size. ZoomedOut
// is emitted only when the size went down: 10 points and a step of -1 give 9, neither grown nor
// the same.
void GrepEditor::Zoom(float points)
{
    // Read before any font is applied, since ApplyFont overwrites the document's font and the
    // comparison below needs the old size.
    const qreal size = document()->defaultFont().pointSizeF();
    bool grown = false;
    bool same = false;
    if (points != 0) {
        const qreal next = size + points;
        if (next <= 0)
            return;
        QFont font = document()->defaultFont();
        font.setPointSizeF(next);
        m_viewFont = font;
        ApplyFont(font);
        grown = points > 0;
    } else {
        SetViewFont(m_viewFont, true);
        grown = m_viewFont.pointSizeF() > size;
        same = qFuzzyCompare(m_viewFont.pointSizeF(), size);
    }
    if (!grown && !same)
        emit ZoomedOut(this);
    // The size is unchanged; the event only makes the view go through its resize handling again
    // with the new font.
    QApplication::postEvent(viewport(), new QResizeEvent(viewport()->size(), viewport()->size()));
}

// Lines already formatted still carry the colours of the previous keyword, so the layout has to be
// told to ask again.
void GrepEditor::SetFindWord(const FindPattern& pattern)
{
    m_highlighter->SetFindWord(pattern);
    m_layout->Reformat();
}

void GrepEditor::SetHit(const QString& path, int line, int column)
{
    m_hitPath = path;
    m_hitLine = line;
    m_hitColumn = column;
}

void GrepEditor::OpenHitExternally()
{
    const Settings* s = Settings::Instance();
    const QString program = s->editor_editor;
    if (program.isEmpty() || m_hitPath.isEmpty())
        return;
    int line = m_hitLine;
    int column = m_hitColumn;
    // Outside grep mode only the path comes from SetHit; line and column follow the cursor. Block
    // numbers start at 0 and the line passed on at 1, so the first line gives 1.
    if (!m_grepModeView) {
        line = textCursor().blockNumber() + 1;
        column = DisplayColumn(textCursor());
    }
    // The template is split into arguments first; the path stays one
    // argument whatever it holds.
    const Platform::Placeholders values{
        {QStringLiteral("%f"), m_hitPath},
        {QStringLiteral("%l"), QString::number(line)},
        {QStringLiteral("%b"), QString::number(column)},
        {QStringLiteral("%c"), QString::number(column)},
    };
    // For a bare program name path() yields ".", which is no useful folder; that is why the call
    // below passes it only when the name holds a slash.
    const QString folder = QFileInfo(program).path();
    OpenNotice::show(this, QStringLiteral("tavrin"),
        Platform::shellExecuteOpen(
            program, s->editor_editor_para, program.contains(QLatin1Char('/')) ? folder : QString(), values));
}

void GrepEditor::ClearResults()
{
    const QSignalBlocker block(this);
    clear();
    m_results.clear();
    // Taken after the clear, which itself changes the revision. From here on appends find the copy
    // valid.
    m_resultsRevision = document()->revision();
}

void GrepEditor::AppendResults(const QString& lines)
{
    QTextDocument* doc = document();
    // Must be read before the append, which moves the revision on. If the document was changed in
    // between, the copy is dropped and stays unused until the next ClearResults.
    const bool copyValid = m_resultsRevision == doc->revision();
    // An append to a text that is not empty starts a new line.
    const bool newLine = !doc->isEmpty();
    // Appends are no edits of the user's: they leave no undo step, which
    // for a large result would hold every line once more. Switching undo
    // off empties the stack; the user's edits before the results went in
    // cannot be undone across them anyway.
    doc->setUndoRedoEnabled(false);
    {
        // Appending moves no cursor that would open a hit.
        const QSignalBlocker block(this);
        appendPlainText(lines);
    }
    doc->setUndoRedoEnabled(true);
    if (!copyValid) {
        m_results.clear();
        return;
    }
    // Repeats in the copy the line break that the document adds: "a" followed by "b" gives "a\nb"
    // in both.
    if (newLine)
        m_results += QLatin1Char('\n');
    m_results += lines;
    m_resultsRevision = doc->revision();
}

QString GrepEditor::ResultText() const
{
    return m_resultsRevision == document()->revision() ? m_results : toPlainText();
}

QString GrepEditor::CurrentLineText() const
{
    return textCursor().block().text();
}

// At counts from 1 and this method from 0, hence the subtraction: with a tab width of 4, the
// cursor before "b" in "a", tab, "b" is at column 4. Name lookup before "::" ignores functions, so
// DisplayColumn in the body means the helper and not this method.
int GrepEditor::DisplayColumn(const QTextCursor& cursor) const
{
    const int tab = qMax(1, Settings::Instance()->tabcolm);
    return DisplayColumn::At(cursor.block().text(), 0, cursor.positionInBlock(), tab, DisplayColumn::Rule::HalfKana)
        - 1;
}

// Everything up to the space counts, tabs and control characters included. The underscore is a
// delimiter too, so an identifier such as foo_bar consists of two words.
bool GrepEditor::IsWordDelimiter(QChar c)
{
    const ushort u = c.unicode();
    if (u == 0 || u <= ' ')
        return true;
    static const QString delimiters = QStringLiteral(".;:%&!^+-/\\=*|[]()\"'_”、。＃＄％＆（）「」／\u3000");
    return delimiters.contains(c);
}

// Works on a copy of the cursor, so the view's cursor stays put and repeated F5 presses keep
// extending from the same place. On "foo_bar baz" n = 1 gives "foo" and n = 2 gives "foo_bar". The
// search never leaves the line; at its end the result is empty.
QString GrepEditor::WordAtCursor(int n)
{
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    // Only the space up to "z" counts as half-width here; braces and half-width katakana fall on
    // the other side.
    const auto halfWidth = [](QChar c) { return c.unicode() >= ' ' && c.unicode() <= 'z'; };
    QChar c = document()->characterAt(cursor.position());
    if (n == 1)
        m_f5HalfWidth = halfWidth(c);
    int k = n;
    while (!c.isNull() && !cursor.atBlockEnd()) {
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        c = document()->characterAt(cursor.position());
        if (IsWordDelimiter(c)) {
            --k;
            if (k < 1)
                break;
        }
        // A change of width ends the word only on the last stretch: "abc漢字" gives "abc" for n = 1,
        // but n = 2 runs on to the end of the line.
        if (k == 1 && halfWidth(c) != m_f5HalfWidth)
            break;
    }
    // Remembers the kind of character the word stopped at, which the next press compares against.
    if (n > 1)
        m_f5HalfWidth = halfWidth(c);
    return cursor.selectedText();
}

void GrepEditor::mousePressEvent(QMouseEvent* event)
{
    // Copied first, because the base class moves the cursor and may drop the selection that a drag
    // would carry.
    const QTextCursor before = textCursor();
    QPlainTextEdit::mousePressEvent(event);
    m_selectionDrag.Pressed(event, before);
}

void GrepEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selectionDrag.TakesMove(event))
        QPlainTextEdit::mouseMoveEvent(event);
}

void GrepEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::BackButton)
        emit BackButton();
    else if (event->button() == Qt::ForwardButton)
        emit ForwardButton();
    if (m_selectionDrag.TakesRelease(event))
        return;
    QPlainTextEdit::mouseReleaseEvent(event);
}

// Not passed to the base class, which would select the word under the mouse.
void GrepEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    OpenHitExternally();
}

void GrepEditor::wheelEvent(QWheelEvent* event)
{
    // One notch is 120, so an event of more than two notches is left to the parent widget.
    if (event->angleDelta().manhattanLength() > 240) {
        event->ignore();
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        // One notch changes the font by one point.
        Zoom(float(event->angleDelta().y()) / 120.0f);
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        // One line per notch (the scroll bar counts lines).
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(bar->value() - event->angleDelta().y() / 120);
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
    updateMicroFocus();
}

// F5 presses in a row take in one word more each time; a key handled by the default branch starts
// the count over. Enter opens the hit in grep mode, while elsewhere it needs Shift, since a plain
// Enter goes on to the base class as an edit.
void GrepEditor::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_grepModeView || (event->modifiers() & Qt::ShiftModifier)) {
            OpenHitExternally();
            return;
        }
        break;
    case Qt::Key_F5:
        ++m_f5Count;
        emit setKeyword(WordAtCursor(m_f5Count));
        break;
    default:
        m_f5Count = 0;
        break;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Replaces the standard menu. The menu can live on the stack because exec returns only after it
// has closed.
void GrepEditor::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("(&C)コピー\tCtrl+C"), this, &QPlainTextEdit::copy);
    menu.addAction(QStringLiteral("(&A)全て選択\tCtrl+A"), this, &QPlainTextEdit::selectAll);
    menu.exec(event->globalPos());
}

bool GrepEditor::canInsertFromMimeData(const QMimeData* source) const
{
    // A file dragged here is turned away rather than typed in as its name;
    // the window around takes it.
    return !source->hasUrls() && QPlainTextEdit::canInsertFromMimeData(source);
}

void GrepEditor::paintEvent(QPaintEvent* event)
{
    // The base class has to finish first: its text would otherwise be painted over the marks.
    QPlainTextEdit::paintEvent(event);
    PaintMarks();
}

void GrepEditor::PaintMarks()
{
    const Settings* s = Settings::Instance();
    QPainter painter(viewport());
    painter.setPen(s->color_ctrlcolor);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    // A tab mark from below the specials block is drawn a little smaller
    // than the text, so that it reads as a mark.
    QFont tabFont = font();
    if ((s->visualTAB & 0xFFFF) < 0xFEEB && tabFont.pointSizeF() > 2)
        tabFont.setPointSizeF(tabFont.pointSizeF() - 2);
    // Block geometry is in document coordinates; the offset turns it into viewport coordinates,
    // horizontal scrolling included.
    const QPointF offset = contentOffset();
    const QRect visible = viewport()->rect();
    const QTextCursor cursor = textCursor();
    // A mark the font has no glyph for is drawn as its plain stand-in.
    const TabMark tabMarks(QString(visibleMark(s->visualTAB, QFontMetrics(tabFont))), tabFont, 6);
    const QString spaceMark(visibleMark(s->visualZSPC, metrics));
    const QString lineEndMark(visibleMark(s->visualCRLF, metrics));
    const QString eofMark(visibleMark(s->visualEOF, metrics));

    // Runs from the first visible block to the first one below the viewport, so the cost depends
    // on the window's height and not on the size of the result.
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(offset);
        if (box.top() > visible.bottom())
            break;
        if (!block.isVisible())
            continue;
        const QTextLayout* layout = block.layout();
        if (!layout || layout->lineCount() == 0)
            continue;
        // Without line wrap a block has a single layout line, so the first one holds all its text.
        const QTextLine line = layout->lineAt(0);
        const QPointF origin = box.topLeft() + layout->position();
        const qreal left = origin.x();
        const qreal bottom = origin.y() + line.y() + line.height();
        // Marks sit on the text's baseline, tab marks a quarter line up.
        const qreal baseline = bottom - qMax(metrics.descent() - 1, 0);
        forEachBlankInView(block, line, left, visible.width(), s->tab, s->zenspc, [&](int i, bool tab) {
            const qreal x = left + line.cursorToX(i);
            // Left of the viewport after horizontal scrolling.
            if (x < 0)
                return;
            if (tab) {
                // The cell reaches to where the next character starts, so it covers the tab's full
                // width.
                const QRectF cell(QPointF(x, bottom - line.height()), QPointF(left + line.cursorToX(i + 1), bottom));
                tabMarks.draw(painter, cell, bottom - line.height() / 4);
            } else {
                // At the space's own left edge: the mark is as wide as the
                // space in the fonts here, and further right it runs into
                // the next character.
                painter.drawText(QPointF(x, baseline), spaceMark);
            }
        });
        if (s->cr) {
            if (block.next().isValid()) {
                // The block's length includes its separator, so one less is the end of the text:
                // "abc" has length 4 and the mark goes to position 3.
                const qreal x = left + line.cursorToX(block.length() - 1);
                if (x >= 0)
                    painter.drawText(QPointF(x, baseline), lineEndMark);
            } else {
                // The last block has no line break to show and gets the end-of-file mark instead,
                // placed where a cursor at the document's end would stand.
                QTextCursor end(document());
                end.movePosition(QTextCursor::End);
                const QRect at = cursorRect(end);
                painter.drawText(QPointF(at.left(), at.bottom() - 2), eofMark);
            }
        }
        if (s->cursorback && block == cursor.block()) {
            // The pen colour is restored afterwards, or the marks of the following lines would
            // take the underline's colour.
            painter.save();
            painter.setPen(s->color_cursorcolor);
            const int y = int(bottom) - 1;
            painter.drawLine(0, y, visible.width() - 1, y);
            painter.restore();
        }
    }
}
