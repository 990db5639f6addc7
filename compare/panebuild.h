#pragma once

// The long part of a compare run, off the GUI thread: the comparison and the
// layout of its rows on one worker, then the two panes' documents on a
// worker each. The GUI thread starts it, keeps painting while it runs (the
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
    // How far the work has come, scaled from 0 to total: the comparison up
    // to start, the rows and the documents after it. Below total until the
    // result is ready.
    int Progress(int start, int total) const;
    // The result; once, after Wait returned true.
    PaneBuildResult Take();

private:
    PaneBuildResult Run();

    PaneBuildRequest request;
    std::atomic<bool> compared{false};
    std::atomic<int> paneLines{0};  // blocks of each pane, known once compared
    std::atomic<int> leftLines{0};
    std::atomic<int> rightLines{0};
    std::future<PaneBuildResult> result;
    bool taken = false;
};
