#pragma once

// The layout of a plain-text view's document that draws every character in
// the cells of the view's width rule (CellSpacing): each block that changes
// gets the spacing formats of its text before it is laid out again, beside
// the formats of its highlighter. A block that needs none gets no layout of
// its own from this, so a large plain document stays as light as before.
//
// A view of a large text that is mostly appended to (the grep results) can
// have its blocks formatted only when they are laid out for display: the
// colours of each line then come from a function of the line alone, in
// place of a highlighter, and a block that is never shown keeps no layout.

#include "core/editor/cellspacing.h"

#include <QPlainTextDocumentLayout>
#include <QSet>

#include <functional>
#include <memory>

class QPlainTextEdit;

class CellDocumentLayout : public QPlainTextDocumentLayout
{
public:
    CellDocumentLayout(QTextDocument* document, CharType::WidthRule rule);
    ~CellDocumentLayout() override;

    // Gives view a new empty document laid out by cells in place of its
    // own, owned as that one was, and returns it, so that a highlighter can
    // be attached to it. Called before the view is filled.
    static QTextDocument* Install(QPlainTextEdit* view, CharType::WidthRule rule);

    // The colours of one line of text, on their own.
    using LineFormats = std::function<QVector<QTextLayout::FormatRange>(const QString& text)>;
    // From now on blocks are formatted, with lineFormats and their spacing,
    // when they are laid out; edits within one block format it at once.
    void FormatWhenShown(LineFormats lineFormats);
    // Formats every block again when it is next laid out (the colours'
    // rules changed).
    void Reformat();

    void documentChanged(int from, int charsRemoved, int charsAdded) override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

private:
    // The spacing of the document's font.
    const CellSpacing& Spacing();
    // Sets the block's spacing formats; false when it needs none and had none.
    bool Space(const QTextBlock& block);
    // Sets the block's colours and spacing (formatting when shown).
    void Format(const QTextBlock& block);
    // The layout's formats are recorded as a change of the document that
    // only the end of an edit clears; this clears it at once.
    void ClearFormatChange(int from);

    CharType::WidthRule m_rule;
    std::unique_ptr<CellSpacing> m_spacing;
    // The blocks (by fragment index) whose layout holds spacing formats.
    QSet<int> m_spaced;
    // The document has been laid out once (on installing this layout).
    bool m_installed = false;
    // Set while the document clears its record of the formats' change.
    bool m_clearingChange = false;
    // Set when blocks are formatted as they are shown.
    LineFormats m_lineFormats;
};
