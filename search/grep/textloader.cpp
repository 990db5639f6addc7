#include "search/grep/textloader.h"

#include "search/grep/grepcache.h"
#include "search/grep/grepfilereader.h"
#include "search/grep/greppath.h"
#include "search/grep/threadpooltask.h"
#include "platform/debuglog.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

fs::path toFsPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

qint64 fileTimeNs(fs::file_time_type time)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

// The file clock's times as UTC, for the blob's time line.
QDateTime fileTimeUtc(qint64 ns)
{
    using namespace std::chrono;
    static const qint64 offsetNs =
        duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count()
        - duration_cast<nanoseconds>(fs::file_time_type::clock::now().time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch((ns + offsetNs) / 1000000, Qt::UTC);
}

bool isReadableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

}  // namespace

TextLoader::TextLoader(QObject* parent)
    : QObject(parent)
    , m_pool(new QThreadPool(this))
{
    qRegisterMetaType<GrepSettings>();
    qRegisterMetaType<GrepLoadSummary>();
    const int ideal = QThread::idealThreadCount();
    m_pool->setMaxThreadCount(ideal == 1 ? 4 : ideal + 1);
}

TextLoader::~TextLoader()
{
    // The pool's runs use the members below; they must end before those go.
    abort();
    m_pool->waitForDone();
}

int TextLoader::cachedFileCount() const
{
    return m_cache ? m_cache->count() : 0;
}

void TextLoader::abort()
{
    QMutexLocker lock(&m_lock);
    m_abort = true;
    m_pending -= m_folderQueue.size() + m_fileQueue.size();
    m_folderQueue.clear();
    m_fileQueue.clear();
    m_wake.wakeAll();
}

void TextLoader::abortBlocking()
{
    abort();
    m_pool->waitForDone();
    m_abort = false;
}

void TextLoader::scan(const QStringList& pathlist, const QString& mask, bool subdir,
                      const GrepSettings& settings)
{
    abortBlocking();
    {
        QMutexLocker lock(&m_lock);
        m_folderQueue.clear();
        m_fileQueue.clear();
        m_visited.clear();
        m_pending = 0;
        m_activeRuns = 0;
        m_done = false;
        m_fileCount = 0;
        m_tooLargeCount = 0;
        m_totalChars = 0;
        m_totalCompressed = 0;
    }
    m_pathlist = pathlist;
    m_mask.setMask(mask);
    m_subdir = subdir;
    m_settings = settings;
    // The backup folder of the file commands is never walked.
    m_excludedDirs = settings.excusiondir;
    m_excludedDirs.append(settings.backuppath);

    auto* walk = new ThreadPoolTask(m_pool, false);
    connect(walk, &ThreadPoolTask::start, this, &TextLoader::doWalkDirs, Qt::DirectConnection);
    m_pool->start(walk);
}

// The supervisor: queues the listed folders, starts the workers and waits
// until every queued folder and file has been dealt with.
void TextLoader::doWalkDirs()
{
    QStringList roots;
    for (const QString& entry : qAsConst(m_pathlist)) {
        if (entry.isEmpty())
            continue;
        const QString folder = grepFolder(entry);
        // A folder that is missing or cannot be read is reported; the others
        // are still loaded.
        if (!isReadableFolder(folder)) {
            emit WarningMsg(QStringLiteral("Warning cannot read folder:") + folder);
            continue;
        }
        roots.append(folder);
    }
    enqueue(roots, QStringList());

    auto* workers = new ThreadPoolTask(m_pool, true);
    connect(workers, &ThreadPoolTask::start, this, &TextLoader::doWork, Qt::DirectConnection);
    m_pool->start(workers);

    QMutexLocker lock(&m_lock);
    while (m_pending > 0 && !m_abort)
        m_wake.wait(&m_lock);
    m_done = true;
    m_wake.wakeAll();
    while (m_activeRuns > 0)
        m_wake.wait(&m_lock);
    GrepLoadSummary summary;
    summary.aborted = m_abort;
    summary.fileCount = m_fileCount;
    summary.totalChars = m_totalChars;
    summary.totalCompressedChars = m_totalCompressed;
    summary.tooLargeCount = m_tooLargeCount;
    summary.sizeLimitMb = m_settings.bigsize;
    lock.unlock();
    emit loadFinished(summary);
}

// One run of the replicating worker: lists queued folders first, then loads
// queued files, until the load is done or aborted.
void TextLoader::doWork()
{
    const FileNameCheck mask = m_mask;    // QRegExp is not shared between threads
    QMutexLocker lock(&m_lock);
    ++m_activeRuns;
    while (!m_abort && !m_done) {
        if (!m_folderQueue.isEmpty()) {
            const QString folder = m_folderQueue.takeFirst();
            lock.unlock();
            doWalkSubDirs(folder, mask);
            lock.relock();
            finishItem();
        } else if (!m_fileQueue.isEmpty()) {
            const QString path = m_fileQueue.takeFirst();
            ++m_fileCount;
            lock.unlock();
            const Loaded loaded = doLoadFile(path);
            lock.relock();
            if (!loaded.read)
                --m_fileCount;
            if (loaded.tooLarge)
                ++m_tooLargeCount;
            m_totalChars += loaded.chars;
            m_totalCompressed += loaded.compressed;
            finishItem();
        } else if (m_pending == 0) {
            break;
        } else {
            // Another worker is still listing a folder.
            m_wake.wait(&m_lock);
        }
    }
    --m_activeRuns;
    m_wake.wakeAll();
}

void TextLoader::finishItem()
{
    if (--m_pending <= 0)
        m_wake.wakeAll();
}

void TextLoader::enqueue(const QStringList& folders, const QStringList& files)
{
    // Canonical paths keep a folder named twice (directly and inside another
    // listed folder, or through a linked folder) from being walked twice.
    QStringList canonical;
    for (const QString& folder : folders)
        canonical.append(QFileInfo(folder).canonicalFilePath());

    QMutexLocker lock(&m_lock);
    if (m_abort)
        return;
    int added = 0;
    for (int i = 0; i < folders.size(); ++i) {
        const QString& key = canonical.at(i).isEmpty() ? folders.at(i) : canonical.at(i);
        if (m_visited.contains(key))
            continue;
        m_visited.insert(key);
        m_folderQueue.append(folders.at(i));
        ++added;
    }
    m_fileQueue.append(files);
    added += files.size();
    if (added > 0) {
        m_pending += added;
        m_wake.wakeAll();
    }
}

void TextLoader::doWalkSubDirs(const QString& folder, const FileNameCheck& mask)
{
    emit progressFileReport(folder);
    std::error_code error;
    fs::directory_iterator it(toFsPath(folder), error);
    if (error) {
        emit WarningMsg(QStringLiteral("Warning cannot read folder:") + folder);
        return;
    }
    QStringList folders;
    QStringList files;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            emit WarningMsg(QStringLiteral("Warning cannot read folder:") + folder);
            break;
        }
        if (m_abort)
            return;
        // The entry's type comes with the listing; only links cost a stat.
        const fs::directory_entry& entry = *it;
        std::error_code typeError;
        const QString name = QFile::decodeName(entry.path().filename().c_str());
        if (entry.is_directory(typeError)) {
            // A linked folder may lead back up the tree or out to the whole
            // disk; only the folders the user named are followed.
            if (!m_subdir || entry.is_symlink(typeError))
                continue;
            if (m_excludedDirs.contains(name))
                emit WarningMsg(QStringLiteral("Warning exclution folder:") + folder + name + '/');
            else
                folders.append(folder + name + '/');
        } else if (entry.is_regular_file(typeError)) {
            if (m_settings.isExcludedFile(name))
                emit WarningMsg(QStringLiteral("Warning exclution file:") + name);
            else if (mask.match(name))
                files.append(folder + name);
        }
    }
    enqueue(folders, files);
    QThread::yieldCurrentThread();
}

// A file that went away after the listing, or cannot be opened: it is no
// loaded file, and the user hears of it as of any other file left out.
void TextLoader::reportUnreadable(const QString& path, Loaded* loaded)
{
    loaded->read = false;
    emit ErrorMsg(QStringLiteral("Error ファイルを読み込めません:") + path);
}

TextLoader::Loaded TextLoader::doLoadFile(const QString& path)
{
    Loaded loaded;
    if (!m_cache)
        return loaded;
    std::error_code error;
    const qint64 modified = fileTimeNs(fs::last_write_time(toFsPath(path), error));
    if (error) {
        reportUnreadable(path, &loaded);
        return loaded;
    }
    GrepCacheEntry entry;
    if (m_cache->lookup(path, &entry) && entry.lastModified >= modified) {
        loaded.chars = qulonglong(entry.size);
        loaded.compressed = qulonglong(entry.blob.size());
        return loaded;
    }

    const GrepFileText file = readGrepFile(path, m_settings);
    switch (file.status) {
    case GrepFileText::ReadTooBig:
        loaded.tooLarge = true;
        emit ErrorMsg(QStringLiteral("Error File size over %1 MByte:").arg(m_settings.bigsize) + path);
        return loaded;
    case GrepFileText::ReadNotRegular:
        emit ErrorMsg(QStringLiteral("Error 通常のファイルではありません:") + path);
        return loaded;
    case GrepFileText::ReadBinary:
        emit ErrorMsg(QStringLiteral("Error GetFileCode:") + path);
        return loaded;
    case GrepFileText::ReadIOError:
        reportUnreadable(path, &loaded);
        return loaded;
    case GrepFileText::ReadSuccess:
        break;
    }
    qint64 raw = 0;
    entry.size = file.size;
    entry.lastModified = modified;
    entry.blob = GrepBlob::make(path, entry.size, fileTimeUtc(modified), file.utf8,
                                m_settings.compression, &raw);
    m_cache->store(path, entry);
    loaded.chars = qulonglong(raw);
    loaded.compressed = qulonglong(entry.blob.size());
    return loaded;
}
