#include "core/editor/celldocumentlayout.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>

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

void CellDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument* doc = document();
    // A new font is taken before anything is laid out with it.
    Spacing();
    if (m_clearingChange)
        return;
    QTextBlock block = doc->findBlock(from);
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
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}

QRectF CellDocumentLayout::blockBoundingRect(const QTextBlock& block) const
{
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
