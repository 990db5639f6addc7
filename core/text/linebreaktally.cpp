/*
 * Feeds a text to the tally and turns its three counts into a choice of line break and a message
 * for the user. Counts add up over several calls, as nothing here resets them.
 */
#include "core/text/linebreaktally.h"

#include <QStringList>

void LineBreakTally::addText(const QString& text)
{
    for (const QChar c : text)
        add(c.unicode());
    // Without this a CR that ends the text would still be waiting and go uncounted.
    finish();
}

std::optional<LineBreak> LineBreakTally::decided() const
{
    if (!first)
        return std::nullopt;
    const quint64 pairs = count(LineBreak::CRLF);
    const quint64 cr = count(LineBreak::CR) + pairs;
    const quint64 lf = count(LineBreak::LF) + pairs;
    // Pairs weigh on both sides: 5 pairs and 6 lone CRs make cr 11 and lf 5, and 11 > 10 gives CR
    // despite the pairs.
    if (cr > 2 * lf)
        return LineBreak::CR;
    if (lf > 2 * cr)
        return LineBreak::LF;
    if (pairs > 0)
        return LineBreak::CRLF;
    if (count(LineBreak::CR) != count(LineBreak::LF))
        return count(LineBreak::CR) > count(LineBreak::LF) ? LineBreak::CR : LineBreak::LF;
    return first;
}

bool LineBreakTally::mixed() const
{
    int kinds = 0;
    for (const quint64 n : counts)
        kinds += n > 0 ? 1 : 0;
    return kinds > 1;
}

QString LineBreakTally::mixedFinding(LineBreak saved) const
{
    QStringList counts;
    for (const LineBreak kind : {LineBreak::CRLF, LineBreak::LF, LineBreak::CR}) {
        if (count(kind) > 0)
            counts << QStringLiteral("%1 %2 個").arg(LineBreaks::name(kind)).arg(count(kind));
    }
    return QStringLiteral("改行コードが混在しています (%1)。\n保存すると改行はすべて %2 になります。")
        .arg(counts.join(QStringLiteral("、")), LineBreaks::name(saved));
}
