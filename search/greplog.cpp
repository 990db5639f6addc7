#include "search/greplog.h"

#include "core/settings/stagedfile.h"
#include "core/text/regularfile.h"
#include "search/grep/greppath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cerrno>

namespace GrepLog {

namespace {

const QString Separator = QStringLiteral("===");
const QString Dashes = QStringLiteral("-----------------------");

const QRegularExpression& logNamePattern()
{
    static const QRegularExpression re(QStringLiteral("^(\\d{8}-\\d{6})(?:-(\\d{1,6}))?\\.log$"));
    return re;
}

bool onlyEquals(const QStringRef& line)
{
    if (line.size() < 3)
        return false;
    for (const QChar c : line) {
        if (c != QLatin1Char('='))
            return false;
    }
    return true;
}

QString pathListValue(const QStringList& paths)
{
    QStringList parts;
    for (QString p : paths) {
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (p.isEmpty())
            continue;
        if (!p.endsWith(QLatin1Char('/')))
            p += QLatin1Char('/');
        parts.append(p);
    }
    return parts.join(QStringLiteral(", "));
}

// Line by line, so that a large result is never copied whole into the
// stream's buffer or into a list of its lines; a line made only of "=" gets
// one more, so that it cannot read as the separator.
void writeSection(QTextStream& out, const QString& text)
{
    for (int start = 0; !text.isEmpty() && start <= text.size();) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const QStringRef line = text.midRef(start, end - start);
        if (onlyEquals(line))
            out << '=';
        out << line << '\n';
        start = end + 1;
    }
    out << Separator << '\n';
}

// A stream's device that hands every block on to a staged file, so that a
// large log is written as it is formatted, never held whole.
class StagedDevice : public QIODevice
{
public:
    explicit StagedDevice(StagedFile& file)
        : m_file(file)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        return m_file.write(QByteArray::fromRawData(data, int(size))) ? size : -1;
    }

private:
    StagedFile& m_file;
};

bool writeTo(QIODevice& device, const GrepLogRecord& r)
{
    QTextStream out(&device);
    out.setCodec("UTF-8");
    out << "pathlist:" << pathListValue(r.paths) << '\n';
    out << "mask    :" << r.mask << '\n';
    out << "keyword1:" << r.keyword << '\n';
    out << "case    :" << (r.ignoreCase ? 1 : 0) << '\n';
    out << "word    :" << (r.word ? 1 : 0) << '\n';
    out << "regexp  :" << (r.regexp ? 1 : 0) << '\n';
    out << "subdir  :" << (r.subdir ? 1 : 0) << '\n';
    out << Dashes << '\n';
    writeSection(out, r.functionText);
    writeSection(out, r.headerText);
    writeSection(out, r.normalText);
    out.flush();
    return out.status() == QTextStream::Ok;
}

// Writes the log through a staged copy that takes the name only whole. With
// Existing::Keep a file already under the name stays, and the write fails
// with EEXIST. The system's error number, 0 when written.
int writeStaged(const QString& path, const GrepLogRecord& record, StagedFile::Existing existing)
{
    StagedFile file(path);
    StagedDevice device(file);
    if (!file.open() || !writeTo(device, record) || !file.finish() || !file.commit(existing))
        return file.error() ? file.error() : EIO;
    return 0;
}

QString value(const QString& line)
{
    return line.mid(9);
}

QString readLine(QTextStream& in)
{
    QString line = in.readLine();
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

}  // namespace

bool isLogName(const QString& name)
{
    return logNamePattern().match(name).hasMatch();
}

QString writeNew(const QString& folder, const QDateTime& time, const GrepLogRecord& record)
{
    const QString base = folder + QLatin1Char('/') + time.toString(QStringLiteral("yyyyMMdd-hhmmss"));
    for (int n = 1; n < 1000; ++n) {
        const QString path = n == 1 ? base + QStringLiteral(".log") : base + QStringLiteral("-%1.log").arg(n);
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
            continue;
        // The commit claims the name atomically, so no other search's log
        // is ever replaced.
        const int error = writeStaged(path, record, StagedFile::Existing::Keep);
        if (error == 0)
            return path;
        if (error != EEXIST)
            return QString();
    }
    return QString();
}

bool write(const QString& path, const GrepLogRecord& record)
{
    return !path.isEmpty() && writeStaged(path, record, StagedFile::Existing::Replace) == 0;
}

bool read(const QString& path, GrepLogRecord* record)
{
    if (path.isEmpty())
        return false;
    RegularFile::ReadResult file = RegularFile::read(path);
    if (!file.ok())
        return false;
    QTextStream in(&file.bytes, QIODevice::ReadOnly);
    in.setCodec("UTF-8");
    GrepLogRecord r;
    r.paths = folderList(value(readLine(in)).split(QStringLiteral(", ")));
    r.mask = value(readLine(in));
    r.keyword = value(readLine(in));
    const auto flag = [&in] { return readLine(in).mid(9, 1) == QLatin1String("1"); };
    r.ignoreCase = flag();
    r.word = flag();
    r.regexp = flag();
    r.subdir = flag();
    readLine(in);   // the dashes

    QString* sections[3] = {&r.functionText, &r.headerText, &r.normalText};
    int section = 0;
    QStringList lines;
    while (!in.atEnd() && section < 3) {
        QString line = readLine(in);
        if (line == Separator) {
            *sections[section++] = lines.join(QLatin1Char('\n'));
            lines.clear();
            continue;
        }
        if (onlyEquals(QStringRef(&line)))
            line.chop(1);
        lines.append(line);
    }
    if (section < 3 && !lines.isEmpty())
        *sections[section] = lines.join(QLatin1Char('\n'));
    *record = r;
    return true;
}

QString menuText(const QString& path)
{
    // Only the first lines are read.
    QFile file;
    if (RegularFile::open(file, path) != RegularFile::OpenResult::Opened)
        return QString();
    QTextStream in(&file);
    in.setCodec("UTF-8");
    const QString paths = value(readLine(in));
    const QString mask = value(readLine(in));
    const QString keyword = value(readLine(in));
    return keyword + QStringLiteral("　---　") + paths.left(80) + QStringLiteral("　") + mask;
}

QStringList listAndPrune(const QString& folder)
{
    QFileInfoList logs;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (isLogName(info.fileName()))
            logs.append(info);
    }
    // The name's time and number order logs of the same modification time.
    const auto key = [](const QFileInfo& info) {
        const QRegularExpressionMatch m = logNamePattern().match(info.fileName());
        return qMakePair(m.captured(1), m.captured(2).toInt());
    };
    std::sort(logs.begin(), logs.end(), [&key](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        if (ta != tb)
            return ta > tb;
        return key(a) > key(b);
    });
    QStringList names;
    for (int i = 0; i < logs.size(); ++i) {
        if (i < Kept)
            names.append(logs.at(i).fileName());
        else
            QFile::remove(logs.at(i).filePath());   // another window may have removed it already
    }
    return names;
}

}  // namespace GrepLog
