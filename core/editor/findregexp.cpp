/*
 * Turns a search keyword into a QRegExp: the pattern is built first, then compiled with the case
 * option. A separate pass rewrites line breaks in a pattern as end-of-line anchors.
 */
#include "core/editor/findregexp.h"

QString MakeFindPattern(const QString& keyword, bool wholeWord, bool regularExpression)
{
    QString pattern = keyword;
    if (regularExpression)
        pattern.replace(QLatin1String("|"), QLatin1String("\\|"));
    else
        pattern = QRegExp::escape(pattern);
    // Added after the escaping, so these stay word boundaries: the literal a.b becomes \ba\.b\b.
    if (wholeWord)
        pattern = QLatin1String("\\b") + pattern + QLatin1String("\\b");
    return pattern;
}

QRegExp MakeFindRegExp(const QString& keyword, bool ignoreCase, bool wholeWord, bool regularExpression)
{
    // Whole-word search would otherwise turn an empty keyword into \b\b.
    if (keyword.isEmpty())
        return QRegExp(QString(), Qt::CaseSensitive, QRegExp::RegExp);
    return QRegExp(MakeFindPattern(keyword, wholeWord, regularExpression),
        ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive, QRegExp::RegExp);
}

QString LineEndsAsAnchors(const QString& pattern, bool alsoLineBreaks, bool* changed)
{
    QString out;
    out.reserve(pattern.size());
    bool replaced = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // An escape is copied as a pair, so in \\n the second backslash is used up and the n stays
        // a letter.
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            if (pattern.at(i + 1) == QLatin1Char('n')) {
                out += QLatin1Char('$');
                replaced = true;
            } else {
                out += c;
                out += pattern.at(i + 1);
            }
            ++i;
        } else if (alsoLineBreaks && (c == QChar(QChar::ParagraphSeparator) || c == QLatin1Char('\n'))) {
            out += QLatin1Char('$');
            replaced = true;
        } else {
            out += c;
        }
    }
    // Only ever set to true, so the caller initialises it.
    if (changed && replaced)
        *changed = true;
    return out;
}
