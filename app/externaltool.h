#pragma once

// One of the three external programs of the tools menu: its settings made
// into what is started. The program path is the setting "exec/progN" up to
// its first ";" (the rest is the menu label), trimmed; a setting that begins
// with ";" is used whole. The parameter line is split into arguments first,
// and "%n" (the document's file name) and "%f" (its full path) are replaced
// inside their own arguments, so a file name never adds or changes an
// argument.

#include "platform/shellexecute.h"

#include <QString>
#include <QStringList>

struct ExternalTool {
    QString program;     // empty: nothing to start
    QString parameters;  // the parameter template
    QString folder;      // working folder; empty: the document's folder
    bool saveFirst = false;

    // Program n (1 to 3) of the settings.
    static ExternalTool fromSettings(int n);
    // The program path of an "exec/progN" setting.
    static QString programPath(const QString& progSetting);

    // The working folder for a document (its folder, "." for an unnamed one)
    // unless the tool names its own.
    QString workFolderFor(const QString& documentPath) const;
    // "%n" and "%f" of a document ("" for an unnamed one). A name that
    // begins with "-" would be taken for an option by the tool, so "%n"
    // then gives it as "./-..." when the tool runs in the document's
    // folder, and as its full path when it runs elsewhere.
    Platform::Placeholders fileMacros(const QString& documentPath) const;
};
