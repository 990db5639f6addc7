#include "app/singleinstance.h"

#include "platform/absolutename.h"
#include "platform/debuglog.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QtEndian>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QRegularExpression>
#include <QTimer>
#include <QVector>

#include <unistd.h>

namespace {

const QDataStream::Version StreamVersion = QDataStream::Qt_5_12;
const int LengthSize = 4;
// A peer that stops sending before its frame is complete is dropped.
const int ReceiveTimeoutMs = 10000;

}  // namespace

// ---- Key ----

QByteArray SingleInstance::identityFrom(const QByteArray& username, const QByteArray& user, uint uid)
{
    if (!username.isEmpty())
        return username;
    if (!user.isEmpty())
        return user;
    return QByteArray::number(uid);
}

QByteArray SingleInstance::userIdentity()
{
    return identityFrom(qgetenv("USERNAME"), qgetenv("USER"), ::getuid());
}

QString SingleInstance::serverKey(const QByteArray& identity, bool otherProcess)
{
    QByteArray bytes = identity;
    if (otherProcess)
        bytes += "_other";
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// ---- Message frame ----

QByteArray SingleInstance::encodeMessage(const QStringList& arguments)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(StreamVersion);
        out << arguments;
    }
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out << quint32(body.size());
    frame += body;
    return frame;
}

qint64 SingleInstance::frameSize(const QByteArray& buffer)
{
    if (buffer.size() < LengthSize)
        return -1;
    quint32 length = 0;
    QDataStream(buffer.left(LengthSize)) >> length;
    return LengthSize + qint64(length);
}

namespace {

// Reads the body that QDataStream writes for a QStringList: a 32-bit count,
// then per string a 32-bit byte length (all ones for a null string) and its
// UTF-16 units, big-endian. Every count and length is checked against the
// bytes that are there before anything is allocated for it: a message from
// the socket is untrusted, and QDataStream itself reserves what a count
// claims.
bool readStringList(const QByteArray& body, QStringList* list)
{
    const uchar* p = reinterpret_cast<const uchar*>(body.constData());
    qint64 left = body.size();
    auto take32 = [&p, &left](quint32* value) {
        if (left < 4)
            return false;
        *value = qFromBigEndian<quint32>(p);
        p += 4;
        left -= 4;
        return true;
    };
    quint32 count = 0;
    if (!take32(&count) || qint64(count) * 4 > left)
        return false;
    QStringList result;
    result.reserve(int(count));
    for (quint32 i = 0; i < count; ++i) {
        quint32 bytes = 0;
        if (!take32(&bytes))
            return false;
        if (bytes == 0xffffffffu) {
            result.append(QString());
            continue;
        }
        if (bytes % 2 != 0 || qint64(bytes) > left)
            return false;
        QString text(int(bytes / 2), Qt::Uninitialized);
        for (int k = 0; k < text.size(); ++k)
            text[k] = QChar(qFromBigEndian<quint16>(p + 2 * k));
        p += bytes;
        left -= bytes;
        result.append(text);
    }
    if (left != 0)
        return false;
    *list = result;
    return true;
}

}  // namespace

SingleInstance::Decode SingleInstance::decodeMessage(const QByteArray& buffer, QStringList* arguments)
{
    const qint64 size = frameSize(buffer);
    if (size > LengthSize + qint64(MaxMessageBytes))
        return Decode::TooLarge;
    if (size < 0 || buffer.size() < size)
        return Decode::Incomplete;

    QStringList list;
    if (!readStringList(buffer.mid(LengthSize, int(size - LengthSize)), &list))
        return Decode::Malformed;
    *arguments = list;
    return Decode::Complete;
}

// ---- Primary side ----

SingleInstance::SingleInstance(QObject* parent) : QObject(parent)
{
}

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock: whoever takes the lock next may
    // then replace a leftover socket safely.
    if (m_server)
        m_server->close();
    if (m_lock)
        m_lock->unlock();
}

bool SingleInstance::start(const QString& folder, const QString& key)
{
    if (folder.isEmpty() || key.isEmpty())
        return false;
    auto lock = std::make_unique<QLockFile>(folder + key + ".lock");
    // The lock is held for the whole run: it is stale only when its process
    // has ended, never because of its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);

    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = serverPath(folder, key);
    if (!server->listen(path)) {
        // We hold the lock, so a socket under the name is a leftover of a
        // process that ended without closing it.
        if (!QLocalServer::removeServer(path) || !server->listen(path)) {
            qCDebug(tavrinLog) << "localserver error" << server->errorString();
            delete server;
            return false;
        }
    }
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    m_server = server;
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(ReceiveTimeoutMs, socket, [socket] {
            qCDebug(tavrinLog) << "handover: incomplete message dropped";
            socket->abort();
            socket->deleteLater();
        });
        readMessage(socket);
    }
}

void SingleInstance::readMessage(QLocalSocket* socket)
{
    // The socket buffers what arrives; the frame is taken once it is whole.
    const qint64 size = frameSize(socket->peek(LengthSize));
    const bool tooLarge = size > LengthSize + qint64(MaxMessageBytes);
    if (!tooLarge && (size < 0 || socket->bytesAvailable() < size))
        return;
    QStringList arguments;
    if (tooLarge || decodeMessage(socket->read(size), &arguments) != Decode::Complete) {
        qCDebug(tavrinLog) << "handover: message refused";
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Confirm first: the sender ends as soon as it reads this byte. A sender
    // that has already given up cannot take it and opens the list itself,
    // so the list is not opened here as well.
    const bool confirmed = socket->write(&Acknowledgement, 1) == 1 && socket->flush();
    socket->disconnectFromServer();
    if (!confirmed) {
        qCDebug(tavrinLog) << "handover: sender gone before the confirmation" << socket->errorString();
        return;
    }
    emit messageReceived(arguments);
}

// ---- Sending side ----

SingleInstance::SendResult SingleInstance::send(const QString& serverPath, const QStringList& arguments,
    int connectTimeoutMs, int acknowledgeTimeoutMs, QString* error)
{
    QLocalSocket socket;
    // The running process may hold the lock a moment before it listens.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        socket.connectToServer(serverPath);
        if (socket.waitForConnected(connectTimeoutMs))
            break;
        const auto reason = socket.error();
        const bool notYet =
            reason == QLocalSocket::ServerNotFoundError || reason == QLocalSocket::ConnectionRefusedError;
        if (!notYet || clock.elapsed() >= connectTimeoutMs) {
            if (error)
                *error = socket.errorString();
            return notYet ? SendResult::NoServer : SendResult::Failed;
        }
        socket.abort();
        QThread::msleep(20);
    }

    const QByteArray frame = encodeMessage(arguments);
    if (socket.write(frame) != frame.size()) {
        if (error)
            *error = socket.errorString();
        return SendResult::Failed;
    }
    QElapsedTimer wait;
    wait.start();
    while (socket.bytesAvailable() < 1) {
        const int left = acknowledgeTimeoutMs - int(wait.elapsed());
        if (left <= 0 || !socket.waitForReadyRead(left)) {
            if (error)
                *error = socket.state() == QLocalSocket::ConnectedState ? QStringLiteral("no confirmation")
                                                                        : socket.errorString();
            socket.abort();
            return SendResult::Failed;
        }
    }
    char answer = 0;
    const bool confirmed = socket.getChar(&answer) && answer == Acknowledgement;
    socket.disconnectFromServer();
    if (!confirmed) {
        if (error)
            *error = QStringLiteral("unexpected answer");
        return SendResult::Failed;
    }
    return SendResult::Delivered;
}

// ---- Grammar ----

namespace {

enum class Role { Ignored, WorkgroupFile, Position, File };

// "-j" with a line, a comma and a column, each digits or nothing.
bool isPosition(const QString& argument)
{
    static const QRegularExpression form(QStringLiteral("^-j[0-9]*(,[0-9]*)?$"));
    return form.match(argument).hasMatch();
}

QVector<Role> classify(const QStringList& arguments)
{
    QVector<Role> roles(arguments.size(), Role::Ignored);
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("-w")) {
        if (arguments.size() > 1)
            roles[1] = Role::WorkgroupFile;
        return roles;
    }
    const int end = optionsEnd(arguments);
    bool positionSeen = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a.isEmpty() || i == end)
            continue;
        if (!positionSeen && i < end && isPosition(a)) {
            roles[i] = Role::Position;
            positionSeen = true;
        } else {
            roles[i] = Role::File;
        }
    }
    return roles;
}

}  // namespace

int optionsEnd(const QStringList& arguments)
{
    const int end = arguments.indexOf(QStringLiteral("--"));
    return end < 0 ? arguments.size() : end;
}

HandOverRequest parseHandOver(const QStringList& arguments)
{
    HandOverRequest request;
    request.workgroup = !arguments.isEmpty() && arguments.first() == QLatin1String("-w");
    const QVector<Role> roles = classify(arguments);
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        switch (roles.at(i)) {
        case Role::Ignored:
            break;
        case Role::WorkgroupFile:
            request.workgroupFile = a;
            break;
        case Role::File:
            request.files << a;
            break;
        case Role::Position: {
            const QString numbers = a.mid(2);
            const int comma = numbers.indexOf(',');
            request.line = numbers.left(comma).toInt();  // no number: 0
            if (comma >= 0)
                request.column = numbers.mid(comma + 1).toInt();
            break;
        }
        }
    }
    return request;
}

QStringList absoluteHandOver(const QStringList& arguments, const QString& workingFolder)
{
    QStringList result = arguments;
    const QVector<Role> roles = classify(arguments);
    for (int i = 0; i < result.size(); ++i) {
        const Role role = roles.at(i);
        // A workgroup under "wkgrp/" belongs to the program folder, where
        // the workgroup loader looks for it.
        if (role == Role::File || (role == Role::WorkgroupFile && !result.at(i).startsWith(QLatin1String("wkgrp/"))))
            result[i] = Platform::absoluteName(result.at(i), workingFolder);
    }
    return result;
}
