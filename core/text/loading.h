#pragma once

// Reads and decodes one file on a thread of its own and hands the text to
// the GUI thread through completed(). One object per load: connect
// completed() (queued into the receiver's thread), connect finished() to
// deleteLater(), start() it, and never wait() for it on the GUI thread (a
// detection failure box is shown there while this thread waits).

#include <QString>
#include <QThread>

class Loading : public QThread
{
    Q_OBJECT

public:
    // What became of the load. Only LoadSuccess carries the file's text; the
    // others come with an empty text that must not stand for the file.
    enum LoadResult {
        LoadSuccess,
        LoadMissing,    // no file at the path
        LoadTooLarge,   // above the settings' maxFileSize megabytes
        LoadOpenError,  // exists but cannot be opened (a folder, no permission)
        LoadReadError,  // opened, but reading failed
        LoadNotRegular, // a FIFO, device or socket: never read
    };
    Q_ENUM(LoadResult)

    // codset: codeset index 0..13 to decode with, -1 to detect code and line
    // break. lb: line-break index, replaced when detecting. reload, lineNum,
    // posInLine and editlock only travel through to completed().
    Loading(const QString& fname, int codset, int lb, int reload, int lineNum, int posInLine, bool editlock);

    // The whole load without the thread: checks the file, detects when codset
    // is -1 (updating codset and lb) and decodes. text is set only on success;
    // undecoded, when given, receives how many bytes stand as U+FFFD in it.
    static LoadResult ReadFile(const QString& fname, int& codset, int& lb, QString& text,
        qint64* undecoded = nullptr);

    // The size limit in bytes: maxFileSize megabytes, and never more than a
    // text that Qt's strings can hold.
    static qint64 SizeLimit();

signals:
    // Emitted once per load. For LoadMissing: empty text, lineNum and
    // posInLine 0, codset 5, lb 1. For LoadTooLarge: empty text, reload -1,
    // positions 0, editlock false, codset 4, lb 1. Otherwise the caller's
    // values with the codeset and line break used. undecoded: the bytes of
    // the file that did not decode and stand as U+FFFD in the text.
    void completed(QString text = QString(), QString fname = QString(), int reload = -1, int lineNum = 0,
        int posInLine = 0, bool editlock = false, int codset = 0, int lb = 0,
        Loading::LoadResult result = Loading::LoadSuccess, qint64 undecoded = 0);

protected:
    void run() override;

private:
    const QString fname;
    int codset;
    int lb;
    const int reload;
    const int lineNum;
    const int posInLine;
    const bool editlock;
};
