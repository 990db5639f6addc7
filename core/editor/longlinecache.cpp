/*
 * Turns on layout caching for long blocks, first over the whole document and then over each
 * changed range. The watcher is a child of its document, which is how Of finds it again.
 */
#include "core/editor/longlinecache.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

LongLineCache::LongLineCache(QTextDocument* document)
    : QObject(document)
{
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
        MarkBlock(block);
    // The removed count is not needed: after a plain deletion the position still finds the block
    // that the remaining text merged into.
    connect(document, &QTextDocument::contentsChange, this,
        [this](int position, int, int added) { Mark(position, added); });
}

LongLineCache* LongLineCache::Of(QTextDocument* document)
{
    if (auto* cache = document->findChild<LongLineCache*>(QString(), Qt::FindDirectChildrenOnly))
        return cache;
    return new LongLineCache(document);
}

bool LongLineCache::IsCached(const QTextBlock& block)
{
    return block.isValid() && block.layout()->cacheEnabled();
}

void LongLineCache::Mark(int position, int length)
{
    const QTextDocument* document = static_cast<QTextDocument*>(parent());
    QTextBlock block = document->findBlock(position);
    const QTextBlock last = document->findBlock(position + length);
    while (block.isValid()) {
        MarkBlock(block);
        if (block == last)
            break;
        block = block.next();
    }
}

void LongLineCache::MarkBlock(const QTextBlock& block)
{
    // Only long lines are touched: asking a block for its layout makes one.
    // A line that shrank keeps its cache until it goes.
    const int characters = block.length() - 1;
    if (characters <= kLongLine)
        return;
    block.layout()->setCacheEnabled(true);
    if (characters > kWrapLine && !m_needsWrap) {
        // Set before the signal and not cleared, so wrapNeeded comes at most once. One emitted
        // during construction reaches no listener, so a view connecting later has to ask
        // NeedsWrap.
        m_needsWrap = true;
        emit wrapNeeded();
    }
}
