#include "core/editor/celldocumentlayout.h"

#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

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

void CellDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument* doc = document();
    const QFont font = doc->defaultFont();
    if (!m_spacing || !(m_spacing->Font() == font)) {
        // Another font draws other characters off their cells: every block
        // is laid out again now, and takes its spacing anew.
        m_spacing = std::make_unique<CellSpacing>(font, m_rule);
    }
    if (m_clearingChange)
        return;
    QTextBlock block = doc->findBlock(from);
    // Only what was added is new text: the removed characters are gone, so
    // the blocks after the added ones are as they were.
    QTextBlock last = doc->findBlock(from + qMax(0, charsAdded - 1));
    if (!last.isValid())
        last = doc->lastBlock();
    bool spaced = false;
    for (; block.isValid(); block = block.next()) {
        spaced |= Space(block);
        if (block == last)
            break;
    }
    if (spaced) {
        // A layout's new formats are recorded as a change of the document
        // that only the end of an edit clears. Outside an edit (installing,
        // a new font) the record would stand, and the next keystroke would
        // report every spaced block as changed: highlighted and laid out
        // again. Marking the text dirty has the document clear it.
        const QScopedValueRollback<bool> clearing(m_clearingChange, true);
        doc->markContentsDirty(from, 0);
    }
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

bool CellDocumentLayout::Space(const QTextBlock& block)
{
    QVector<QTextLayout::FormatRange> cells = m_spacing->Formats(block.text());
    const int key = block.fragmentIndex();
    if (cells.isEmpty() && !m_spaced.contains(key))
        return false;
    QTextLayout* layout = block.layout();
    // Text being composed stands in the layout's text at its position.
    const int preeditAt = layout->preeditAreaPosition();
    const int preeditLength = layout->preeditAreaText().size();
    if (preeditLength > 0) {
        for (QTextLayout::FormatRange& range : cells) {
            if (range.start >= preeditAt)
                range.start += preeditLength;
            else if (range.start + range.length > preeditAt)
                range.length += preeditLength;
        }
    }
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
