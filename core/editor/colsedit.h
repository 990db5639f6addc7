#pragma once

// The per-line edits of column mode on plain lines: every operation takes
// the area's lines (the first one is the cursor's line) and rebuilds them at
// one display column. Nothing here touches a document, so tests and the
// editor share the same rules.

#include <QString>
#include <QStringList>

namespace ColsEdit {

// Where column `column` falls on a line: the index of the character that
// covers it (the line length at the line's end) and whether the line
// reaches the column at all.
struct Cover {
    int index = 0;
    bool reaches = false;
};
Cover CoverAt(const QString& line, int column, int tabWidth);

// The display column after the first `index` characters of a line.
int ColumnAt(const QString& line, int index, int tabWidth);

// The rebuilt lines, and how far the cursor moves on its own (the first)
// line.
struct Result {
    QStringList lines;
    int cursorShift = 0;
};

// The edits of one operation at a display column.
class Editor
{
public:
    // Whole: every line of the area is given. Extraction: the lines shown
    // by the extraction view (the others are hidden and stay untouched);
    // numbering, deleting a word, aligning and swapping then follow the
    // rules of that view, noted at each operation.
    enum class View { Whole, Extraction };

    // fill: lines that end before the column are filled up with spaces
    // before typing or inserting (the setting "chk_emptyline" off).
    Editor(int column, int tabWidth, bool fill, View view = View::Whole)
        : m_column(column), m_tabWidth(tabWidth), m_fill(fill), m_view(view)
    {
    }

    enum class Key { Text, Backspace, Delete };
    // One typed key; text is what a Text key types (a tab for Tab).
    Result Type(const QStringList& lines, Key key, const QString& text, bool overwrite) const;
    // The text without its line breaks on every line; with skipFirst the
    // first line is left for the caller.
    Result Insert(const QStringList& lines, const QString& text, bool skipFirst) const;

    struct Numbers {
        bool additive = false;
        double addend = 1.0;  // additive: added to the number at the column
        int start = 1;        // serial: first value
        int step = 1;         // serial: step; additive: the total width
        int digits = 2;       // serial: digits; additive: decimals
        bool zero = false;    // serial: spaces instead of leading zeros
    };
    // Lines short of the column get no number. In the extraction view the
    // serial value still advances on them, so a number tells the line's
    // place among the shown lines, and they are filled up and numbered when
    // filling is on.
    Result InsertNumbers(const QStringList& lines, const Numbers& numbers) const;
    // side 0: the characters before the column; 1: from it to the line end.
    Result DeleteToLineEdge(const QStringList& lines, int side) const;
    // side 0: the word before the column; 1: the word from it on. In the
    // extraction view the character next to the column always belongs to
    // the word, "_" included.
    Result DeleteWord(const QStringList& lines, int side) const;
    // Pads with spaces so that the occurrences of text (a line feed: the
    // line end) from the column on stand in one column on every line; with
    // repeat every further occurrence of a line too. In the extraction view
    // only the first character of text is looked for, once per line, and
    // lines short of the column take part after filling when filling is on.
    Result Align(const QStringList& lines, const QString& text, bool repeat) const;
    Result Append(const QStringList& lines, const QString& text) const;
    // Each line from its first visible character: the part after centre,
    // centre, the part before it; an end string found after centre stays
    // at the end with the rest of the line. In the extraction view centre
    // is found ignoring case, may stand at that first character but not at
    // the line end, and only spaces and tabs lead the line.
    Result Swap(const QStringList& lines, const QString& centre, const QString& end) const;
    // The character at the column in upper case.
    Result UpperCase(const QStringList& lines) const;

    // The number text that additive numbering reads at index i: spaces
    // skipped, then a run of digits and dots that starts with a digit.
    static QString NumberAt(const QString& line, int i);
    // Serial number text: value right-aligned in digits characters.
    static QString SerialText(int value, int digits, bool zero);

private:
    // The line filled up to the column when filling is on; false when it
    // does not reach the column and stays as it is.
    bool Reach(QString& line, Cover& cover) const;

    bool extraction() const { return m_view == View::Extraction; }

    int m_column;
    int m_tabWidth;
    bool m_fill;
    View m_view;
};

}  // namespace ColsEdit
