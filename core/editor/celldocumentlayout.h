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
//
// Inside the document's contentsChange the text has changed and the layout
// has not heard of it yet: told next, it clears the lines of every changed
// block. A view that settles its margin or its wrapping there (each of which
// lays the last lines out again at once) holds the layout, so that a long
// changed line is laid out once, after the layout heard of the change.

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

    // While one lives, a block without lines is not laid out when asked for
    // its rectangle: the answer has its stored number of lines and no width
    // (so that a view does not scroll to it). Taken only inside the
    // document's contentsChange: the layout's report of the change that
    // follows has the views measure the changed lines again, laid out.
    class Hold
    {
    public:
        explicit Hold(QTextDocument* document);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        CellDocumentLayout* m_layout;
    };

    // A builder that fills a large document holds the spacing back until
    // it is done: spacing each change asks each block for its text, which
    // searches the document for the block, the larger part of spacing a
    // large text. Changes are not spaced while it is held.
    void HoldSpacing();
    // Spaces every block, from the whole text read in one pass, and spaces
    // each change again from now on.
    void SpaceWholeDocument();

    // About how long a stretch of lines takes before goOn is asked.
    static constexpr int StretchMs = 20;
    // Lays a block without lines out for a wrapped view viewWidth wide, a
    // stretch of lines at a time, asking goOn between stretches: a line of
    // megabytes takes a second or more, of which no stretch takes more than
    // a moment but the first (Qt reads the whole line's characters then).
    // False, and the block left without lines, when goOn says no.
    // Meanwhile, asked for its rectangle (another view paints it), the
    // block gets the rest of its lines at once; when its text or the view's
    // width changes, it is left to be laid out anew. The block is laid out
    // whole, as Qt does, unless its lines are to be as wide as Qt made
    // those of the last long line a change cleared (the view is the one
    // whose width Qt lays out for, and wraps).
    bool LayOutInSteps(const QTextBlock& block, int viewWidth, const std::function<bool()>& goOn,
        int stretchMs = StretchMs);

    void documentChanged(int from, int charsRemoved, int charsAdded) override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

private:
    struct Steps;
    // Lays the next line of the block in steps out; false once they are
    // all laid out, the steps then ended.
    bool LayOutNextLine();
    // Whether the view's width has changed since the steps began: the
    // lines they lay out would be of the old width.
    bool StepsOutdated() const;
    // Ends the steps, the block left without lines.
    void DropSteps();
    // The spacing of the document's font.
    const CellSpacing& Spacing();
    // Sets the spacing formats of a block whose text is text; false when it
    // needs none and had none.
    bool Space(const QTextBlock& block, const QString& text);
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
    // Set while a builder holds the spacing back.
    bool m_spacingHeld = false;
    // Set while the document clears its record of the formats' change.
    bool m_clearingChange = false;
    // Set when blocks are formatted as they are shown.
    LineFormats m_lineFormats;
    // The holds alive.
    int m_holds = 0;
    // The block being laid out in steps, if one is.
    std::unique_ptr<Steps> m_steps;
    // The width of the lines Qt laid the last long line out in, read when
    // a change cleared them (-1: none yet).
    qreal m_clearedLineWidth = -1;
    // The document's blocks when the plain-text layout last heard of a
    // change, as it counts them.
    int m_blockCount = 0;
};
