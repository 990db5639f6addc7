#pragma once

// The layout of a plain-text view's document that draws every character in
// the cells of the view's width rule (CellSpacing): each block that changes
// gets the spacing formats of its text before it is laid out again, beside
// the formats of its highlighter. A block that needs none gets no layout of
// its own from this, so a large plain document stays as light as before.

#include "core/editor/cellspacing.h"

#include <QPlainTextDocumentLayout>
#include <QSet>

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

    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // Sets the block's spacing formats; false when it needs none and had none.
    bool Space(const QTextBlock& block);

    CharType::WidthRule m_rule;
    std::unique_ptr<CellSpacing> m_spacing;
    // The blocks (by fragment index) whose layout holds spacing formats.
    QSet<int> m_spaced;
    // The document has been laid out once (on installing this layout).
    bool m_installed = false;
    // Set while the document clears its record of the formats' change.
    bool m_clearingChange = false;
};
