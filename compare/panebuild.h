#pragma once

// The long part of a compare run, off the GUI thread: each pane's file is
// read and its document filled on a worker of its own while the comparison
// and the layout of its rows run on another, once both files are read; the
// padding rows go into the documents once the comparison is done. The GUI
// thread starts it, keeps painting while it runs (the progress it reports
// included) and takes the result when it is done.

#include "compare/comparefile.h"
#include "compare/comparelayout.h"
#include "compare/panedocument.h"

#include <atomic>
#include <future>

class QTextDocument;
class QThread;

// One pane's file and the line the comparison starts at.
struct PaneSource {
    CompareReadRequest file;
    int startLine = 0;
};

struct PaneBuildRequest {
    PaneSource left, right;
    CompareOptions options;
    // Empty documents of no thread (CompareEditor::NewDocument), filled here.
    QTextDocument* leftDocument = nullptr;
    QTextDocument* rightDocument = nullptr;
    QThread* owner = nullptr;  // receives the documents
};

struct PaneBuildResult {
    // What was read; the text itself is in the split text.
    CompareFileText leftFile, rightFile;
    SplitText leftText, rightText;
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
    // scaled from start to total (start while the files are read); below
    // total until the result is ready.
    int Progress(int start, int total) const;
    // The result; once, after Wait returned true.
    PaneBuildResult Take();

private:
    PaneBuildResult Run();

    PaneBuildRequest request;
    std::atomic<int> fileLines{0};  // lines of both files, once both are read
    std::atomic<int> leftLines{0};
    std::atomic<int> rightLines{0};
    std::future<PaneBuildResult> result;
    bool taken = false;
};
