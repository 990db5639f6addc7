// tavrin-bench detect FILE...: the code and line break the editor would
// detect for each file. A file that cannot be read is named on standard
// error with the editor's message, the others are still detected, and the
// command ends with 1.

#include "bench/benchcommand.h"
#include "core/text/codesetdetection.h"
#include "core/text/regularfile.h"
#include "core/text/textformat.h"
#include "core/settings/loadsettings.h"
#include "core/settings/settings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

namespace {

int runDetect(const QStringList& files)
{
    if (files.isEmpty()) {
        QTextStream(stderr) << "usage: tavrin-bench detect FILE...\n";
        return 2;
    }
    Settings::Instance()->Load();
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    QTextStream err(stderr);
    err.setCodec("UTF-8");
    const DetectionSettings detection = LoadSettings::detection(*Settings::Instance());
    // Detection takes a file it cannot read for a new one; opening it is
    // what tells, as it does when the editor opens it. The files are
    // checked before the timing, which is of detection alone.
    int status = 0;
    QStringList readable;
    for (const QString& file : files) {
        QFile handle;
        const RegularFile::OpenResult opened = RegularFile::open(handle, file);
        if (opened == RegularFile::OpenResult::Opened) {
            readable << file;
        } else {
            RegularFile::ReadResult failure;
            failure.path = file;
            failure.status = RegularFile::statusOf(opened);
            err << failure.message() << '\n';
            status = 1;
        }
    }
    QElapsedTimer timer;
    timer.start();
    for (const QString& file : readable) {
        const DetectionResult detected = CodesetDetection::DetectFile(file, detection);
        TextFormat format = detected.format;
        // As on loading: a binary-looking file gets the new-file code and CRLF.
        if (detected.status == DetectionResult::Binary)
            format.lineBreak = LineBreak::CRLF;
        out << Codesets::name(format.codeset) << '\t' << LineBreaks::name(format.lineBreak) << '\t' << file << '\n';
    }
    out.flush();
    err << "ms: " << timer.elapsed() << '\n';
    return status;
}

const BenchCommand cmd("detect", "FILE...", runDetect);

}  // namespace
