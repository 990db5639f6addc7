#pragma once

// The font lists of the settings dialogs: which families a monospaced list
// holds, and a font combo box that lists them and always shows the family
// it is given.

#include <QString>
#include <QStringList>

class QFontComboBox;

namespace FontList {

// Whether a family belongs in a monospaced list: the editor's own measure
// of a fixed pitch (fontIsFixedPitch), so that the dual-width Japanese
// fonts, whose full-width characters are two cells and which the toolkit
// calls proportional, are listed. Measured once per family.
bool isMonospaced(const QString& family);

// The installed families, or the monospaced ones only.
QStringList families(bool monospacedOnly);

// Fills the box with families(monospacedOnly) and shows the family it
// showed before. The list is kept in a model of the box's own, which the
// font combo box's own filter never refills: its setFontFilters records the
// filter only and its setCurrentFont shows nothing; use showFamily.
void setMonospacedOnly(QFontComboBox* box, bool monospacedOnly);

// Shows a family in the box: its entry when it is listed, else its name
// all the same (a family that is not installed, or not monospaced in a
// monospaced list), so that the box's text stays the stored family until
// the user picks another one. The box reports nothing meanwhile.
void showFamily(QFontComboBox* box, const QString& family);

}  // namespace FontList
