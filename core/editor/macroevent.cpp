#include "core/editor/macroevent.h"

#include <QDataStream>

void MacroEvent::Write(QDataStream& stream) const
{
    stream << m_receiverName << qint32(m_values.size());
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        stream << quint8(it.key()) << it.value();
}

void MacroEvent::Read(QDataStream& stream)
{
    stream >> m_receiverName;
    qint32 count = 0;
    stream >> count;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        quint8 key = 0;
        QVariant value;
        stream >> key >> value;
        if (stream.status() != QDataStream::Ok)
            break;
        m_values.insert(key, value);
    }
}
