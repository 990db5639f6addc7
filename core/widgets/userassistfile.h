#pragma once

// The help ini file behind one dialog's help windows: one group per window,
// named after the widget the window explains.
//
//   [lineEdit]
//   window=520, -40, 300, 110          x and y relative to the widget, width, height
//   borderColor=#ffffff                optional; backColor and textColor likewise
//   t1="<b>入力欄</b><br>"              every other key is a piece of the HTML text,
//   t2="Enter で決定します。"            joined in the order of the key names
//
// Reading and the geometry write-back live here, apart from the windows, so
// that the format can be tested without a screen.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// What the set hands to each window.
struct UserAssistItem {
    QString group;
    QStringList window;
    QStringList texts;
    QColor borderColor;
    QColor backColor;
    QColor textColor;
};

// The four numbers of a "window" value.
struct UserAssistGeometry {
    int x = 0;
    int y = 0;
    int width = 400;
    int height = 200;

    // Missing or unreadable numbers keep the defaults above, so a short or
    // damaged list still gives a window that can be seen and resized.
    static UserAssistGeometry fromWindowValues(const QStringList& values);
    QStringList toWindowValues() const;
};

struct UserAssistFileContent {
    QList<UserAssistItem> items;
    // Reading stopped at a group without a "window" value; items then holds
    // only the groups before it.
    bool missingWindow = false;
    QString groupWithoutWindow;
    // The message naming a file that is no regular file or is too large;
    // it is not read.
    QString refusal;
};

namespace UserAssistFile {

// Reads the file (UTF-8 ini). The colours are the defaults of groups that
// name none. A missing file gives no items, a refused one its refusal.
UserAssistFileContent read(const QString& path, const QColor& borderColor, const QColor& backColor,
    const QColor& textColor);

// Stores "group/window"; false when the file could not be written.
bool writeGeometry(const QString& path, const QString& group, const UserAssistGeometry& geometry);

}  // namespace UserAssistFile
