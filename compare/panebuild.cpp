#include "compare/panebuild.h"

#include <QTextDocument>

#include <chrono>

namespace {

// Reads a pane's file and cuts it at the start line; the text lives on in
// the split alone.
void ReadPane(const PaneSource& source, CompareFileText* file, SplitText* split)
{
    *file = ReadCompareFile(source.file);
    *split = SplitAtStartLine(file->text, source.startLine);
    file->text.clear();
}

int LinesOf(const SplitText& split)
{
    return int(split.head.count(QLatin1Char('\n'))) + CountBodyLines(split.body);
}

}  // namespace

PaneBuild::PaneBuild(PaneBuildRequest request_)
    : request(std::move(request_))
{
    result = std::async(std::launch::async, [this] { return Run(); });
}

PaneBuild::~PaneBuild()
{
    if (taken || !result.valid())
        return;
    const PaneBuildResult unused = result.get();
    delete unused.left;
    delete unused.right;
}

PaneBuildResult PaneBuild::Run()
{
    PaneBuildResult built;
    std::promise<void> leftRead, rightRead, comparison;
    const std::shared_future<void> compared = comparison.get_future().share();
    // Each pane reads its file, takes its text at once and its padding rows
    // once the comparison has placed them.
    auto pane = [this, compared](const PaneSource* source, CompareFileText* file, SplitText* split,
                    std::promise<void>* read, QTextDocument* document, const PaneLayout* layout,
                    std::atomic<int>* lines) {
        ReadPane(*source, file, split);
        read->set_value();
        PaneDocumentBuilder builder(document, lines);
        builder.FillWithFile(split->head + split->body);
        compared.wait();
        return builder.Finish(*layout, request.owner);
    };
    auto left = std::async(std::launch::async, pane, &request.left, &built.leftFile, &built.leftText, &leftRead,
        request.leftDocument, &built.layout.left, &leftLines);
    auto right = std::async(std::launch::async, pane, &request.right, &built.rightFile, &built.rightText, &rightRead,
        request.rightDocument, &built.layout.right, &rightLines);
    leftRead.get_future().wait();
    rightRead.get_future().wait();
    fileLines.store(1 + LinesOf(built.leftText) + LinesOf(built.rightText));
    // The bytes of a binary file make no sense character by character, and
    // comparing them so only takes time: its lines are compared whole.
    CompareOptions options = request.options;
    options.wholeLines =
        built.leftFile.status == CompareFileText::Binary || built.rightFile.status == CompareFileText::Binary;
    built.layout = LayoutComparison(built.leftText, built.rightText, options);
    comparison.set_value();
    built.left = left.get();
    built.right = right.get();
    return built;
}

bool PaneBuild::Wait(int ms)
{
    return result.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
}

int PaneBuild::Progress(int start, int total) const
{
    const int lines = fileLines.load();
    if (lines == 0)
        return start;
    const qint64 done = qint64(leftLines.load()) + rightLines.load();
    const int value = start + int((total - start) * done / lines);
    return qBound(start, value, total - 1);
}

PaneBuildResult PaneBuild::Take()
{
    taken = true;
    return result.get();
}
