#pragma once

// The text document of one compare pane, made apart from its editor, so that
// both panes can be filled on worker threads while the window goes on
// painting; the editor then takes the finished document in one step
// (CompareEditor::AdoptDocument).

#include <atomic>

class QTextDocument;
class QThread;
struct PaneLayout;

struct PaneDocumentRequest {
    QTextDocument* document = nullptr;      // empty, of no thread (CompareEditor::NewDocument)
    const PaneLayout* pane = nullptr;
    QThread* owner = nullptr;               // receives the finished document
    std::atomic<int>* linesDone = nullptr;  // optional: lines filled so far
};

// Fills the pane's document on the calling thread, which takes it for the
// time: its text (highlighted as it comes in), its padding rows marked (see
// realline.h), no undo history, not modified. It belongs to the owner
// thread when it is returned.
QTextDocument* BuildPaneDocument(const PaneDocumentRequest& request);
