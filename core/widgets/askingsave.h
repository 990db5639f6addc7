#pragma once

// A save through the document writer that asks the user what the writer
// does not decide alone. Every result that asks whether to save anyway (a
// read-only file, other hard links, a folder closed to new files, lost
// characters, no backup, ...) gets its Yes/No box, No by default; Yes saves
// again with the matching switch, and the next answer is asked in turn. A
// save that fails all the same is shown in a critical box. The windows of
// both programs save their files through it, so they ask the same questions.

#include "core/settings/documentwriter.h"

#include <QString>

#include <functional>

class QWidget;

class AskingSave
{
public:
    // Answers the question about another program's change to the file
    // (SaveResult::ChangedOnDisk): true overwrites it, false leaves both as
    // they are and ends the save without a further word.
    using ChangedOnDiskAnswer = std::function<bool(const SaveResult&)>;

    // The boxes appear over parent, with title.
    AskingSave(QWidget* parent, const QString& title, const DocumentWriter& writer = DocumentWriter());

    // Without an answer, a change by another program is shown as a failure.
    void setChangedOnDiskAnswer(ChangedOnDiskAnswer answer);

    SaveResult save(SaveRequest request) const;
    // The same questions, without the critical box of a failure: for a
    // writer that words its own (DocumentWriter::FileSave).
    SaveResult ask(SaveRequest request) const;

private:
    QWidget* m_parent;
    QString m_title;
    DocumentWriter m_writer;
    ChangedOnDiskAnswer m_changedOnDisk;
};
