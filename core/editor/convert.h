#pragma once

#include <QObject>
#include <QTextCursor>

class TextEdit;

// The character conversions of one editor (upper and lower case, full- and
// half-width letters and katakana, hiragana and katakana) on its selection
// or the word at its cursor; the conversions themselves are CharConversion.
class Convert : public QObject
{
    Q_OBJECT

public:
    Convert(TextEdit* edit, QObject* parent = nullptr);

    // Converts the selection, or else the word at the cursor, in one edit
    // block (one undo step) by CharConversion::Type: 0 upper case, 1 lower
    // case, 2 full- to half-width letters, 3 half- to full-width letters,
    // 4 katakana to hiragana, 5 hiragana to katakana, 6 full- to half-width
    // katakana, 7 half- to full-width katakana. In the extraction view only
    // the shown parts change. The cursor goes back to its position, without
    // a selection. A read-only or edit-locked document and a cursor at the
    // end of its line change nothing.
    void ConvertSelection(int type);

    // Selects, from the cursor on, the run of characters of the word at the
    // cursor (WordRun::RightStop), never past the end of the cursor's line;
    // nothing when the cursor is at that end.
    static void SelectWordForward(QTextCursor& cursor);

    TextEdit* Editor() const { return m_edit; }

private:
    TextEdit* m_edit;
};
