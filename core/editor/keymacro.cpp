#include "core/editor/keymacro.h"

#include "core/editor/macrofile.h"
#include "core/text/regularfile.h"

#include <QDataStream>
#include <QSaveFile>

bool Keymacro::IsMacroCommand(const QString& command)
{
    return command == QLatin1String("keymacroStartAct") || command == QLatin1String("keymacroRepeatAct")
        || command == QLatin1String("keymacroLoadAct");
}

Keymacro::LoadResult Keymacro::Load(const QString& name)
{
    if (!name.isNull())
        m_fileName = name;
    LoadResult result;
    const RegularFile::ReadResult file = RegularFile::read(m_fileName, MacroFile::SizeLimit);
    switch (file.status) {
    case RegularFile::ReadResult::Read:
        break;
    case RegularFile::ReadResult::NotRegular:
    case RegularFile::ReadResult::TooLarge:
        result.status = LoadResult::Refused;
        result.message = file.message();
        return result;
    case RegularFile::ReadResult::Missing:
    case RegularFile::ReadResult::Failed:
        result.status = LoadResult::CannotOpen;
        return result;
    }
    MacroFile::Parsed parsed = MacroFile::parse(file.bytes);
    m_events = parsed.events;
    if (parsed.complete) {
        result.status = LoadResult::Loaded;
    } else {
        result.status = LoadResult::Corrupt;
        result.message = QStringLiteral("キーマクロファイル%1は壊れています。読込を途中で止めました。").arg(m_fileName);
    }
    return result;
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
