#pragma once

#include <QStringList>

#include <functional>

// One subcommand of tavrin-bench. The function gets the arguments after the
// subcommand's name and returns the process exit code. Results go to
// standard output, timings ("ms: N") to standard error.
struct BenchCommand {
    using Run = std::function<int(const QStringList& args)>;
    // Engines that need fonts or text documents ask for a GUI application;
    // the others start with a plain core application, which is quicker.
    enum Application { Core, Gui };
    BenchCommand(const char* name, const char* usage, Run run, Application application = Core);
};

// Registers a subcommand from its own source file:
//   static BenchCommand detect("detect", "FILE...", runDetect);
