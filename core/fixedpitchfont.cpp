/*
 * Replaces a proportional font with the system's fixed-pitch one, carrying over size and weight.
 */
#include "core/fixedpitchfont.h"

#include <QFontDatabase>
#include <QFontInfo>

QFont fixedPitchFont(const QFont& font)
{
    if (QFontInfo(font).fixedPitch())
        return font;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A font sized in pixels reports a point size of -1.
    if (font.pointSizeF() > 0)
        fixed.setPointSizeF(font.pointSizeF());
    else if (font.pixelSize() > 0)
        fixed.setPixelSize(font.pixelSize());
    fixed.setWeight(font.weight());
    return fixed;
}
