#pragma once

// The long part of a compare run, off the GUI thread: the comparison and the
// layout of its rows on one worker while each pane's document is filled with
// its file on a worker of its own; the padding rows go into the documents
// once the comparison is done. The GUI thread starts it, keeps painting while it runs (the
// progress it reports included) and takes the result when it is done.

#include "compare/comparelayout.h"
#include "compare/panedocument.h"

#include <atomic>
#include <future>

class QTextDocument;
class QThread;

struct PaneBuildRequest {
    SplitText left, right;
    CompareOptions options;
    // Empty documents of no thread (CompareEditor::NewDocument), filled here.
    QTextDocument* leftDocument = nullptr;
    QTextDocument* rightDocument = nullptr;
    QThread* owner = nullptr;  // receives the documents
};

struct PaneBuildResult {
    CompareLayout layout;
    QTextDocument* left = nullptr;   // owned by the caller from Take() on
    QTextDocument* right = nullptr;
};

class PaneBuild
{
public:
    explicit PaneBuild(PaneBuildRequest request);
    // Takes the request's documents. Waits for the workers; documents not
    // taken are deleted.
    ~PaneBuild();
    PaneBuild(const PaneBuild&) = delete;
    PaneBuild& operator=(const PaneBuild&) = delete;

    // Waits at most ms milliseconds; true once the result is ready.
    bool Wait(int ms);
    // How far the work has come, as the lines of both files in the panes,
    // scaled from start to total; below total until the result is ready.
    int Progress(int start, int total) const;
    // The result; once, after Wait returned true.
    PaneBuildResult Take();

private:
    PaneBuildResult Run();

    PaneBuildRequest request;
    int fileLines = 1;  // lines of both files
    std::atomic<int> leftLines{0};
    std::atomic<int> rightLines{0};
    std::future<PaneBuildResult> result;
    bool taken = false;
};
