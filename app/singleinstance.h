#pragma once

// One editor process normally serves all of a user's files. The first
// process takes a per-user lock file and listens on a local socket beside
// it; a later start hands its argument list over that socket and ends once
// the running process has confirmed it. Both live in the user's private
// runtime folder, and the socket admits only the user, so no other user
// can feed files to the editor or take its place.
//
// The argument list travels as a framed message: a 32-bit length, then a
// QDataStream of the QStringList. Names keep every character, ";;" and
// line breaks included; the receiver reads until the frame is complete and
// answers with one acknowledgement byte.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The largest message body accepted; far above any command line.
    static constexpr int MaxMessageBytes = 16 * 1024 * 1024;
    static constexpr char Acknowledgement = 0x06;
    // Waits of a sender: for the connection, and for the running process
    // to take the list (it may be busy with a large file for a while).
    static constexpr int ConnectTimeoutMs = 1000;
    static constexpr int AcknowledgeTimeoutMs = 5000;

    // ---- Key ----

    // Who the user is for the key: "USERNAME", else "USER", else the
    // numeric user id.
    static QByteArray userIdentity();
    static QByteArray identityFrom(const QByteArray& username, const QByteArray& user, uint uid);
    // Lower-case hexadecimal SHA-1 of the identity, with "_other" appended
    // before hashing for a process started on its own ("-p").
    static QString serverKey(const QByteArray& identity, bool otherProcess);

    // ---- Message frame ----

    static QByteArray encodeMessage(const QStringList& arguments);
    // The size of the whole frame that begins buffer, known from its first
    // four bytes; -1 while fewer have arrived.
    static qint64 frameSize(const QByteArray& buffer);
    enum class Decode { Incomplete, Complete, TooLarge, Malformed };
    // Decodes the frame at the start of buffer into arguments.
    static Decode decodeMessage(const QByteArray& buffer, QStringList* arguments);

    // ---- Primary side ----

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock folder + key + ".lock" without waiting and, when it is
    // ours, listens on folder + key (a socket left by an ended process is
    // replaced). folder must be private to the user and end with "/".
    // Returns whether this process is now the one that receives.
    bool start(const QString& folder, const QString& key);
    bool holdsLock() const { return m_lock != nullptr; }
    bool isListening() const { return m_server != nullptr; }
    // The socket path of folder and key.
    static QString serverPath(const QString& folder, const QString& key) { return folder + key; }

    // ---- Sending side ----

    enum class SendResult {
        Delivered,     // the running process confirmed the list
        NoServer,      // nobody listens under the name
        Failed,        // connected, but the list was not confirmed
    };
    // Hands arguments to the process listening on serverPath and waits for
    // its acknowledgement. error receives a text for the debug output.
    static SendResult send(const QString& serverPath, const QStringList& arguments,
        int connectTimeoutMs = ConnectTimeoutMs, int acknowledgeTimeoutMs = AcknowledgeTimeoutMs,
        QString* error = nullptr);

signals:
    // A complete list from a later start, already acknowledged.
    void messageReceived(const QStringList& arguments);

private:
    void acceptConnections();
    void readMessage(QLocalSocket* socket);

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

// What a list of arguments asks the editor to open.
struct HandOverRequest {
    bool workgroup = false;   // the list begins with "-w"
    QString workgroupFile;    // the entry after "-w"
    QStringList files;        // file paths in order
    int line = 1;             // position of the first "-j" entry
    int column = 1;
};

// Where the options of a list of arguments end: the index of the first
// "--", after which every entry is a file name; the list's size without one.
int optionsEnd(const QStringList& arguments);

// The grammar of the argument list: "-w" as the first entry makes it a
// workgroup request for the next entry (the rest is ignored); otherwise the
// first entry "-j" followed by numbers gives "line,column" (digits only,
// either may be empty and reads as 0; without a comma the column stays 1),
// every other non-empty entry is a file path, a later "-j" entry and one
// whose value is no number included. A "--" ends the options: it opens
// nothing, and every entry after it is a file path.
HandOverRequest parseHandOver(const QStringList& arguments);

// The same list with every path (the files, the workgroup file unless it
// is one of the program folder's "wkgrp/") made absolute against
// workingFolder (Platform::absoluteName: ".." taken as the kernel takes it),
// so that it means the same files in a process started elsewhere.
QStringList absoluteHandOver(const QStringList& arguments, const QString& workingFolder);
