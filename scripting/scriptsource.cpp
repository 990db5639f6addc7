/*
 * Turns a script name into a file, and that file into one text with its include statements
 * replaced. expand() starts the recursive expandFile(), which reads a file with readScriptFile(),
 * walks its lines and has resolveInclude() find each included file before descending into it. One
 * Expansion record travels through the recursion, so nested files add to the same output and share
 * one chain of open files. The text and its list of origins grow together, which lets a line of
 * the joined text be traced back to its file.
 */
#include "scripting/scriptsource.h"

#include "core/text/regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>

namespace ScriptSource {

namespace {

// Deeper than any sensible library tree; a guard besides the cycle check.
const int MaxIncludeDepth = 32;

// canonicalFilePath() is empty for a path that does not exist; the cleaned absolute path then
// stands in, so callers still have something to compare.
QString canonicalPath(const QString& dir)
{
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(dir).absoluteFilePath()) : canonical;
}

// Scans one line for the comment and string state that the next line starts
// in. Regular-expression literals are not told apart from division; a quote
// inside one may hide an include statement on a later line, never make one.
void scanLine(const QString& line, bool& inBlockComment, QChar& quote)
{
    const int n = line.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = line.at(i);
        const QChar next = i + 1 < n ? line.at(i + 1) : QChar();
        if (inBlockComment) {
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                inBlockComment = false;
                ++i;
            }
            continue;
        }
        if (!quote.isNull()) {
            // The character behind a backslash is skipped, so an escaped quote does not end the
            // string. A backslash at the end of the line leaves quote set for the check below the
            // loop.
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('/'))
            return;
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            inBlockComment = true;
            ++i;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
    }
    // A string goes on to the next line only behind a backslash.
    if (!quote.isNull() && !line.endsWith(QLatin1Char('\\')))
        quote = QChar();
}

// scriptDir stays the same at every depth: an include in a nested file is also looked up from the
// script folder, not from that file's own folder. out is borrowed from expand().
struct Expansion {
    QString scriptDir;
    QStringList chain;  // canonical paths of the files being expanded
    Expanded* out;
};

void appendLine(Expanded* out, const QString& text, const QString& file, int line)
{
    // Tests the list, not the text: after an empty first line the text is still empty, yet a
    // newline is due. Thus n origins always go with n - 1 newlines.
    if (!out->lines.isEmpty())
        out->text += QLatin1Char('\n');
    out->text += text;
    out->lines.append(Origin{file, line});
}

// A false result leaves the chain and the output half done, which is harmless only because each
// caller stops too and expand() clears the text.
bool expandFile(Expansion& x, const QString& path)
{
    QString text;
    QString message;
    if (!readScriptFile(path, &text, &message)) {
        x.out->errors << message;
        return false;
    }
    x.chain << canonicalPath(path);

    static const QRegularExpression includeStatement(
        QStringLiteral("^\\s*include\\s*\\(\\s*([\"'])([^\"'\\r\\n]*)\\1\\s*\\)\\s*;?"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Each file starts with a fresh state, so a comment left open in an included file does not
    // swallow lines of the including one.
    bool inBlockComment = false;
    QChar quote;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int lineNo = i + 1;
        // A line that begins inside a comment or string gets an empty match and is copied as text.
        const QRegularExpressionMatch m =
            inBlockComment || !quote.isNull() ? QRegularExpressionMatch() : includeStatement.match(line);
        if (!m.hasMatch()) {
            appendLine(x.out, line, path, lineNo);
            scanLine(line, inBlockComment, quote);
            continue;
        }
        const QString name = m.captured(2);
        const QString where = QStringLiteral("%1 %2行目").arg(path).arg(lineNo);
        QString error;
        const QString file = resolveInclude(name, x.scriptDir, &error);
        if (file.isEmpty()) {
            x.out->errors << QStringLiteral("%1: %2").arg(where, error);
            return false;
        }
        const QString canonical = canonicalPath(file);
        // The chain holds only the files open now, so including one file twice in a row is
        // allowed. If a.js includes b.js and b.js includes a.js, the message shows a.js → b.js →
        // a.js.
        if (x.chain.contains(canonical)) {
            QStringList names;
            for (const QString& p : x.chain)
                names << QFileInfo(p).fileName();
            names << QFileInfo(canonical).fileName();
            x.out->errors << QStringLiteral("%1: インクルードが循環しています (%2)").arg(where, names.join(QStringLiteral(" → ")));
            return false;
        }
        // The main file counts too: with 32 files open the next include is refused, which leaves
        // room for 31 nested ones.
        if (x.chain.size() >= MaxIncludeDepth) {
            x.out->errors << QStringLiteral("%1: インクルードが深すぎます").arg(where);
            return false;
        }
        if (!expandFile(x, file))
            return false;
        // What follows the statement on its line stays, on a line of its own.
        const QString rest = line.mid(m.capturedEnd());
        // The rest is not searched for another include. It keeps the statement's line number and
        // goes through scanLine(), since it may open a comment.
        if (!rest.trimmed().isEmpty()) {
            appendLine(x.out, rest, path, lineNo);
            scanLine(rest, inBlockComment, quote);
        }
    }
    x.chain.removeLast();
    return true;
}

}  // namespace

QString resolveScript(const QString& name, const QString& scriptDir)
{
    if (name.isEmpty())
        return QString();
    // Whatever stands under the name is taken: the reader refuses what is no
    // regular file with a message of its own.
    if (QFileInfo(name).isAbsolute())
        return QFileInfo::exists(name) ? QDir::cleanPath(name) : QString();
    const QString path = QDir::cleanPath(scriptDir + QLatin1Char('/') + name);
    return QFileInfo::exists(path) ? path : QString();
}

QString programFolderPath(const QString& name, const QString& scriptDir)
{
    const QFileInfo info(name);
    if (info.isAbsolute())
        return name;
    // With scriptDir "/p/script", "a.js" gives "/p/script/a.js" and "sub/a.js" gives
    // "/p/sub/a.js". Whether the file exists is not checked.
    if (info.path() == QLatin1String("."))
        return scriptDir + QLatin1Char('/') + name;
    return QDir::cleanPath(scriptDir + QStringLiteral("/../") + name);
}

QString resolveInclude(const QString& name, const QString& scriptDir, QString* error)
{
    QString relative = name;
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    const QString base = canonicalPath(scriptDir);
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + relative);
    const QFileInfo info(path);
    // An empty name needs its own test: the path is then the script folder itself, which exists.
    if (relative.isEmpty() || !info.exists()) {
        // The message of a missing script, with the place it was looked for.
        if (error)
            *error = QStringLiteral("スクリプトファイルが見つかりません:%1").arg(path);
        return QString();
    }
    const QString canonical = info.canonicalFilePath();
    // Compared after links and ".." are resolved. The added slash keeps a sibling such as
    // "/p/script2/a.js" from matching the base "/p/script".
    if (!canonical.startsWith(base + QLatin1Char('/'))) {
        if (error)
            *error = QStringLiteral("scriptフォルダの外のファイルはインクルードできません: %1").arg(name);
        return QString();
    }
    return canonical;
}

bool readScriptFile(const QString& path, QString* text, QString* message)
{
    const RegularFile::ReadResult read = RegularFile::read(path);
    if (!read.ok()) {
        if (message)
            *message = read.message();
        return false;
    }
    const QByteArray& bytes = read.bytes;
    // With nullptr as the default codec, null here means that no byte-order mark was found.
    QTextCodec* codec = QTextCodec::codecForUtfText(bytes, nullptr);
    if (!codec) {
        QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
        QTextCodec::ConverterState state;
        const QString decoded = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
        if (state.invalidChars == 0) {
            *text = decoded;
            return true;
        }
        codec = QTextCodec::codecForName("Shift-JIS");
        if (!codec)
            codec = utf8;
    }
    *text = codec->toUnicode(bytes);
    // A mark left at the front would keep an include statement on the first line from matching.
    if (text->startsWith(QChar(0xFEFF)))
        text->remove(0, 1);
    return true;
}

Origin Expanded::origin(int line) const
{
    if (line >= 1 && line <= lines.size())
        return lines.at(line - 1);
    return Origin{lines.isEmpty() ? QString() : lines.first().file, line};
}

Expanded expand(const QString& path, const QString& scriptDir)
{
    Expanded out;
    Expansion x{scriptDir, {}, &out};
    out.ok = expandFile(x, path);
    // Only the errors outlive a failure, so origin() then returns an empty file name with the line
    // it was given.
    if (!out.ok) {
        out.text.clear();
        out.lines.clear();
    }
    return out;
}

}  // namespace ScriptSource
