#include "core/editor/macrofile.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QtEndian>

namespace MacroFile {

namespace {

constexpr quint32 NullLength = 0xffffffffu;

// Reads big-endian numbers and runs of bytes from the file, never past its
// end.
class Reader
{
public:
    explicit Reader(const QByteArray& bytes)
        : m_p(reinterpret_cast<const uchar*>(bytes.constData())), m_left(bytes.size())
    {
    }

    qint64 left() const { return m_left; }

    bool take8(quint8* value)
    {
        if (m_left < 1)
            return false;
        *value = *m_p;
        skip(1);
        return true;
    }

    bool take32(quint32* value)
    {
        if (m_left < 4)
            return false;
        *value = qFromBigEndian<quint32>(m_p);
        skip(4);
        return true;
    }

    // The next length bytes, when the file still holds them.
    const uchar* takeRun(quint32 length)
    {
        if (qint64(length) > m_left)
            return nullptr;
        const uchar* run = m_p;
        skip(length);
        return run;
    }

private:
    void skip(qint64 count)
    {
        m_p += count;
        m_left -= count;
    }

    const uchar* m_p;
    qint64 m_left;
};

// A byte count and that many bytes; all ones in the count stands for a null
// array.
bool readBytes(Reader& in, QByteArray* bytes)
{
    quint32 length = 0;
    if (!in.take32(&length))
        return false;
    if (length == NullLength) {
        *bytes = QByteArray();
        return true;
    }
    const uchar* run = in.takeRun(length);
    if (!run)
        return false;
    *bytes = QByteArray(reinterpret_cast<const char*>(run), int(length));
    return true;
}

bool readString(Reader& in, QString* text)
{
    QByteArray units;
    if (!readBytes(in, &units) || units.size() % 2 != 0)
        return false;
    if (units.isNull()) {
        *text = QString();
        return true;
    }
    // An empty string stays an empty one, not a null one, as the stream
    // reads it.
    QString result = QLatin1String("");
    result.resize(units.size() / 2);
    const uchar* p = reinterpret_cast<const uchar*>(units.constData());
    for (int k = 0; k < result.size(); ++k)
        result[k] = QChar(qFromBigEndian<quint16>(p + 2 * k));
    *text = result;
    return true;
}

bool readValue(Reader& in, QVariant* value)
{
    quint32 type = 0;
    quint8 nullFlag = 0;
    if (!in.take32(&type) || !in.take8(&nullFlag) || nullFlag > 1)
        return false;
    switch (type) {
    case QMetaType::Bool: {
        quint8 flag = 0;
        if (!in.take8(&flag))
            return false;
        *value = QVariant(flag != 0);
        return true;
    }
    case QMetaType::Int: {
        quint32 number = 0;
        if (!in.take32(&number))
            return false;
        *value = QVariant(qint32(number));
        return true;
    }
    case QMetaType::QString: {
        QString text;
        if (!readString(in, &text))
            return false;
        *value = QVariant(text);
        return true;
    }
    default:
        // No recorded key has any other kind of value.
        return false;
    }
}

bool readRecord(Reader& in, MacroEvent* event)
{
    QByteArray name;
    quint32 count = 0;
    if (!readBytes(in, &name) || !in.take32(&count))
        return false;
    MacroEvent result;
    result.SetReceiverName(name);
    // The count is not trusted: nothing is reserved for it, and each value
    // takes bytes of the file, so a count the file cannot hold (a negative
    // one included) ends at its end as a damaged record.
    for (quint32 i = 0; i < count; ++i) {
        quint8 key = 0;
        QVariant value;
        if (!in.take8(&key) || !readValue(in, &value))
            return false;
        result.SetValue(key, value);
    }
    *event = result;
    return true;
}

}  // namespace

Parsed parse(const QByteArray& bytes)
{
    Parsed parsed;
    Reader in(bytes);
    while (in.left() > 0) {
        MacroEvent event;
        if (!readRecord(in, &event))
            return parsed;
        parsed.events.append(event);
    }
    parsed.complete = true;
    return parsed;
}

}  // namespace MacroFile
