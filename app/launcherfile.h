#pragma once

// A desktop launcher file (freedesktop ".desktop" entry) that starts the
// editor with a workgroup: what a Windows shortcut did. It lies in the
// folder it is written to under the workgroup's base name + ".desktop".

#include "core/settings/documentwriter.h"

#include <QString>
#include <QStringList>

namespace LauncherFile {

struct Result {
    bool ok = false;
    QString path;     // the launcher file
    QString message;  // failure: a Japanese text
    // Not written: a question of the save (another launcher there,
    // read-only, other hard links) was answered No.
    bool declined = false;
};

// One argument quoted for the "Exec" key: inside double quotes, with the
// characters the format reserves escaped, and "%" doubled so that no field
// code is seen.
QString quoteExecArgument(const QString& argument);

// The whole text of a launcher that runs program with arguments in
// workFolder, shown under name.
QString entryText(const QString& name, const QString& program, const QStringList& arguments,
    const QString& workFolder);

// Writes folder/name.desktop through save, which asks a document save's
// questions (the window's) or answers them No: a file there of other
// content is asked about before it is replaced, a read-only one and one
// with other hard links as a document is. A new launcher is executable by
// its owner, as desktops ask before they run an untrusted one; one that is
// replaced keeps its bits. A missing folder is a failure; it is not created.
Result write(const QString& folder, const QString& name, const QString& program, const QStringList& arguments,
    const QString& workFolder, const DocumentWriter::FileSave& save = DocumentWriter::unasked());

}  // namespace LauncherFile
