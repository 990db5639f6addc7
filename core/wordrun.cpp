/*
 * Finds where runs of like characters end, as the word stops for moving through a text.
 * RightStop() and LeftStop() mirror each other and stay within a limit, while CursorWordEnd() goes
 * forward over several runs. All three compare CharType classes, passing the class so far along
 * with each character.
 */
#include "core/wordrun.h"

#include "core/chartype.h"

namespace WordRun {

namespace {

const QChar kSpace(' ');
const QChar kUnderscore('_');

}  // namespace

int RightStop(const QString& text, int from, int limit)
{
    limit = qMin(limit, text.size());
    if (from >= limit)
        return from;
    const QChar c0 = text.at(from);
    int cls = CharType::CharClass(c0, 0);
    int i = from + 1;
    for (; i < limit; ++i) {
        const QChar c = text.at(i);
        // A run that starts with a space takes in spaces alone: from 0 in "   x" the stop is 3.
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

int LeftStop(const QString& text, int from, int limit)
{
    limit = qMax(limit, 0);
    from = qMin(from, text.size());
    if (from <= limit)
        return from;
    // The run is judged by the character before the position: from 4 in "x   " the stop is 1.
    const QChar c0 = text.at(from - 1);
    int cls = CharType::CharClass(c0, 0);
    int i = from - 1;
    for (; i > limit; --i) {
        const QChar c = text.at(i - 1);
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

int CursorWordEnd(const QString& text, int from, int runs, bool underscoreEnds, const std::function<bool()>& stop)
{
    if (from >= text.size())
        return from;
    int cls = CharType::CharClass(text.at(from), 0);
    int left = runs;
    int i = from;
    for (; i < text.size(); ++i) {
        // Asked before every character, the first included, so the result can be the starting
        // position itself.
        if (stop && stop())
            break;
        const QChar c = text.at(i);
        const int next = CharType::CharClass(c, cls);
        const bool boundary = c == kSpace || next != cls || (underscoreEnds && c == kUnderscore);
        // Each space counts as a boundary of its own: in "   x" from 0, two runs end at 1.
        if (boundary) {
            if (--left < 1)
                break;
        }
        cls = next;
    }
    return i;
}

}  // namespace WordRun
