/*
 * Serializes an event with its value count first, so a reader knows where it ends.
 */
#include "core/editor/macroevent.h"

#include <QDataStream>

void MacroEvent::Write(QDataStream& stream) const
{
    stream << m_receiverName << qint32(m_values.size());
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        stream << quint8(it.key()) << it.value();
}
