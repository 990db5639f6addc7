#include "platform/broadcast.h"

#include "platform/runtimefolder.h"
#include "platform/debuglog.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <csignal>

namespace Platform {
namespace {

const quint32 Magic = 0x54564243;  // "TVBC"
// A peer that connects and says nothing is dropped after this long.
const int ReceiveTimeoutMs = 2000;
// Local connections are immediate; a peer that does not take 16 bytes at
// once is hanging, and the sender must not hang with it.
const int SendTimeoutMs = 200;

QString defaultFolder()
{
    const QString base = runtimeFolder();
    return base.isEmpty() ? QString() : privateSubFolder(base, "broadcast");
}

// True when no process with this id exists any more.
bool processGone(qint64 id)
{
    if (id <= 0 || id > 0x7fffffff)
        return true;
    return ::kill(pid_t(id), 0) != 0 && errno == ESRCH;
}

// Removes the socket at path of a process that has ended: its process is
// gone and nothing listens there. A socket whose id a running process has
// (by now another program) stays.
void removeIfEnded(const QString& path, qint64 id)
{
    if (!processGone(id))
        return;
    QLocalSocket socket;
    socket.connectToServer(path, QIODevice::WriteOnly);
    if (!socket.waitForConnected(SendTimeoutMs) && socket.error() == QLocalSocket::ConnectionRefusedError)
        QFile::remove(path);
}

// The ids of the other processes' sockets in folder, by name.
QList<QPair<QString, qint64>> otherSockets(const QString& folder, qint64 selfId)
{
    QList<QPair<QString, qint64>> sockets;
    const QStringList names = QDir(folder).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool numeric = false;
        const qint64 id = name.toLongLong(&numeric);
        if (numeric && id != selfId)
            sockets.append({name, id});
    }
    return sockets;
}

}  // namespace

BroadcastChannel::BroadcastChannel(QObject* parent)
    : BroadcastChannel(defaultFolder(), QCoreApplication::applicationPid(), parent)
{
}

BroadcastChannel::BroadcastChannel(const QString& folder, qint64 selfId, QObject* parent)
    : QObject(parent), m_folder(folder), m_selfId(selfId)
{
}

BroadcastChannel::~BroadcastChannel()
{
    if (m_server)
        m_server->close();  // removes the socket file
}

bool BroadcastChannel::listen()
{
    if (m_server)
        return true;
    if (m_folder.isEmpty())
        return false;
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = m_folder + QString::number(m_selfId);
    // A socket under our own id can only be a leftover of a process that
    // had this id before.
    QLocalServer::removeServer(name);
    if (!server->listen(name)) {
        qCDebug(tavrinLog) << "broadcast listen error" << server->errorString();
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &BroadcastChannel::acceptConnections);
    m_server = server;
    // Killed processes leave their sockets; no send may come to clear them.
    for (const auto& socket : otherSockets(m_folder, m_selfId))
        removeIfEnded(m_folder + socket.first, socket.second);
    return true;
}

bool BroadcastChannel::isListening() const
{
    return m_server != nullptr;
}

QByteArray BroadcastChannel::encode(qint64 senderId, quint32 command)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << Magic << senderId << command;
    return bytes;
}

bool BroadcastChannel::decode(const QByteArray& bytes, qint64* senderId, quint32* command)
{
    if (bytes.size() != NoticeSize)
        return false;
    QDataStream in(bytes);
    quint32 magic = 0;
    in >> magic >> *senderId >> *command;
    return in.status() == QDataStream::Ok && magic == Magic;
}

int BroadcastChannel::send(quint32 command)
{
    if (m_folder.isEmpty())
        return 0;
    const QByteArray notice = encode(m_selfId, command);
    int delivered = 0;
    for (const auto& other : otherSockets(m_folder, m_selfId)) {
        const QString path = m_folder + other.first;
        QLocalSocket socket;
        socket.connectToServer(path, QIODevice::WriteOnly);
        if (!socket.waitForConnected(SendTimeoutMs)) {
            if (socket.error() == QLocalSocket::ConnectionRefusedError)
                removeIfEnded(path, other.second);
            continue;
        }
        if (socket.write(notice) == notice.size() && socket.waitForBytesWritten(SendTimeoutMs))
            ++delivered;
        socket.disconnectFromServer();
    }
    return delivered;
}

void BroadcastChannel::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readNotice(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(ReceiveTimeoutMs, socket, [socket] { socket->abort(); });
        readNotice(socket);
    }
}

void BroadcastChannel::readNotice(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < NoticeSize)
        return;
    const QByteArray bytes = socket->read(NoticeSize);
    socket->disconnectFromServer();
    qint64 sender = 0;
    quint32 command = 0;
    if (!decode(bytes, &sender, &command) || sender == m_selfId)
        return;
    emit received(sender, command);
}

}  // namespace Platform
