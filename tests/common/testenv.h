#pragma once

// Shared fixtures of the tests: a private program folder per test and a
// recorder that answers the message boxes and dialogs of the Prompt seam.

#include "common/files.h"
#include "core/widgets/prompt.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QtTest>

// Gives the test its own empty program folder through TAVRIN_APPDIR.
class TestAppDir
{
public:
    TestAppDir()
    {
        QVERIFY2(m_dir.isValid(), "no temporary folder");
        qputenv("TAVRIN_APPDIR", m_dir.path().toUtf8());
    }
    ~TestAppDir() { qunsetenv("TAVRIN_APPDIR"); }

    // The folder with a trailing "/", as the program uses it.
    QString path() const { return m_dir.path() + '/'; }

    // Writes a file into the folder (sub-folders are created).
    void write(const QString& name, const QByteArray& bytes) const
    {
        QVERIFY2(writeFile(path() + name, bytes), qPrintable(name));
    }

    // The bytes of a file in the folder; empty when it cannot be read.
    QByteArray read(const QString& name) const
    {
        return QFileInfo::exists(path() + name) ? readFile(path() + name) : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};

// Records every message box shown through Prompt and answers it with the
// queued answers (or the default button when none is queued).
class PromptRecorder
{
public:
    PromptRecorder()
    {
        Prompt::setMessageResponder([this](const Prompt::Message& m) {
            messages.append(m);
            return answers.isEmpty() ? m.unanswered() : answers.takeFirst();
        });
        Prompt::setFileResponder([this](const Prompt::FileRequest& r) {
            fileRequests.append(r);
            return files.isEmpty() ? QStringList() : files.takeFirst();
        });
    }
    ~PromptRecorder()
    {
        Prompt::setMessageResponder(nullptr);
        Prompt::setFileResponder(nullptr);
    }

    QList<Prompt::Message> messages;
    QList<QMessageBox::StandardButton> answers;
    QList<Prompt::FileRequest> fileRequests;
    QList<QStringList> files;
};
