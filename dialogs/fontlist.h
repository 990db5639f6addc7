#pragma once

// The font lists of the settings dialogs: the monospaced filter of a font
// combo box, keeping the font it shows.

class QFontComboBox;

namespace FontList {

// Lists monospaced fonts only, or all fonts, and shows the font it showed
// before again (the toolkit picks one when that font is no longer listed).
// The box's signals are blocked meanwhile, so no empty family is reported;
// true when the box shows another family afterwards.
bool setMonospacedOnly(QFontComboBox* box, bool monospacedOnly);

}  // namespace FontList
