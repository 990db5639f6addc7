#pragma once

// The longest line a document may hold. Qt lays a line out as one piece,
// shaping the whole line into glyph arrays whose sizes it counts in int.
// Laying out lines of growing length, 67,985,156 characters still work and
// 68,345,312 do not: the layout fails (the sizes overflow near 2^31 / 31.5
// characters), and longer lines crash inside the shaping. A paste, an
// insert, a replace or a load that would make a line longer than the limit
// here is refused whole, the document (or the file) left as it was.
//
// A line is what lies between two line breaks (LF, CR or U+2029: every one
// of them starts a new block of the document); lengths are counted in
// UTF-16 code units, as the document counts them.

#include <QString>

namespace LineLimit {

// The limit: well below that bound, with room for text that shapes into
// more glyphs than characters (twice as many still fit), and for the time
// and memory a line so long takes to lay out (a 10 M character line takes
// some 20 seconds and 400 MB).
constexpr int SafeLength = 30000000;

// The limit in force: SafeLength, unless a test has set a smaller one.
int maxLength();

// Sets the limit in force for as long as it lives (tests do not build
// lines of tens of millions of characters).
class Override
{
public:
    explicit Override(int length);
    ~Override();
    Override(const Override&) = delete;
    Override& operator=(const Override&) = delete;

private:
    int m_previous;
};

// The length of the longest line that comes of putting text between the
// head characters of a line and its tail characters (the rest of the line
// after the text; a selection replaced by the text is in neither). Without
// a line break in text this costs nothing: only a text that breaks lines
// and yet is too long as a whole is scanned.
qint64 longestLineAfter(qint64 head, const QString& text, qint64 tail);

// Measures the lines of a text given in pieces, in order: a text rebuilt
// from changed and unchanged parts, before it is written.
class Meter
{
public:
    // Adds text to the line being measured (its breaks end lines).
    void append(const QString& text);
    // The line being measured ends.
    void endLine();
    bool fits() const;

private:
    qint64 m_longest = 0;
    qint64 m_line = 0;
};

// Whether that line keeps within maxLength.
bool fits(int head, const QString& text, int tail);
bool fits(const QString& text);

// The Japanese message of a refused paste, insert or replace.
QString editRefusal();
// The Japanese message of a file refused on load.
QString loadRefusal(const QString& path);

}  // namespace LineLimit
