#pragma once

// Text from outside the program (file and folder names, file contents,
// keywords, grep hits, script strings, ini values) is shown as it stands.
// Qt takes a label, message box or tool tip text that looks like markup for
// rich text, lays it out and loads what it names: "<img src=f>" opens f.

#include <QString>

class QLabel;
class QWidget;

namespace PlainText {

// Makes a label show every text set on it as it stands.
void keep(QLabel* label);

// A tool tip text shown as it stands. Tool tips have no plain mode of their
// own: the text goes escaped into a markup of ours that keeps its lines.
QString toolTip(const QString& text);

// Makes a widget show its own tool tip as it stands, whoever sets it.
void keepToolTip(QWidget* widget);

// A name shown as the text of an action, menu entry, tab or button: each
// "&" doubled, as a single one would mark the next character as the key
// and not show.
QString actionText(const QString& name);
// The name back from a text made by actionText.
QString fromActionText(const QString& text);

}  // namespace PlainText
