#pragma once

// The built tavrin-bench, run as a process by a test: its program folder
// and home are folders of the test, so that it reads and writes nothing of
// the user's.

#include <QProcess>
#include <QString>
#include <QStringList>

const char* const Bench = TAVRIN_BIN_DIR "/tavrin-bench";
const int BenchTimeoutMs = 60000;

// Starts the bench in root, whose folders "appdir" and "home" the test has
// made, with no display and UTF-8 text.
inline void startBench(QProcess* bench, const QString& root, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAVRIN_APPDIR", root + "/appdir");
    env.insert("HOME", root + "/home");
    env.insert("XDG_CONFIG_HOME", root + "/home/.config");
    env.insert("XDG_DATA_HOME", root + "/home/.local/share");
    env.insert("XDG_CACHE_HOME", root + "/home/.cache");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LC_ALL", "C.UTF-8");
    bench->setProcessEnvironment(env);
    bench->setWorkingDirectory(root);
    bench->start(QString::fromUtf8(Bench), arguments);
}
