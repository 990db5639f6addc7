#pragma once

// The "tavrin broadcast message": a small notice that one editor process
// sends to every other running editor process of the same user. Each
// process listens on a local socket of its own, named after its process id,
// in a folder only the user can enter; a broadcast connects to every other
// socket there and writes the sender's id and a command number. A process
// never delivers to itself and drops a notice that carries its own id.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace Platform {

class BroadcastChannel : public QObject
{
    Q_OBJECT
public:
    // A channel in folder (which must exist and end with "/") under the id
    // selfId; by default the runtime folder's "broadcast/" and the process id.
    explicit BroadcastChannel(QObject* parent = nullptr);
    BroadcastChannel(const QString& folder, qint64 selfId, QObject* parent = nullptr);
    ~BroadcastChannel() override;

    // Starts listening for notices of other processes, and removes the
    // sockets that killed processes left in the folder. False when the
    // folder is missing or the socket cannot be made; sending works anyway.
    bool listen();
    bool isListening() const;

    // Delivers command to every other listening process of the folder and
    // returns how many took it. Sockets left behind by processes that no
    // longer run are removed on the way.
    int send(quint32 command);

    qint64 selfId() const { return m_selfId; }
    QString folder() const { return m_folder; }

    // One notice on the wire.
    static QByteArray encode(qint64 senderId, quint32 command);
    // Decodes a complete notice; false for anything else.
    static bool decode(const QByteArray& bytes, qint64* senderId, quint32* command);
    static constexpr int NoticeSize = 16;

signals:
    // A notice from another process.
    void received(qint64 senderId, quint32 command);

private:
    void acceptConnections();
    void readNotice(QLocalSocket* socket);

    QString m_folder;
    qint64 m_selfId;
    QLocalServer* m_server = nullptr;
};

}  // namespace Platform
