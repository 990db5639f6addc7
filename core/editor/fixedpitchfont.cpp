#include "core/editor/fixedpitchfont.h"

#include "core/settings/applook.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

namespace {

// Japanese fonts whose full-width glyphs are exactly two half-width cells.
// Fontconfig calls them "dual width", which Qt does not count as fixed
// pitch, so they are measured instead.
const char* const CellFonts[] = {"Ricty Diminished", "IPAGothic", "Noto Sans Mono CJK JP", "VL Gothic",
    "TakaoGothic"};

QFont withSizeAndWeight(const QString& family, const QFont& like)
{
    QFont f(family);
    f.setStyleHint(QFont::TypeWriter);
    if (like.pointSizeF() > 0)
        f.setPointSizeF(like.pointSizeF());
    else if (like.pixelSize() > 0)
        f.setPixelSize(like.pixelSize());
    f.setWeight(like.weight());
    return f;
}

bool sameWidth(qreal a, qreal b)
{
    return qAbs(a - b) < 0.01;
}

// Half-width characters of one width.
bool halfWidthFixed(const QFont& font)
{
    if (QFontInfo(font).fixedPitch())
        return true;
    const QFontMetricsF m(font);
    const qreal cell = m.horizontalAdvance(QLatin1Char('M'));
    for (const char c : {'i', 'W', '0', ' ', '.'}) {
        if (!sameWidth(m.horizontalAdvance(QLatin1Char(c)), cell))
            return false;
    }
    return cell > 0;
}

// And full-width ones of exactly two cells: what box selection, tab marks
// and display columns count on.
bool cellsLineUp(const QFont& font)
{
    if (!halfWidthFixed(font))
        return false;
    const QFontMetricsF m(font);
    const qreal cell = m.horizontalAdvance(QLatin1Char('M'));
    for (const ushort wide : {0x3042, 0x30A2, 0x6F22, 0x3000, 0xFF21}) {
        if (!sameWidth(m.horizontalAdvance(QChar(wide)), 2 * cell))
            return false;
    }
    return true;
}

QFont chooseFixedPitchFont(const QFont& font)
{
    if (cellsLineUp(font))
        return font;
    // A fixed-pitch family the user chose stays; a family that is not
    // installed (and so shown in a stand-in) is replaced.
    const bool installedAsAsked = QFontInfo(font).family().compare(font.family(), Qt::CaseInsensitive) == 0;
    if (installedAsAsked && halfWidthFixed(font))
        return font;

    const QFontDatabase database;
    const QStringList installed = database.families();
    for (const char* name : CellFonts) {
        const QString family = QString::fromLatin1(name);
        if (!installed.contains(family))
            continue;
        const QFont candidate = withSizeAndWeight(family, font);
        if (cellsLineUp(candidate))
            return candidate;
    }

    // The system's fixed font first, then the generic name, then any family
    // the font database knows as fixed pitch: what the system calls its
    // monospace font is not always one Qt can confirm as fixed pitch.
    if (halfWidthFixed(font))
        return font;
    const QString systemFixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    QStringList candidates{systemFixed, QStringLiteral("monospace"), QStringLiteral("DejaVu Sans Mono")};
    for (const QString& family : installed) {
        if (database.isFixedPitch(family))
            candidates.append(family);
    }
    for (const QString& family : qAsConst(candidates)) {
        const QFont candidate = withSizeAndWeight(family, font);
        if (QFontInfo(candidate).fixedPitch())
            return candidate;
    }
    return withSizeAndWeight(systemFixed, font);
}

}  // namespace

bool fontCellsLineUp(const QFont& font)
{
    return cellsLineUp(font);
}

bool fontIsFixedPitch(const QFont& font)
{
    return halfWidthFixed(font);
}

QFont fixedPitchFont(const QFont& font)
{
    // A cell for every character, as the columns count them.
    return AppLook::unshaped(chooseFixedPitchFont(font));
}
