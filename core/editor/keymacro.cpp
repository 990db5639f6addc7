#include "core/editor/keymacro.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

Keymacro::LoadResult Keymacro::Load(const QString& name)
{
    if (!name.isNull())
        m_fileName = name;
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return LoadResult::CannotOpen;
    m_events.clear();
    QDataStream stream(&file);
    while (!stream.atEnd()) {
        MacroEvent event;
        event.Read(stream);
        // A damaged record ends the load: nothing after it can be trusted.
        if (stream.status() != QDataStream::Ok)
            return LoadResult::Corrupt;
        m_events.append(event);
    }
    return LoadResult::Loaded;
}

bool Keymacro::Save(const QString& name)
{
    if (m_events.isEmpty())
        return false;
    // The old file stays whole until the new one is written completely.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        m_fileName = name;
        return false;
    }
    QDataStream stream(&file);
    for (const MacroEvent& event : m_events)
        event.Write(stream);
    if (stream.status() != QDataStream::Ok || !file.commit()) {
        m_fileName = name;
        return false;
    }
    m_fileName = name;
    return true;
}
