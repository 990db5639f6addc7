/*
 * Gathers the failures of a settings write into one text or one box. A read-only file is told of
 * once per run, other failures each time. text() and show() share that memory, so a file named by
 * one is left out by the other.
 */
#include "core/widgets/iniwritenotice.h"

#include "core/widgets/prompt.h"

#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QStringList>

namespace IniWriteNotice {
namespace {

// Whether the read-only file was told of already; remembers it.
bool toldBefore(const QString& path)
{
    static QMutex guard;
    static QSet<QString> told;
    QMutexLocker locked(&guard);
    // Made absolute so that a relative and an absolute spelling count as one file.
    const QString file = QFileInfo(path).absoluteFilePath();
    if (told.contains(file))
        return true;
    told.insert(file);
    return false;
}

struct Told {
    QStringList texts;
    bool failed = false;  // a failure is among them, not only read-only files
};

Told toldOf(const IniWriteResult& result)
{
    Told told;
    for (const IniWriteResult& failure : result.failures()) {
        const bool readOnly = failure.status == IniWriteResult::ReadOnly;
        // The order matters: toldBefore() also records the path, so it must run for read-only
        // files alone.
        if (readOnly && toldBefore(failure.path))
            continue;
        told.texts << failure.message();
        told.failed = told.failed || !readOnly;
    }
    return told;
}

}  // namespace

QString text(const IniWriteResult& result)
{
    return toldOf(result).texts.join(QStringLiteral("\n\n"));
}

void show(QWidget* parent, const QString& title, const IniWriteResult& result)
{
    const Told told = toldOf(result);
    if (told.texts.isEmpty())
        return;
    const QString text = told.texts.join(QStringLiteral("\n\n"));
    if (told.failed)
        Prompt::critical(parent, title, text);
    else
        Prompt::information(parent, title, text);
}

}  // namespace IniWriteNotice
