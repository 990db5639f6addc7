/*
 * Measures lines against one limit shared by the whole process, which is atomic because loading
 * threads read it while an Override may set it. The free functions judge a text put between the
 * two ends of a line, and Meter carries the unfinished line from one piece to the next. The
 * refusal messages quote the limit in force at the time they are built.
 */
#include "core/text/linelimit.h"

#include <QLocale>

#include <atomic>

namespace LineLimit {

namespace {

// Read by the loading threads.
std::atomic<int> limitInForce{SafeLength};

bool isBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}

QString limitText()
{
    return QLocale(QLocale::Japanese).toString(maxLength());
}

}  // namespace

int maxLength()
{
    return limitInForce;
}

// Overrides may nest, but must end in the reverse order of their creation, as each puts back the
// value it found.
Override::Override(int length) : m_previous(limitInForce.load())
{
    limitInForce = length;
}

Override::~Override()
{
    limitInForce = m_previous;
}

qint64 longestLineAfter(qint64 head, const QString& text, qint64 tail)
{
    const int size = text.size();
    const QChar* chars = text.constData();
    qint64 longest = 0;
    qint64 line = head;
    for (int i = 0; i < size; ++i) {
        if (isBreak(chars[i])) {
            longest = qMax(longest, line);
            line = 0;
        } else {
            ++line;
        }
    }
    // The last line has no break after it and is measured here: head 3, "ab\ncde" and tail 4 give
    // lines of 5 and 7, so 7.
    return qMax(longest, line + tail);
}

void Meter::append(const QString& text)
{
    // This must come before m_line changes, as it needs the length carried over from earlier
    // pieces.
    m_longest = qMax(m_longest, longestLineAfter(m_line, text, 0));
    const int lastBreak = [&text] {
        for (int i = text.size() - 1; i >= 0; --i) {
            if (isBreak(text.at(i)))
                return i;
        }
        return -1;
    }();
    // With 5 carried over, "ab\ncd" ends a line of 7 and leaves 2 for the next piece.
    m_line = lastBreak < 0 ? m_line + text.size() : text.size() - lastBreak - 1;
}

void Meter::endLine()
{
    // Nothing is lost here: append has already counted the unfinished line in m_longest.
    m_line = 0;
}

bool Meter::fits() const
{
    return m_longest <= maxLength();
}

bool fits(int head, const QString& text, int tail)
{
    // Short enough as a whole, whatever its breaks.
    if (qint64(head) + text.size() + tail <= maxLength())
        return true;
    return longestLineAfter(head, text, tail) <= maxLength();
}

bool fits(const QString& text)
{
    return fits(0, text, 0);
}

QString editRefusal()
{
    return QStringLiteral("1行の長さが上限の %1 文字を超えるため、中止しました。\n文書は変更されていません。\n")
        .arg(limitText());
}

QString loadRefusal(const QString& path)
{
    return QStringLiteral("%1\n 1行の長さが %2 文字を超える行があるため、編集できません。読込を中止します。\n")
        .arg(path, limitText());
}

}  // namespace LineLimit
