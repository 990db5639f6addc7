/*
 * Keeps the shared buffers in one instance built on first use. m_stackChars mirrors the total size
 * of the stacked texts, so whatever changes the stack must adjust it.
 */
#include "core/editor/processbuffers.h"

#include "core/editor/keymacro.h"

ProcessBuffers* ProcessBuffers::Instance()
{
    static ProcessBuffers buffers;
    return &buffers;
}

ProcessBuffers::ProcessBuffers() : m_keymacro(new Keymacro)
{
}

// Defined here because unique_ptr needs the complete Keymacro to delete it.
ProcessBuffers::~ProcessBuffers() = default;

void ProcessBuffers::StackBufPush(const QString& text)
{
    m_stack.append(text);
    m_stackChars += text.size();
    int drop = 0;
    qint64 chars = m_stackChars;
    // Counts the oldest entries to drop, then removes them in one go: 101 short entries give drop
    // 1.
    while (drop < m_stack.size() - 1 && (m_stack.size() - drop > kStackMax || chars > kStackMaxChars))
        chars -= m_stack.at(drop++).size();
    if (drop > 0) {
        m_stack.remove(0, drop);
        m_stackChars = chars;
    }
}

QString ProcessBuffers::StackBufPop()
{
    if (m_stack.isEmpty())
        return QString();
    m_stackChars -= m_stack.last().size();
    return m_stack.takeLast();
}

QString ProcessBuffers::StackBufAt(int index) const
{
    return m_stack.value(index);
}
