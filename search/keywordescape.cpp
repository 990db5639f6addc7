/*
 * Turns typed backslash sequences into the characters they stand for, one letter at a time.
 */
#include "search/keywordescape.h"

namespace KeywordEscape {

namespace {

// One doubled sequence decides for the whole text: "a\tb\\tc" becomes "a\tb\tc" and gets no TAB at
// all.
QString applyRule(const QString& text, QChar letter, QChar made)
{
    const QString single = QLatin1Char('\\') + QString(letter);
    const QString doubled = QLatin1Char('\\') + single;
    QString out = text;
    if (out.contains(doubled))
        out.replace(doubled, single);
    else
        out.replace(single, QString(made));
    return out;
}

}  // namespace

QString applyTabRule(const QString& text)
{
    return applyRule(text, QLatin1Char('t'), QLatin1Char('\t'));
}

QString applyLineBreakRule(const QString& text)
{
    return applyRule(text, QLatin1Char('n'), QChar(QChar::ParagraphSeparator));
}

QString apply(const QString& text)
{
    return applyLineBreakRule(applyTabRule(text));
}

}  // namespace KeywordEscape
