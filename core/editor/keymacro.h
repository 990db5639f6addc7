#pragma once

#include "core/editor/macroevent.h"
#include "core/settings/documentwriter.h"

#include <QList>
#include <QString>

// The current key macro of the process, shared by all windows: the events
// recorded while recording was on, in recording order, and the macro file
// last loaded or saved.
class Keymacro
{
public:
    // Appends a copy of the event.
    void Append(const MacroEvent& event) { m_events.append(event); }
    void Clear() { m_events.clear(); }
    int Count() const { return m_events.size(); }
    const QList<MacroEvent>& Events() const { return m_events; }
    QString FileName() const { return m_fileName; }

    // The commands that start or stop a recording or a replay (loading a
    // macro file replays it): their keys are never recorded and a replay
    // never runs them, so that a macro cannot run itself.
    static bool IsMacroCommand(const QString& command);

    // What a load did, and its Japanese message where the user is told.
    struct LoadResult {
        enum Status {
            Loaded,
            CannotOpen,  // missing or unreadable: the current macro stays
            Refused,     // no regular file, or far too large: the macro stays
            Corrupt,     // reading stopped at the first damaged record; the
                         // events before it are the macro
        };
        Status status = CannotOpen;
        QString message;  // for Refused and Corrupt, naming the file
    };
    // Reads a macro file (records until its end). A null name reloads the
    // file last loaded or saved; any other name becomes that file, also when
    // the load fails.
    LoadResult Load(const QString& name = QString());
    // What a save did; reason is the system's Japanese reason of a failed
    // write (empty for an empty macro, which is not written).
    struct SaveResult {
        bool saved = false;
        QString reason;
        // Not written: a question of the save (read-only, other hard links)
        // was answered No.
        bool declined = false;
    };
    // Writes every event as every file of ours is written, through save,
    // which asks a document save's questions (the window's) or answers them
    // No: through a link to its target, never over a FIFO or a folder, and
    // the old file stays whole unless the new one is written completely. The
    // name becomes the macro's file either way.
    SaveResult Save(const QString& name, const DocumentWriter::FileSave& save = DocumentWriter::unasked());

private:
    QString m_fileName;
    QList<MacroEvent> m_events;
};
