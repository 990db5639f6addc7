/*
 * Loads and saves the key macro, keeping its events and file name together. Both directions work
 * on a whole file's bytes in memory: a load reads them all before parsing, a save serialises every
 * event before anything is written.
 */
#include "core/editor/keymacro.h"

#include "core/editor/macrofile.h"
#include "core/text/regularfile.h"


#include <QBuffer>
#include <QDataStream>

#include <cerrno>

bool Keymacro::IsMacroCommand(const QString& command)
{
    return command == QLatin1String("keymacroStartAct") || command == QLatin1String("keymacroRepeatAct")
        || command == QLatin1String("keymacroLoadAct");
}

Keymacro::LoadResult Keymacro::Load(const QString& name)
{
    // Only a null name keeps the current one; an empty but non-null string replaces it.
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
    // The returns above leave the old events in place; from here they are replaced, even when
    // parsing stopped early.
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

Keymacro::SaveResult Keymacro::Save(const QString& name, const DocumentWriter::FileSave& save)
{
    SaveResult result;
    // Returns before the name is taken over, so an empty macro keeps its previous file name.
    if (m_events.isEmpty())
        return result;
    m_fileName = name;
    QByteArray bytes;
    {
        // The scope ends the stream and the buffer before bytes goes into the request.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream stream(&buffer);
        for (const MacroEvent& event : m_events)
            event.Write(stream);
    }
    SaveRequest request;
    request.path = name;
    request.bytes = bytes;
    // The leading :: names the writer's result type, since plain SaveResult is the nested one
    // here.
    const ::SaveResult written = save(request);
    if (!written.saved()) {
        result.reason = written.reason();
        result.declined = written.asksToSaveAnyway();
        return result;
    }
    result.saved = true;
    return result;
}
