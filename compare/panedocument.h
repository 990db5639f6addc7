#pragma once

// The text document of one compare pane, made apart from its editor, so that
// both panes are filled on worker threads while the window goes on painting;
// the editor then takes the finished document in one step
// (CompareEditor::AdoptDocument). A pane is its file's lines with padding
// rows between them, so the file's text goes in while the comparison still
// runs, and the padding rows are added when it is done.

#include <QString>
#include <QVector>

#include <atomic>
#include <optional>

class QTextDocument;
class QThread;
struct PaneLayout;

class PaneDocumentBuilder
{
public:
    // Takes document (empty and of no thread, CompareEditor::NewDocument)
    // into the calling thread, which makes the whole document.
    explicit PaneDocumentBuilder(QTextDocument* document, std::atomic<int>* linesDone = nullptr);

    // Fills the document with the text of the file (head and body), as a
    // plain-text view shows it; it is highlighted as it comes in.
    void FillWithFile(const QString& text);
    // Makes the document the pane's: the padding rows added and marked (see
    // realline.h), no undo history, not modified; then hands it to owner.
    QTextDocument* Finish(const PaneLayout& pane, QThread* owner);

private:
    void Append(const QString& text);
    // Whether adding rows one place at a time is quicker than putting the
    // pane's whole text in again.
    bool AddRowsInPlace(int rows) const;

    QTextDocument* document;
    std::atomic<int>* linesDone;
    QString filled;
    int lines = 0;
};

// Where line breaks must go into filled to give wanted, as positions in
// filled in ascending order (a position once for each line break there);
// none when wanted is not filled with line breaks added.
std::optional<QVector<int>> LineBreaksToAdd(const QString& filled, const QString& wanted);
