/*
 * Keeps one process-wide last-in, first-out stack of texts, bounded by kStackMax, beside a
 * Keymacro.
 */
#include "core/processbuffers.h"

#include "tools/keymacro.h"

ProcessBuffers* ProcessBuffers::Instance()
{
    static ProcessBuffers buffers;
    return &buffers;
}

ProcessBuffers::ProcessBuffers() : m_keymacro(new Keymacro)
{
}

ProcessBuffers::~ProcessBuffers() = default;

void ProcessBuffers::StackBufPush(const QString& text)
{
    // Makes room before the append: a full stack loses its one oldest text.
    if (m_stack.size() >= kStackMax)
        m_stack.remove(0, m_stack.size() - kStackMax + 1);
    m_stack.append(text);
}

QString ProcessBuffers::StackBufPop()
{
    if (m_stack.isEmpty())
        return QString();
    return m_stack.takeLast();
}

QString ProcessBuffers::StackBufAt(int index) const
{
    // An index out of range gives an empty string.
    return m_stack.value(index);
}
