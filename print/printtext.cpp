/*
 * Records where each line begins in a single scan, so that line() can cut out any line without
 * searching the text again.
 */
#include "print/printtext.h"

PrintText::PrintText(QString whole) : text(std::move(whole))
{
    starts.append(0);
    const QChar* data = text.constData();
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        if (data[i] == QLatin1Char('\n'))
            starts.append(i + 1);
    }
}

QString PrintText::line(int n) const
{
    if (n < 0 || n >= starts.size())
        return QString();
    const int begin = starts.at(n);
    const int end = n + 1 < starts.size() ? starts.at(n + 1) - 1 : text.size();
    return text.mid(begin, end - begin);
}
