// tavrin-bench open FILE [--keys N]
//
// Opens FILE in a main window as the open command does and, for comparison,
// reads it as the editor does into a plain QPlainTextEdit, each in a process
// of its own so that the peak memory figures are its own. Prints
//   first_paint_ms tavrin=N bare=N
//   key_ms tavrin=N bare=N
//   delete_key_ms tavrin=N bare=N
//   peak_rss_kb tavrin=N bare=N
// where first_paint_ms runs from the request until the text has been
// painted, reading included, key_ms is the mean time of one key (typing
// a character or moving the cursor) in the middle of the document, and
// delete_key_ms that of a Delete or a Backspace in the middle of the middle
// line, painting included.

#include "bench/benchcommand.h"
#include "bench/openinwindow.h"
#include "bench/paintwatch.h"

#include "core/text/loading.h"
#include "core/settings/loadsettings.h"
#include "core/settings/settings.h"
#include "core/editor/textedit.h"
#include "core/widgets/tabpage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextStream>

namespace {

const char* const kVariantOption = "--variant";

long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression hwm(QStringLiteral("^VmHWM:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = hwm.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLong() : -1;
}

void sendKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

// Opens path in window's new tab as the open command does; the tab's
// editor, or nothing.
QPlainTextEdit* openInMainWindow(MainWin* window, const QString& path)
{
    if (!OpenInWindow(window, path))
        return nullptr;
    return window->GetCurrentTabPage()->MainEditor();
}

// Reads path as the editor does and gives the text to a bare widget.
QPlainTextEdit* openInBareWidget(QPlainTextEdit* widget, const QString& path)
{
    const FileLoadResult loaded = Loading::ReadFile(LoadSettings::request(*Settings::Instance(), path));
    if (!loaded.ok())
        return nullptr;
    widget->setPlainText(loaded.text);
    return widget;
}

// One variant in this process: prints
// "first_paint_ms key_ms delete_key_ms peak_rss_kb".
int runVariant(const QString& path, bool tavrin, int keys)
{
    Settings::Instance()->Load();
    // The window is up before the clock starts: the figure is the open,
    // from the request until the text has been painted.
    MainWin* window = tavrin ? new MainWin : nullptr;
    QWidget* shown = window ? static_cast<QWidget*>(window) : new QPlainTextEdit;
    shown->resize(1000, 700);
    shown->show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    QPlainTextEdit* widget = window ? openInMainWindow(window, path)
                                    : openInBareWidget(static_cast<QPlainTextEdit*>(shown), path);
    if (!widget) {
        QTextStream(stderr) << "cannot open " << path << '\n';
        delete shown;
        return 1;
    }
    PaintWatch watch(widget->viewport());
    widget->viewport()->update();
    watch.Wait();
    const qint64 firstPaint = timer.elapsed();

    double keyMs = 0;
    double deleteKeyMs = 0;
    if (keys > 0) {
        const QTextBlock middle = widget->document()->findBlockByNumber(widget->document()->blockCount() / 2);
        QTextCursor cursor(middle);
        widget->setTextCursor(cursor);
        widget->centerCursor();
        QApplication::processEvents();
        QElapsedTimer keyTimer;
        keyTimer.start();
        for (int i = 0; i < keys; ++i)
            sendKey(widget, Qt::Key_A, QStringLiteral("a"));
        for (int i = 0; i < keys; ++i)
            sendKey(widget, i % 2 ? Qt::Key_Right : Qt::Key_Down, QString());
        keyMs = double(keyTimer.nsecsElapsed()) / 1e6 / (2.0 * keys);

        cursor.setPosition(middle.position() + middle.length() / 2);
        widget->setTextCursor(cursor);
        widget->centerCursor();
        QApplication::processEvents();
        keyTimer.restart();
        for (int i = 0; i < keys; ++i)
            sendKey(widget, i % 2 ? Qt::Key_Backspace : Qt::Key_Delete, QString());
        deleteKeyMs = double(keyTimer.nsecsElapsed()) / 1e6 / keys;
    }
    QTextStream(stdout) << firstPaint << ' ' << QString::number(keyMs, 'f', 3) << ' '
                        << QString::number(deleteKeyMs, 'f', 3) << ' ' << peakRssKb() << '\n';
    // Typed into, but left without the save question.
    widget->document()->setModified(false);
    delete shown;
    return 0;
}

QStringList runChild(const QStringList& args, const QString& variant)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
        QStringList{QStringLiteral("open")} + args + QStringList{QString::fromLatin1(kVariantOption), variant});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return QStringList();
    return QString::fromLatin1(child.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
}

int runOpen(const QStringList& args)
{
    QString path;
    QString variant;
    int keys = 0;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--keys") && i + 1 < args.size())
            keys = args.at(++i).toInt();
        else if (args.at(i) == QLatin1String(kVariantOption) && i + 1 < args.size())
            variant = args.at(++i);
        else
            path = args.at(i);
    }
    if (path.isEmpty()) {
        QTextStream(stderr) << "usage: tavrin-bench open FILE [--keys N]\n";
        return 2;
    }
    if (!variant.isEmpty())
        return runVariant(path, variant == QLatin1String("tavrin"), keys);

    QElapsedTimer timer;
    timer.start();
    QStringList forward{path};
    if (keys > 0)
        forward << QStringLiteral("--keys") << QString::number(keys);
    const QStringList tavrin = runChild(forward, QStringLiteral("tavrin"));
    const QStringList bare = runChild(forward, QStringLiteral("bare"));
    if (tavrin.size() != 4 || bare.size() != 4) {
        QTextStream(stderr) << "a measuring process failed\n";
        return 1;
    }
    QTextStream out(stdout);
    out << "first_paint_ms tavrin=" << tavrin.at(0) << " bare=" << bare.at(0) << '\n';
    out << "key_ms tavrin=" << tavrin.at(1) << " bare=" << bare.at(1) << '\n';
    out << "delete_key_ms tavrin=" << tavrin.at(2) << " bare=" << bare.at(2) << '\n';
    out << "peak_rss_kb tavrin=" << tavrin.at(3) << " bare=" << bare.at(3) << '\n';
    QTextStream(stderr) << "ms: " << timer.elapsed() << '\n';
    return 0;
}

const BenchCommand cmd("open", "FILE [--keys N]", runOpen, BenchCommand::Gui);

}  // namespace
