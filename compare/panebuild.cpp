#include "compare/panebuild.h"

#include <QTextDocument>

#include <chrono>

PaneBuild::PaneBuild(PaneBuildRequest request_)
    : request(std::move(request_))
{
    for (const SplitText* split : {&request.left, &request.right})
        fileLines += int(split->head.count(QLatin1Char('\n'))) + CountBodyLines(split->body);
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
    std::promise<void> comparison;
    const std::shared_future<void> compared = comparison.get_future().share();
    // Each pane takes its file's text at once and its padding rows once the
    // comparison has placed them.
    auto pane = [this, compared](QTextDocument* document, const SplitText* split, const PaneLayout* layout,
                    std::atomic<int>* lines) {
        PaneDocumentBuilder builder(document, lines);
        builder.FillWithFile(split->head + split->body);
        compared.wait();
        return builder.Finish(*layout, request.owner);
    };
    auto left = std::async(std::launch::async, pane, request.leftDocument, &request.left, &built.layout.left, &leftLines);
    auto right =
        std::async(std::launch::async, pane, request.rightDocument, &request.right, &built.layout.right, &rightLines);
    built.layout = LayoutComparison(request.left, request.right, request.options);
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
    const qint64 done = qint64(leftLines.load()) + rightLines.load();
    const int value = start + int((total - start) * done / fileLines);
    return qBound(start, value, total - 1);
}

PaneBuildResult PaneBuild::Take()
{
    taken = true;
    return result.get();
}
