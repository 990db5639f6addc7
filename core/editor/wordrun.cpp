#include "core/editor/wordrun.h"

#include "core/text/chartype.h"

namespace WordRun {

namespace {

const QChar kSpace(' ');
const QChar kUnderscore('_');

// The stop of a word move from the cursor position `from` towards `limit`
// (step 1 to the right, -1 to the left): the run starts with the character
// next to the cursor in that direction.
int Stop(const QString& text, int from, int limit, int step)
{
    // The character that a move over position i passes.
    const auto at = [&](int i) { return text.at(step > 0 ? i : i - 1); };
    if (from == limit || (step > 0) != (from < limit))
        return from;
    const QChar c0 = at(from);
    int cls = CharType::CharClass(c0, 0);
    int i = from + step;
    for (; i != limit; i += step) {
        const QChar c = at(i);
        if (c0 == kSpace) {
            if (c != kSpace)
                break;
            continue;
        }
        const int next = CharType::CharClass(c, cls);
        if (c == kSpace || c == kUnderscore || next != cls)
            break;
        cls = next;
    }
    return i;
}

}  // namespace

int RightStop(const QString& text, int from, int limit)
{
    return Stop(text, from, qMin(limit, text.size()), 1);
}

int LeftStop(const QString& text, int from, int limit)
{
    return Stop(text, qMin(from, text.size()), qMax(limit, 0), -1);
}

int CursorWordEnd(const QString& text, int from, int runs, bool underscoreEnds, const std::function<bool()>& stop)
{
    if (from >= text.size())
        return from;
    int cls = CharType::CharClass(text.at(from), 0);
    int left = runs;
    int i = from;
    for (; i < text.size(); ++i) {
        if (stop && stop())
            break;
        const QChar c = text.at(i);
        const int next = CharType::CharClass(c, cls);
        const bool boundary = c == kSpace || next != cls || (underscoreEnds && c == kUnderscore);
        if (boundary) {
            if (--left < 1)
                break;
        }
        cls = next;
    }
    return i;
}

}  // namespace WordRun
