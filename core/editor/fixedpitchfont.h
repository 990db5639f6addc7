#pragma once

#include <QFont>

// The text font as shown: the requested one when its half-width characters
// are of one width, else a font of the system in the same size and weight
// whose full-width characters are exactly two half-width cells, else any
// fixed-pitch font, because the marks, columns and box operations assume
// equal cell widths.
QFont fixedPitchFont(const QFont& font);

// Whether half-width characters are one cell and full-width ones exactly
// two in font.
bool fontCellsLineUp(const QFont& font);

// Whether half-width characters are of one width in font, measured: Qt's
// fixed-pitch flag says no for the dual-width Japanese fonts (full-width
// characters two cells wide), which are the best fonts for the editor.
bool fontIsFixedPitch(const QFont& font);
