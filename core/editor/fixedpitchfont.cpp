#include "core/editor/fixedpitchfont.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace {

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

}  // namespace

QFont fixedPitchFont(const QFont& font)
{
    if (QFontInfo(font).fixedPitch())
        return font;

    // The system's fixed font first, then the generic name, then any family
    // the font database knows as fixed pitch: what the system calls its
    // monospace font is not always one Qt can confirm as fixed pitch.
    const QString systemFixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    QStringList candidates{systemFixed, QStringLiteral("monospace"), QStringLiteral("DejaVu Sans Mono")};
    const QFontDatabase database;
    for (const QString& family : database.families()) {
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
