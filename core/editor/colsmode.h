#pragma once

#include "core/editor/colsedit.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class ColsSelectDialog;
class QKeyEvent;
class QWidget;
class TextEdit;

// Column mode of one editor: an area of lines, from the cursor's line down,
// on which typing and the function-key operations act at the cursor's
// display column. The area is kept as block numbers; its first and last
// positions follow from them, so they stay right across every edit.
// Each operation is one undo step.
class ColsMode : public QObject
{
    Q_OBJECT

public:
    ColsMode(TextEdit* edit, QObject* parent = nullptr);
    // Closes the area dialog and emits ColsAreaChanged(-1, -1).
    ~ColsMode() override;

    TextEdit* Editor() const { return m_edit; }

    // Asks for one line of text (title, history name); false on cancel. The
    // window installs its input dialog with history; the default is a plain
    // input dialog.
    using WordAsker = std::function<bool(QWidget* parent, const QString& title, const QString& historyName,
        QString& text)>;
    static void SetWordAsker(WordAsker asker);

    // ---- Area ----
    void SetArea();      // from the selection, or grown down from the cursor
    void ShowArea();     // tints the area lines
    void RefreshArea();  // after undo or redo
    void ChangeArea(int n);  // moves the last line by n lines (999: to the end)
    void AreaToFileEnd();
    int FirstLine() const { return m_firstLine; }
    int LastLine() const { return m_lastLine; }
    bool IsAborted() const { return m_abort; }

    // Every key while column mode is on.
    void KeyPress(QKeyEvent* event, const QString& keyText);

    // ---- Operations ----
    void InsertText(const QString& text, bool skipFirst);
    void SelectArea();       // F2
    void InsertWord();       // F3
    void InsertNumber();     // F4
    void DeleteWord(int side);        // F5 (0), F6 (1)
    void DeleteToLineEdge(int side);  // F7 (0), F8 (1)
    void AlignWord();        // F9
    void AppendWord();       // F10
    void Swap();             // F11
    void InsertNumberAdd();  // F12
    void AlignLineEnd();     // the line ends of the selection (or all)
    void UpperCaseAtColumn();
    void InsertNumbers(const ColsEdit::Editor::Numbers& numbers);
    void AlignText(const QString& text, bool repeat);
    void AppendText(const QString& text);
    void SwapText(const QString& centre, const QString& end);

public slots:
    void onColsAlign(const QString& text);
    void ColsSelectClose();

signals:
    void ColsAreaJumpLine(int lineno);
    void ColsAreaChanged(int firstBlock, int lastBlock);

private:
    using Operation = std::function<ColsEdit::Result(const ColsEdit::Editor&, const QStringList&)>;
    // The common frame: busy state, one edit block over the area lines, the
    // cursor moved by what was added or removed before it, the area shown.
    void Run(const Operation& operation, bool updatesOff);
    void TypeKey(QKeyEvent* event);
    int CursorColumn() const;
    int FirstPosition() const;
    int LastPosition() const;
    bool Empty() const { return m_lastLine < m_firstLine || m_firstLine < 0; }
    // The next or previous visible block number from n; -1 when none.
    int NextVisible(int n, int direction) const;
    QWidget* ParentWidget() const;

    TextEdit* m_edit;
    QPointer<ColsSelectDialog> m_selectDialog;
    bool m_overwrite = false;
    bool m_abort = false;
    int m_firstLine = -1;
    int m_lastLine = -1;
};
