#pragma once

// The buffers that all windows and editors of the process share: the
// clipboard stack, the box clipboard, the key-macro store and its recording
// flag. The application object owns the one instance and forwards to it;
// code that runs without an application object (tests, the bench) reaches
// it through Instance() all the same.

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class Keymacro;

class ProcessBuffers
{
public:
    // Every cut adds a full copy of its text (a whole document for the
    // tab/space conversions), so the stack keeps only the newest entries:
    // the oldest are dropped when a push goes beyond this many entries or
    // characters. The newest entry always stays.
    static constexpr int kStackMax = 100;
    static constexpr qint64 kStackMaxChars = 32 * 1024 * 1024;

    static ProcessBuffers* Instance();

    ProcessBuffers();
    ~ProcessBuffers();
    ProcessBuffers(const ProcessBuffers&) = delete;
    ProcessBuffers& operator=(const ProcessBuffers&) = delete;

    // Clipboard stack: index 0 oldest, the last index newest.
    void StackBufPush(const QString& text);
    QString StackBufPop();                 // empty text on an empty stack
    int StackBufCount() const { return m_stack.size(); }
    QString StackBufAt(int index) const;   // empty text outside 0..count-1
    void StackBufClear()
    {
        m_stack.clear();
        m_stackChars = 0;
    }

    // Box clipboard: the rows of the last box copy, top to bottom.
    void BoxBufClear() { m_box.clear(); }
    bool BoxBufHasLines() const { return !m_box.isEmpty(); }
    void BoxBufAppend(const QString& row) { m_box.append(row); }
    int BoxBufCount() const { return m_box.size(); }
    QString BoxBufAt(int row) const { return m_box.value(row); }
    // The rows as a box copy puts them on the system clipboard: each row
    // followed by a line feed. A paste in any editor compares the clipboard
    // with it to tell the box's own text from another program's.
    QString BoxBufText() const
    {
        QString text;
        for (const QString& row : m_box)
            text += row + QLatin1Char('\n');
        return text;
    }

    // Key macros: true while a macro is recorded; the store of the macro.
    bool macroRecording = false;
    Keymacro* keymacro() const { return m_keymacro.get(); }

private:
    QVector<QString> m_stack;
    qint64 m_stackChars = 0;
    QStringList m_box;
    std::unique_ptr<Keymacro> m_keymacro;
};
