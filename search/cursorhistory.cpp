/*
 * Entries join at the front and leave at the end; the walk holds only an index.
 */
#include "search/cursorhistory.h"

void CursorHistory::AddPosition(const QString& fileName, int line, int column, int maximum)
{
    const CursorHistoryEntry entry{fileName, line, column};
    m_entries.removeOne(entry);
    m_entries.prepend(entry);
    // One entry stays even when maximum is 0 or less.
    while (m_entries.size() > qMax(1, maximum))
        m_entries.removeLast();
}

int CursorHistoryWalk::step(int count)
{
    if (count <= 0)
        return -1;
    // With three entries, steps from 0 give 1, 2, 0.
    ++m_position;
    if (m_position >= count)
        m_position = 0;
    return m_position;
}
