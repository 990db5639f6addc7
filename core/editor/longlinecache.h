#pragma once

// Keeps the laid-out text of a document's long lines.
//
// A QTextLayout throws its itemized and shaped text away after each layout
// and each painting unless its cache is on, so a long line would be
// itemized and shaped whole again at every repaint, a cursor blink
// included. Lines up to kLongLine characters keep Qt's default: caching
// them would cost memory on every line of a large file and save little.

#include <QObject>

class QTextBlock;
class QTextDocument;

class LongLineCache : public QObject
{
    Q_OBJECT

public:
    // Lines longer than this many characters keep their layout.
    static constexpr int kLongLine = 4096;

    // The watcher of the document, made (and the cache turned on for its
    // long lines) on first use.
    static LongLineCache* Of(QTextDocument* document);
    // Whether the block's layout keeps its shaped text.
    static bool IsCached(const QTextBlock& block);

private:
    explicit LongLineCache(QTextDocument* document);
    // The blocks of the characters from position to position + length.
    void Mark(int position, int length);
    void MarkBlock(const QTextBlock& block);
};
