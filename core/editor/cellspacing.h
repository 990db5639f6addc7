#pragma once

// Every character drawn in the cells its width rule gives it. A font draws
// many characters that the rule counts as two cells in one (Greek,
// Cyrillic, "×", "§", some box drawing) and may draw others wider than the
// rule; the columns, box selection and marks count the rule's cells, so the
// glyphs of such characters are spaced out (or in) to them with the letter
// spacing of a format over their run.

#include "core/text/chartype.h"

#include <QFont>
#include <QTextLayout>
#include <QVector>

#include <array>
#include <memory>

class QPaintDevice;

class CellSpacing
{
public:
    // The cells of font on device (the screen when none), by rule; a cell
    // is the width of a space, as the tab stops count it.
    CellSpacing(const QFont& font, CharType::WidthRule rule, QPaintDevice* device = nullptr);
    ~CellSpacing();

    const QFont& Font() const { return m_font; }

    // Formats for text (a line without its break): one range for each run
    // of characters that the font draws off their cells, with the letter
    // spacing that brings each glyph of the run to its cells. Empty when
    // the font draws every character as the rule counts it. Tabs keep their
    // tab stops.
    QVector<QTextLayout::FormatRange> Formats(const QString& text) const;

    // Whether a format is one of those.
    static bool IsCellFormat(const QTextCharFormat& format);

private:
    // The letter spacing that the character with code needs, in the units
    // of the font's letter spacing.
    float SpacingOf(uint code) const;
    float Measure(uint code) const;

    QFont m_font;
    CharType::WidthRule m_rule;
    qreal m_cell = 0;
    // Letter spacing is given at the screen's resolution and scaled to the
    // device's by the text layout: the spacing in device pixels times this.
    qreal m_scale = 1;
    std::array<float, 0x80> m_ascii{};
    // The spacing of the codes from 0x80 up, measured when first met, by
    // pages of 256 codes.
    using Page = std::array<float, 256>;
    mutable std::vector<std::unique_ptr<Page>> m_pages;
};
