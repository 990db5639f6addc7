#pragma once

// Reads the formats a highlighter left on a document back as one letter per
// character, so that a test can compare a whole line at a glance:
//   .  no format            C  comment          S  string
//   K  keyword              R  reserved word    V  value
//   G  grep header          F  find word 1      f  find word 2
//   ?  a format of some other colour

#include "core/syntax/highlightsettings.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace HighlightReadBack {

// A document laid out as the plain-text editor lays it out, so that edits
// reach the highlighter as they do in the editor.
class PlainDocument : public QTextDocument
{
public:
    explicit PlainDocument(const QString& text = QString())
    {
        setDocumentLayout(new QPlainTextDocumentLayout(this));
        setPlainText(text);
    }
};

// Colours that tell the formats apart; the three backgrounds are distinct too.
inline HighlightSettings testColors()
{
    HighlightSettings h;
    h.backcolor = QColor("#000010");
    h.editlockbackcolor = QColor("#000020");
    h.readonlybackcolor = QColor("#000030");
    h.commentcolor = QColor("#111111");
    h.reteralcolor = QColor("#222222");
    h.keywordcolor = QColor("#333333");
    h.reservecolor = QColor("#444444");
    h.valuecolor = QColor("#555555");
    h.fnamecolor = QColor("#666666");
    h.findcolor1 = QColor("#777777");
    h.findcolor2 = QColor("#888888");
    return h;
}

inline QChar letterFor(const QColor& color, const HighlightSettings& colors)
{
    const QList<QPair<QColor, QChar>> table = {
        {colors.commentcolor, 'C'},
        {colors.reteralcolor, 'S'},
        {colors.keywordcolor, 'K'},
        {colors.reservecolor, 'R'},
        {colors.valuecolor, 'V'},
        {colors.fnamecolor, 'G'},
        {colors.findcolor1, 'F'},
        {colors.findcolor2, 'f'},
    };
    for (const auto& entry : table) {
        if (entry.first == color)
            return entry.second;
    }
    return '?';
}

// The formats of a block as it is shown: a view may give a block its
// formats only when it lays the block out.
inline QVector<QTextLayout::FormatRange> shownFormats(const QTextBlock& block)
{
    block.document()->documentLayout()->blockBoundingRect(block);
    return block.layout()->formats();
}

inline QString kinds(const QTextBlock& block, const HighlightSettings& colors)
{
    QString line(block.length() - 1, '.');
    for (const QTextLayout::FormatRange& range : shownFormats(block)) {
        const QChar letter = letterFor(range.format.foreground().color(), colors);
        for (int i = range.start; i < range.start + range.length && i < line.length(); ++i)
            line[i] = letter;
    }
    return line;
}

// The characters of a document that the highlighter gave one foreground
// colour: "F" for each, "." for any other; the lines joined with "\n".
inline QString coloured(const QTextDocument& document, const QColor& color)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line(block.length() - 1, '.');
        for (const QTextLayout::FormatRange& range : shownFormats(block)) {
            if (range.format.foreground().color() != color)
                continue;
            for (int i = range.start; i < range.start + range.length && i < line.length(); ++i)
                line[i] = 'F';
        }
        lines << line;
    }
    return lines.join('\n');
}

inline QStringList kinds(const QTextDocument& document, const HighlightSettings& colors)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines << kinds(block, colors);
    return lines;
}

}  // namespace HighlightReadBack
