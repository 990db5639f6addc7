/*
 * Builds the text of a launcher entry and hands it as UTF-8 bytes to a save function that does the
 * writing. The command line passes through two layers: each argument is quoted on its own, then
 * the joined line is escaped once more as an entry value, as the name and the work folder are. The
 * outcome comes back as a result that carries the path even on failure.
 */
#include "app/launcherfile.h"


#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

// A value of a desktop entry: backslashes and control characters escaped.
QString escapeValue(const QString& value)
{
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

namespace LauncherFile {

QString quoteExecArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

QString entryText(const QString& name, const QString& program, const QStringList& arguments,
    const QString& workFolder)
{
    QStringList exec{quoteExecArgument(program)};
    for (const QString& a : arguments)
        exec.append(quoteExecArgument(a));
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + escapeValue(name) + QLatin1Char('\n');
    // Quoting comes first and value escaping second, since a reader of the entry undoes them in
    // reverse: a\b is quoted to "a\\b" and stands in the file as "a\\\\b".
    text += QStringLiteral("Exec=") + escapeValue(exec.join(QLatin1Char(' '))) + QLatin1Char('\n');
    if (!workFolder.isEmpty())
        text += QStringLiteral("Path=") + escapeValue(workFolder) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    return text;
}

Result write(const QString& folder, const QString& name, const QString& program, const QStringList& arguments,
    const QString& workFolder, const DocumentWriter::FileSave& save)
{
    Result result;
    result.path = QDir(folder).filePath(name + QStringLiteral(".desktop"));
    if (!QFileInfo(folder).isDir()) {
        result.message = QStringLiteral("フォルダ %1 がありません。").arg(QDir::toNativeSeparators(folder));
        return result;
    }
    auto fail = [&result](const QString& reason) {
        // Both places are filled by one arg() call, so a "%2" within the path is not taken for the
        // place of the reason.
        result.message =
            QStringLiteral("ショートカット %1 を書けませんでした。\n%2").arg(QDir::toNativeSeparators(result.path), reason);
        return result;
    };
    SaveRequest request;
    request.path = result.path;
    request.bytes = entryText(name, program, arguments, workFolder).toUtf8();
    request.newFileBits = S_IXUSR;
    request.askBeforeReplacing = true;
    const SaveResult written = save(request);
    if (!written.saved()) {
        // Set before fail runs, because fail returns a copy of the result as it stands then.
        result.declined = written.asksToSaveAnyway();
        return fail(written.reason());
    }
    result.ok = true;
    return result;
}

}  // namespace LauncherFile
