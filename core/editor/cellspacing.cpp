#include "core/editor/cellspacing.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QTextCharFormat>

#include <cmath>

namespace {

// Marks a format as one of CellSpacing's.
constexpr int CellProperty = QTextFormat::UserProperty + 0x601;

// Spacing below this is the rounding of the font's advances.
constexpr float Negligible = 0.01f;

constexpr uint LastCode = 0x10FFFF;

// Characters whose room is not their glyph's: tabs go to their tab stops,
// the line and paragraph separators and the object mark are no cells.
bool keepsItsRoom(uint code)
{
    return code == '\t' || code == 0x2028 || code == 0x2029 || code == 0xFFFC;
}

// The resolution that the text layout scales letter spacing from.
int layoutDpi()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchY());
    return 100;
}

QString textOf(uint code)
{
    return QString::fromUcs4(&code, 1);
}

}  // namespace

CellSpacing::CellSpacing(const QFont& font, CharType::WidthRule rule, QPaintDevice* device)
    : m_font(device ? QFont(font, device) : font), m_rule(rule)
{
    m_cell = QFontMetricsF(m_font).horizontalAdvance(QLatin1Char(' '));
    // The layout multiplies letter spacing by the whole number of times the
    // device's resolution holds the screen's.
    const int times = device ? device->logicalDpiY() / layoutDpi() : 1;
    if (times > 1)
        m_scale = 1.0 / times;
    for (uint code = 0; code < m_ascii.size(); ++code)
        m_ascii[code] = Measure(code);
    m_pages.resize((LastCode >> 8) + 1);
}

CellSpacing::~CellSpacing() = default;

float CellSpacing::Measure(uint code) const
{
    if (keepsItsRoom(code) || m_cell <= 0)
        return 0;
    const qreal room = CharType::CellWidth(int(code), m_rule) * m_cell;
    const qreal spacing = (room - QFontMetricsF(m_font).horizontalAdvance(textOf(code))) * m_scale;
    return std::fabs(spacing) < Negligible ? 0.0f : float(spacing);
}

float CellSpacing::SpacingOf(uint code) const
{
    if (code < m_ascii.size())
        return m_ascii[code];
    if (code > LastCode)
        return 0;
    std::unique_ptr<Page>& page = m_pages[code >> 8];
    if (!page) {
        page = std::make_unique<Page>();
        page->fill(NAN);
    }
    float& spacing = (*page)[code & 0xFF];
    if (std::isnan(spacing))
        spacing = Measure(code);
    return spacing;
}

QVector<QTextLayout::FormatRange> CellSpacing::Formats(const QString& text) const
{
    QVector<QTextLayout::FormatRange> ranges;
    const QChar* units = text.constData();
    const int size = text.size();
    float runSpacing = 0;
    int runStart = 0;
    auto close = [&](int end) {
        if (runSpacing == 0)
            return;
        QTextLayout::FormatRange range;
        range.start = runStart;
        range.length = end - runStart;
        range.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        range.format.setFontLetterSpacing(runSpacing);
        range.format.setProperty(CellProperty, true);
        ranges.append(range);
    };
    for (int i = 0; i < size;) {
        uint code = units[i].unicode();
        int next = i + 1;
        if (code < 0x80) {
            // The common case, without a call.
            if (m_ascii[code] == runSpacing) {
                i = next;
                continue;
            }
        } else if (QChar::isHighSurrogate(code) && next < size && units[next].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(ushort(code), units[next].unicode());
            ++next;
        }
        const float spacing = SpacingOf(code);
        if (spacing != runSpacing) {
            close(i);
            runSpacing = spacing;
            runStart = i;
        }
        i = next;
    }
    close(size);
    return ranges;
}

bool CellSpacing::IsCellFormat(const QTextCharFormat& format)
{
    return format.hasProperty(CellProperty);
}
