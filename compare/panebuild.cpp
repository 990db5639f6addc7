#include "compare/panebuild.h"

#include <QTextDocument>

#include <chrono>

PaneBuild::PaneBuild(PaneBuildRequest request_)
    : request(std::move(request_))
{
    result = std::async(std::launch::async, [this] { return Run(); });
}

PaneBuild::~PaneBuild()
{
    if (taken || !result.valid())
        return;
    const PaneBuildResult left = result.get();
    delete left.left;
    delete left.right;
}

PaneBuildResult PaneBuild::Run()
{
    PaneBuildResult built;
    built.layout = LayoutComparison(request.left, request.right, request.options);
    paneLines.store(built.layout.headRows + built.layout.rows + 1);
    compared.store(true);
    // The two panes are independent: the right one is filled beside the left.
    auto build = [this](QTextDocument* document, const PaneLayout& pane, std::atomic<int>* lines) {
        PaneDocumentRequest fill;
        fill.document = document;
        fill.pane = &pane;
        fill.owner = request.owner;
        fill.linesDone = lines;
        return BuildPaneDocument(fill);
    };
    auto right = std::async(std::launch::async, build, request.rightDocument, std::cref(built.layout.right), &rightLines);
    built.left = build(request.leftDocument, built.layout.left, &leftLines);
    built.right = right.get();
    return built;
}

bool PaneBuild::Wait(int ms)
{
    return result.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
}

int PaneBuild::Progress(int start, int total) const
{
    if (!compared.load())
        return start;
    const qint64 all = 2 * qint64(paneLines.load());
    const qint64 done = qint64(leftLines.load()) + rightLines.load();
    const int value = start + int((total - start) * done / qMax<qint64>(1, all));
    return qBound(start, value, total - 1);
}

PaneBuildResult PaneBuild::Take()
{
    taken = true;
    return result.get();
}
