#pragma once

#include <QByteArray>
#include <QMap>
#include <QVariant>

class QDataStream;

// One recorded key event: the name of the object it was recorded for and
// its properties by key (0 text, 1 event type, 2 modifiers, 3 key code,
// 4 auto-repeat, 5 repeat count). Copies are deep.
class MacroEvent
{
public:
    MacroEvent() = default;
    MacroEvent(const MacroEvent&) = default;
    MacroEvent& operator=(const MacroEvent&) = default;
    virtual ~MacroEvent() = default;

    void SetReceiverName(const QByteArray& name) { m_receiverName = name; }
    QByteArray ReceiverName() const { return m_receiverName; }

    // Stores or replaces the value under the key.
    void SetValue(uchar key, const QVariant& value) { m_values.insert(key, value); }
    // The stored value, or an invalid QVariant for a key never set.
    QVariant Value(uchar key) const { return m_values.value(key); }
    const QMap<uchar, QVariant>& Values() const { return m_values; }

    // One record of a macro file: the receiver name, the number of values
    // (qint32), then each key (quint8) and value (QVariant) in key order.
    // MacroFile::parse reads it back.
    void Write(QDataStream& stream) const;

    bool operator==(const MacroEvent& other) const
    {
        return m_receiverName == other.m_receiverName && m_values == other.m_values;
    }

private:
    QByteArray m_receiverName;
    QMap<uchar, QVariant> m_values;
};
