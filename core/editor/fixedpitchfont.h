#pragma once

#include <QFont>

// The text font as shown: the requested one when it is fixed-pitch, else
// a fixed-pitch font of the system in the same size and weight, because the
// marks, columns and box operations assume equal cell widths.
QFont fixedPitchFont(const QFont& font);
