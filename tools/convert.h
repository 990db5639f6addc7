#pragma once

#include <QObject>

class TextEdit;

// The character conversions of one editor (upper and lower case, full- and
// half-width letters and katakana, hiragana and katakana).
class Convert : public QObject
{
    Q_OBJECT

public:
    Convert(TextEdit* edit, QObject* parent = nullptr);

    // Converts the selection, or else the word at the cursor, in one edit
    // block: 0 upper case, 1 lower case, 2 full- to half-width letters,
    // 3 half- to full-width letters, 4 katakana to hiragana, 5 hiragana to
    // katakana, 6 full- to half-width katakana, 7 half- to full-width katakana.
    // Not built yet: the conversions come with the editing tools; until then
    // the call changes nothing.
    void ConvertSelection(int type);

    TextEdit* Editor() const { return m_edit; }

private:
    TextEdit* m_edit;
};
