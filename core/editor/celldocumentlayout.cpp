#include "core/editor/celldocumentlayout.h"

#include "core/editor/longlinecache.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <QtMath>

#include <algorithm>

namespace {

// Text being composed stands in the layout's text at its position: ranges
// after it move on, a range across it takes it in.
void shiftPastPreedit(QVector<QTextLayout::FormatRange>& ranges, const QTextLayout* layout)
{
    const int preeditAt = layout->preeditAreaPosition();
    const int preeditLength = layout->preeditAreaText().size();
    if (preeditLength <= 0)
        return;
    for (QTextLayout::FormatRange& range : ranges) {
        if (range.start >= preeditAt)
            range.start += preeditLength;
        else if (range.start + range.length > preeditAt)
            range.length += preeditLength;
    }
}

}  // namespace

// A block laid out in steps: where it stands in the document (its
// position follows the changes before it), and where its next line goes.
struct CellDocumentLayout::Steps {
    QTextBlock block;
    int position = 0;
    int length = 0;
    qreal margin = 0;
    qreal width = 0;
    qreal height = 0;
    int lines = 0;
    // The plain-text layout's width when the steps began.
    qreal layoutWidth = 0;
};

CellDocumentLayout::CellDocumentLayout(QTextDocument* document, CharType::WidthRule rule)
    : QPlainTextDocumentLayout(document), m_rule(rule)
{
}

CellDocumentLayout::~CellDocumentLayout() = default;

QTextDocument* CellDocumentLayout::Install(QPlainTextEdit* view, CharType::WidthRule rule)
{
    const QTextDocument* old = view->document();
    // Owned as the view's own document is, so that the view deletes it when
    // it is given another one.
    auto* document = new QTextDocument(old->parent());
    document->setDefaultFont(old->defaultFont());
    document->setDefaultTextOption(old->defaultTextOption());
    document->setDocumentMargin(old->documentMargin());
    document->setDocumentLayout(new CellDocumentLayout(document, rule));
    view->setDocument(document);
    return document;
}

void CellDocumentLayout::FormatWhenShown(LineFormats lineFormats)
{
    m_lineFormats = std::move(lineFormats);
    Reformat();
}

void CellDocumentLayout::Reformat()
{
    // Reported as a change of the whole text: the blocks' layouts are
    // cleared, and each block takes its formats when it is laid out again.
    QTextDocument* doc = document();
    doc->markContentsDirty(0, doc->characterCount());
}

const CellSpacing& CellDocumentLayout::Spacing()
{
    const QFont font = document()->defaultFont();
    if (!m_spacing || !(m_spacing->Font() == font)) {
        // Another font draws other characters off their cells: every block
        // is laid out again, and takes its spacing anew.
        m_spacing = std::make_unique<CellSpacing>(font, m_rule);
    }
    return *m_spacing;
}

bool CellDocumentLayout::LayOutInSteps(const QTextBlock& block, int viewWidth, const std::function<bool()>& goOn,
    int stretchMs)
{
    if (!block.isValid() || block.layout()->lineCount() > 0 || m_steps)
        return true;
    // The lines as the plain-text layout lays them out, in one go.
    QTextDocument* doc = document();
    const QTextOption option = doc->defaultTextOption();
    const qreal margin = doc->documentMargin();
    int extraMargin = 0;
    if (option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        extraMargin = QFontMetrics(block.charFormat().font()).horizontalAdvance(QChar(0x21B5));
    const qreal width = qreal(viewWidth) - (2 * margin + extraMargin);
    // Widths as a line keeps them, in 64ths of a pixel.
    const bool widthAsQts = m_clearedLineWidth >= 0 && qRound(width * 64) == qRound(m_clearedLineWidth * 64);
    if (option.wrapMode() == QTextOption::NoWrap || !widthAsQts) {
        blockBoundingRect(block);
        return true;
    }
    if (m_lineFormats) {
        Format(block);
        ClearFormatChange(block.position());
    }
    QTextLayout* layout = block.layout();
    layout->setTextOption(option);
    m_steps = std::make_unique<Steps>();
    m_steps->block = block;
    m_steps->position = block.position();
    m_steps->length = block.length();
    m_steps->margin = margin;
    m_steps->width = width;
    m_steps->layoutWidth = documentSize().width();
    const QPointer<CellDocumentLayout> alive(this);
    QElapsedTimer stretch;
    stretch.start();
    layout->beginLayout();
    do {
        if (stretch.elapsed() < stretchMs)
            continue;
        if (!goOn()) {
            if (alive && m_steps)
                DropSteps();
            return false;
        }
        // Meanwhile the block may have been laid out whole, or changed, and
        // the document closed.
        if (!alive || !m_steps)
            return true;
        if (StepsOutdated()) {
            DropSteps();
            return true;
        }
        stretch.restart();
    } while (LayOutNextLine());
    return true;
}

bool CellDocumentLayout::StepsOutdated() const
{
    // A new width clears the lines of every block, and the plain-text layout
    // then counts its width anew from the view's.
    return m_steps->block.layout()->lineCount() != m_steps->lines
        || documentSize().width() != m_steps->layoutWidth;
}

void CellDocumentLayout::DropSteps()
{
    QTextLayout* layout = m_steps->block.layout();
    layout->endLayout();
    layout->clearLayout();
    m_steps.reset();
}

bool CellDocumentLayout::LayOutNextLine()
{
    QTextLayout* layout = m_steps->block.layout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(m_steps->width);
        line.setPosition(QPointF(m_steps->margin, m_steps->height));
        m_steps->height += line.height();
        if (line.leading() < 0)
            m_steps->height += qCeil(line.leading());
        ++m_steps->lines;
        return true;
    }
    layout->endLayout();
    QTextBlock block = m_steps->block;
    m_steps.reset();
    const int before = document()->lineCount();
    block.setLineCount(block.isVisible() ? layout->lineCount() : 0);
    if (document()->lineCount() != before)
        emit documentSizeChanged(documentSize());
    emit updateBlock(block);
    return false;
}

void CellDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument* doc = document();
    // A new font is taken before anything is laid out with it.
    Spacing();
    if (m_clearingChange)
        return;
    if (m_steps) {
        // A change that reaches the block may have removed it, its layout
        // with it, or given it another text: the steps end untouched, and
        // the block, if it stands, is laid out anew as any changed one.
        // Before it, a change moves it.
        const int end = m_steps->position + m_steps->length;
        if (from < end && from + charsRemoved >= m_steps->position)
            m_steps.reset();
        else if (from < m_steps->position)
            m_steps->position += charsAdded - charsRemoved;
    }
    const bool sameBlockCount = doc->blockCount() == m_blockCount;
    m_blockCount = doc->blockCount();
    const QTextBlock changed = doc->findBlock(from);
    const bool longLineChanged = sameBlockCount && changed.isValid() && changed.length() > LongLineCache::kWrapLine
        && changed == doc->findBlock(from + charsAdded);
    // Read before new formats clear the lines.
    if (longLineChanged && changed.layout()->lineCount() > 0)
        m_clearedLineWidth = changed.layout()->lineAt(0).width();
    QTextBlock block = changed;
    // Only what was added is new text: the removed characters are gone, so
    // the blocks after the added ones are as they were, but for the one the
    // added text ends in. Added line breaks leave that one a new block,
    // without the formats it had.
    QTextBlock last = doc->findBlock(from + qMax(0, charsAdded));
    if (!last.isValid())
        last = doc->lastBlock();
    bool formatted = false;
    if (m_lineFormats) {
        // An edit within a block is laid out again at once; the blocks of a
        // larger change get their formats when they are laid out.
        if (block.isValid() && block == last) {
            Format(block);
            formatted = true;
        }
    } else if (!m_spacingHeld) {
        for (; block.isValid(); block = block.next()) {
            formatted |= Space(block, block.text());
            if (block == last)
                break;
        }
    }
    if (formatted)
        ClearFormatChange(from);
    const bool installing = !m_installed;
    m_installed = true;
    // Qt lays a lone block out at once when the layout is installed, and
    // the view that takes the document lays it out again for its width, so
    // that first layout (seconds for a long line) is left to be made when
    // the block is needed. Several blocks are laid out lazily anyway.
    if (installing && doc->blockCount() == 1)
        return;
    // Qt lays a line changed within itself out again at once (twice when it
    // had no lines). Told that the change of a long line reaches the next
    // line, it clears the lines instead: the first that needs them lays the
    // line out, once for a run of changes, and a replace of them all in
    // steps.
    if (longLineChanged)
        charsRemoved += changed.length();
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}

QRectF CellDocumentLayout::blockBoundingRect(const QTextBlock& block) const
{
    // A block laid out in steps is wanted now: the rest of its lines go at
    // once, or all of them, as Qt lays them out, when the view's width
    // changed meanwhile.
    if (m_steps && block == m_steps->block) {
        auto* self = const_cast<CellDocumentLayout*>(this);
        if (StepsOutdated()) {
            self->DropSteps();
        } else {
            while (self->LayOutNextLine()) {
            }
        }
    }
    if (m_holds > 0 && block.isValid() && block.layout()->lineCount() == 0) {
        const qreal lineHeight = QFontMetricsF(document()->defaultFont()).lineSpacing();
        return QRectF(0, 0, 0, block.lineCount() * lineHeight);
    }
    // A block without lines is about to be laid out: its formats go first.
    if (m_lineFormats && block.isValid() && block.layout()->lineCount() == 0) {
        auto* self = const_cast<CellDocumentLayout*>(this);
        self->Format(block);
        self->ClearFormatChange(block.position());
    }
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

CellDocumentLayout::Hold::Hold(QTextDocument* document)
    : m_layout(dynamic_cast<CellDocumentLayout*>(document->documentLayout()))
{
    if (m_layout)
        ++m_layout->m_holds;
}

CellDocumentLayout::Hold::~Hold()
{
    if (m_layout)
        --m_layout->m_holds;
}

void CellDocumentLayout::ClearFormatChange(int from)
{
    // A layout's new formats are recorded as a change of the document that
    // only the end of an edit clears. Outside an edit (installing, a new
    // font, a block shown) the record would stand, and the next keystroke
    // would report every formatted block as changed: highlighted and laid
    // out again. Marking the text dirty has the document clear it.
    const QScopedValueRollback<bool> clearing(m_clearingChange, true);
    document()->markContentsDirty(from, 0);
}

void CellDocumentLayout::Format(const QTextBlock& block)
{
    const QString text = block.text();
    QVector<QTextLayout::FormatRange> formats = m_lineFormats(text);
    formats += Spacing().Formats(text);
    QTextLayout* layout = block.layout();
    shiftPastPreedit(formats, layout);
    layout->setFormats(formats);
}

void CellDocumentLayout::HoldSpacing()
{
    m_spacingHeld = true;
}

void CellDocumentLayout::SpaceWholeDocument()
{
    m_spacingHeld = false;
    if (m_lineFormats)
        return;  // blocks are formatted as they are shown
    QTextDocument* doc = document();
    // The whole text is read in one pass and parted at the block separators:
    // a plain text's blocks are parted by these alone (characters that
    // would start a frame are inserted as separators too).
    const QString text = doc->toRawText();
    bool formatted = false;
    int from = 0;
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next()) {
        int to = text.indexOf(QChar::ParagraphSeparator, from);
        if (to < 0)
            to = text.size();
        formatted |= Space(block, QString::fromRawData(text.constData() + from, to - from));
        from = qMin(to + 1, text.size());
    }
    if (formatted)
        ClearFormatChange(0);
}

bool CellDocumentLayout::Space(const QTextBlock& block, const QString& text)
{
    QVector<QTextLayout::FormatRange> cells = Spacing().Formats(text);
    const int key = block.fragmentIndex();
    if (cells.isEmpty() && !m_spaced.contains(key))
        return false;
    QTextLayout* layout = block.layout();
    shiftPastPreedit(cells, layout);
    QVector<QTextLayout::FormatRange> formats = layout->formats();
    formats.erase(std::remove_if(formats.begin(), formats.end(),
                      [](const QTextLayout::FormatRange& range) { return CellSpacing::IsCellFormat(range.format); }),
        formats.end());
    formats += cells;
    layout->setFormats(formats);
    if (cells.isEmpty())
        m_spaced.remove(key);
    else
        m_spaced.insert(key);
    return true;
}
