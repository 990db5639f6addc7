#pragma once

// What shapes the printed pages. Lengths are millimetres, rule widths
// points; the switches are the print settings the painting reads.

#include <QDate>
#include <QFont>
#include <QString>

struct PageSpec {
    double leftMargin = 15.0;
    double rightMargin = 15.0;
    double topMargin = 15.0;     // to the header band, or to the body without one
    double bottomMargin = 15.0;  // to the footer band, or to the body without one
    double spacing = 2.0;        // header to body; body to footer is 1.5 times this
    double headerSize = 0;       // band height; 0: no header band
    double headerRule = 0.5;     // 0: no rule under the header
    QString headerText;          // HTML template with placeholders
    double footerSize = 0;
    double footerRule = 0.5;
    QString footerText;

    QString filePath;    // for "&name;" and "&fullpath;"
    QString dateFormat;  // QDate format of "&date;"; empty: Qt's text date
    QDate date;          // the date printed; invalid: today

    bool header = true;              // print/header
    bool footer = true;              // print/footer
    bool lineNumbers = false;        // print/lineno
    bool lineNumberSpaces = false;   // print/linenozero: pad with spaces, not zeros
    int columns = 1;                 // 1 or 2 (print/columnlayout)
    int columnGap = 10;              // gap factor; 10 makes a gap of 158 device pixels
    int tabWidth = 4;                // tabcolm
    QFont font;                      // the print font
};
