#pragma once

// The files that one request could not open, told in one message. A request
// that opens many files (a workgroup, a hand-over, a command line) and each
// load it starts hold the message back; the failures gather meanwhile, and
// the message comes once the last hold ends. Thousands of missing files make
// one message, not thousands.

#include "core/text/loading.h"

#include <QList>
#include <QString>

class OpenFailures
{
public:
    // A failure and the full message it has on its own.
    struct Failure {
        QString path;
        FileLoadResult::Status status = FileLoadResult::ReadError;
        QString message;
    };

    // How many files the message names; the rest are counted.
    static constexpr int NamedFiles = 20;

    void Hold() { ++m_holds; }
    // One hold ends. True when none is left and failures wait to be told:
    // the caller takes them (Take) and tells them.
    bool Release();
    // True when no hold is on and failures wait.
    bool Due() const { return m_holds == 0 && !m_failures.isEmpty(); }
    void Add(const Failure& failure) { m_failures.append(failure); }
    // The failures gathered, in the order they came; the list is emptied.
    QList<Failure> Take();

    // The text that tells the failures: a single one by its own message;
    // several as a list of the first NamedFiles names with why each could
    // not be opened, and "ほか N 件" for the rest. Plain text.
    static QString Message(const QList<Failure>& failures);

private:
    static QString Reason(FileLoadResult::Status status);

    int m_holds = 0;
    QList<Failure> m_failures;
};
