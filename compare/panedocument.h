#pragma once

// The text document of one compare pane, made apart from its editor, so that
// both panes can be filled on worker threads while the window goes on
// painting; the editor then takes the finished document in one step
// (CompareEditor::AdoptDocument).

#include <QFont>
#include <QTextOption>

#include <atomic>

class QTextDocument;
class QThread;
struct PaneLayout;

// What a pane's document keeps from its editor: the text font and the tab
// and wrap options that the editor set on its own document.
struct PaneDocumentStyle {
    QFont font;
    QTextOption option;
    qreal margin = 4;
};

struct PaneDocumentRequest {
    const PaneLayout* pane = nullptr;
    PaneDocumentStyle style;
    QThread* owner = nullptr;               // receives the finished document
    std::atomic<int>* linesDone = nullptr;  // optional: lines filled so far
};

// Builds the pane's document on the calling thread: its text laid out for a
// plain-text view, its padding rows marked (see realline.h), no undo
// history, not modified. The document has no parent and belongs to the
// owner thread when it is returned.
QTextDocument* BuildPaneDocument(const PaneDocumentRequest& request);
