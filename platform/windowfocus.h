#pragma once

class QWidget;

namespace Platform {

// Brings the top-level window of widget to the front and gives it the
// focus: a minimized window is restored (a maximized one stays maximized),
// a hidden one shown, then raised and activated. A window manager that only
// flags the window for attention is accepted. Null does nothing.
void forceForegroundWindow(QWidget* widget);

}  // namespace Platform
