#pragma once

// Folding of lines at a display width. With the rules on, it keeps to the
// conventions of typeset Japanese text: a paragraph indent on the first line,
// continuation and hanging indents, no line that starts with a prohibited
// character (kinsoku), no Latin word cut in two, spaces between Latin and
// wide text, and the rejoining of the lines of one sentence.
//
// The engine works on the lines of a range as strings; the editor puts the
// result back into its document as one edit.

#include <QChar>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class Settings;

struct ReshapeOptions {
    // A character that starts at this display column or beyond begins the
    // next line; 0 or less folds nothing.
    int width = 0;
    bool rules = false;
    int tabWidth = 4;
    // The blank of the paragraph indent and of the indent walks: a space, or
    // U+3000 (two columns).
    QChar fill = QLatin1Char(' ');
    bool blockTop = true;        // paragraph indent; continuation two columns shorter
    bool format = false;         // continuation and hanging indents on broken lines
    QString lineTopChar;         // expression of an itemised head
    bool kinsoku = false;
    QString kinsokuChars;        // characters that may not start a line
    bool lineMerge = false;
    QString lineEndChar;         // sentence ends (expression; its characters also may not start a line)
    QString kinsokuTop;          // expression of a head that is never joined to the line before
    bool alphabet = false;       // keep runs of "A".."z" together
    bool alphaSpace = false;     // spaces between ASCII letters or digits and wide characters

    static ReshapeOptions FromSettings(const Settings* settings, int width, bool rules);
};

struct ReshapeResult {
    QStringList lines;
    // The given positions, moved along with the text around them (an
    // insertion at a position moves it behind the inserted text).
    QVector<int> markers;
    bool cancelled = false;  // stopped early; the rest follows unchanged
};

class Reshaper
{
public:
    using KeepGoing = std::function<bool()>;
    // Called every 100 passes with the lines taken up so far and their number.
    using Progress = std::function<void(int done, int total)>;

    explicit Reshaper(const ReshapeOptions& options);

    // Reshapes `lines`, whose first line is the first line of the paragraph.
    // With autoFirst a first line that ends before the width takes up the
    // following lines (with line merging on) before it is folded. Markers are
    // positions in the lines joined with "\n". Lines are joined only with
    // lines of the given range.
    ReshapeResult Run(const QStringList& lines, bool autoFirst, const QVector<int>& markers = QVector<int>(),
        const KeepGoing& keepGoing = nullptr, const Progress& progress = nullptr) const;

    // ---- The rules, one by one ----

    // Leading blanks of a line (spaces, tabs and the fill character).
    struct Head {
        int column = 1;       // display column after the blanks
        int blanks = 0;       // number of blank characters
        bool hasText = false; // something follows the blanks
        QString continuation; // indent of the lines the paragraph continues on
    };
    Head HeadIndent(const QString& line) const;
    // Index of the first character that is no blank; -1 for none.
    static int FirstNonBlankIndex(const QString& text, QChar fill);
    // False when the line ends with a sentence end, else `merge`.
    bool LineEndCharCheck(const QString& text, int from, bool merge) const;
    // False when the line starts with a head that keeps it apart, else `merge`.
    bool NextLineTopCheck(const QString& line, bool merge) const;
    // The itemised head at the start of the line ("1.", "・"), or empty.
    QString LineHead(const QString& text, int from) const;
    // Columns of a head: 2 for characters from 128 up (a surrogate pair is
    // one) except half-width katakana, tabs to the next tab stop.
    static int HeadWidth(const QString& head, int tabWidth);
    // Wide for the spacing step: code 128 or more, except half-width
    // katakana and "、，。　".
    static bool IsWide(QChar c);
    static bool IsAlphabet(QChar c) { return c.unicode() >= 'A' && c.unicode() <= 'z'; }
    bool IsKinsoku(QChar c) const;

private:
    class Job;

    ReshapeOptions m_options;
    QRegExp m_lineTop;
    QRegExp m_lineEnd;
    QRegExp m_nextTop;
    bool m_lineEndAnchoredAtStart = false;
};
