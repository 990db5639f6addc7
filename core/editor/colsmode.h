#pragma once

#include <QObject>
#include <QString>

class QKeyEvent;
class TextEdit;

// Column mode of one editor: an area of lines on which typing and the
// function-key operations act at the cursor's display column.
//
// Only the object's life and its signals are built yet; the area, the keys
// and the operations come with the editing tools, and until then the members
// marked "not built yet" change nothing.
class ColsMode : public QObject
{
    Q_OBJECT

public:
    ColsMode(TextEdit* edit, QObject* parent = nullptr);
    // Emits ColsAreaChanged(-1, -1): column mode has ended.
    ~ColsMode() override;

    TextEdit* Editor() const { return m_edit; }

    // Not built yet (editing tools):
    void SetArea();                     // fixes the area from the selection or the cursor
    void ShowArea();                    // shows the area lines
    void RefreshArea();                 // after undo or redo
    void InsertText(const QString& text, bool skipFirst);  // input-method commit on the area lines
    void KeyPress(QKeyEvent* event, const QString& keyText);  // every key in column mode
    void SelectArea();                  // F2
    void InsertWord();                  // F3
    void InsertNumber();                // F4
    void DeleteWord(int side);          // F5 (0), F6 (1)
    void DeleteToLineEdge(int side);    // F7 (0), F8 (1)
    void AlignWord();                   // F9
    void AppendWord();                  // F10
    void Swap();                        // F11
    void InsertNumberAdd();             // F12
    void AlignLineEnd();                // the line ends of the selection (or all)

signals:
    void ColsAreaJumpLine(int lineno);
    void ColsAreaChanged(int firstBlock, int lastBlock);

private:
    TextEdit* m_edit;
};
