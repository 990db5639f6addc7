#pragma once

// Window sizes that the forms give in pixels were chosen for other fonts.
// A window keeps the form's minimum as a floor, but never less than its
// layout needs, so no text of it is squeezed at this machine's fonts.

class QWidget;

namespace WindowMinimum {

// Raises the window's minimum size (and its maximum, where that is lower)
// to its layout's total minimum size. Call it once the window's fonts are
// set; a window without a layout stays as it is.
void fitToLayout(QWidget* window);

}  // namespace WindowMinimum
