#pragma once

// Keeps the laid-out text of a document's long lines, and tells its views
// when a line is too long to be shown unwrapped.
//
// A QTextLayout throws its itemized and shaped text away after each layout
// and each painting unless its cache is on, so a long line would be
// itemized and shaped whole again at every repaint, a cursor blink
// included. Lines up to kLongLine characters keep Qt's default: caching
// them would cost memory on every line of a large file and save little.
//
// Even cached, an unwrapped line is drawn glyph by glyph to its end at
// every painting, and its positions outgrow the layout's fixed-point
// coordinates after some millions of pixels (the glyphs then overprint). A
// line wrapped at the view's width is drawn only where it is in view, so a
// document holding a line of more than kWrapLine characters is shown
// wrapped, broken anywhere (TextEdit::ApplyLineWrapMode).

#include <QObject>

class QTextBlock;
class QTextDocument;

class LongLineCache : public QObject
{
    Q_OBJECT

public:
    // Lines longer than this many characters keep their layout.
    static constexpr int kLongLine = 4096;
    // A document with a line longer than this is shown wrapped.
    static constexpr int kWrapLine = 20000;

    // The watcher of the document, made (and the cache turned on for its
    // long lines) on first use.
    static LongLineCache* Of(QTextDocument* document);
    // Whether the block's layout keeps its shaped text.
    static bool IsCached(const QTextBlock& block);

    // The document has held a line of more than kWrapLine characters.
    bool NeedsWrap() const { return m_needsWrap; }

signals:
    // The first line of more than kWrapLine characters came in.
    void wrapNeeded();

private:
    explicit LongLineCache(QTextDocument* document);
    // The blocks of the characters from position to position + length.
    void Mark(int position, int length);
    void MarkBlock(const QTextBlock& block);

    bool m_needsWrap = false;
};
