#pragma once

// The look that tavrin and mekkel share: the "Fusion" style, the palette of
// the settings file, the style sheet "harlund.qss" of the program folder and
// text laid out without shaping.

#include <QByteArray>
#include <QFont>
#include <QPalette>
#include <QString>

#include <array>

class Settings;

namespace AppLook {

// The palette of the settings' thirteen "palette/" keys for every colour
// group. Disabled text and button text are their enabled colours dimmed
// towards the base and the button colour (disabledText), so they follow the
// colours the user stored and read on them.
QPalette palette(const Settings& settings);

// The same from the thirteen colours in the order of the keys: Window,
// WindowText, Base, AlternateBase, ToolTipBase, ToolTipText, Text, Button,
// ButtonText, BrightText, Link, Highlight, HighlightedText.
QPalette palette(const std::array<QColor, 13>& colours);

// font laid out without shaping: every character takes its own advance.
// Shaping draws a character that a font classes as a mark over the one
// before it, as the default fonts do with the backtick (Ricty Diminished),
// while the editor's columns, the print layout and the user count it as a
// character of its own. Scripts that need shaping are shaped all the same.
QFont unshaped(QFont font);

// The colour of disabled text on background: the text colour dimmed
// towards the background, far enough apart from it to read.
QColor disabledText(const QColor& text, const QColor& background);

// The style sheet of the bytes of "harlund.qss": the bytes up to the first
// NUL as Latin-1 text, every relative url(...) path made to point into
// folder (which ends with "/"). Resource (":/"), absolute and scheme
// ("file:", "qrc:") urls stay as they are; quoted urls keep their quotes.
QString styleSheet(const QByteArray& bytes, const QString& folder);

// Sets the style, the palette and, when folder holds "harlund.qss", the
// style sheet on the running application. A style sheet that is no regular
// file (a FIFO would block the start) or is too large is not read: the
// default look stays, and the result is the message naming it (empty when
// the sheet was read or there is none).
QString apply(const Settings& settings, const QString& folder);
QString apply(const QPalette& palette, const QString& folder);

}  // namespace AppLook
