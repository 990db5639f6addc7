// The broadcast notice between editor processes: every other listener of
// the folder gets it, the sender never gets its own, and sockets of ended
// processes are cleared away.

#include "platform/broadcast.h"
#include "platform/runtimefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Platform::BroadcastChannel;

namespace {

// An id that no running process has: a process that has ended.
qint64 endedProcessId()
{
    QProcess p;
    p.start("true", QStringList());
    p.waitForStarted();
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

}  // namespace

class TestBroadcast : public QObject
{
    Q_OBJECT

private slots:
    void reachesOthersNotItself();
    void notListeningStillSends();
    void endedProcessSocketRemoved_data();
    void endedProcessSocketRemoved();
    void ownIdDropped();
    void decodeRefuses_data();
    void decodeRefuses();
    void privateFolder();
    void privateFolderRefusesLink();
};

void TestBroadcast::reachesOthersNotItself()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    BroadcastChannel a(folder, 1001), b(folder, 1002), c(folder, 1003);
    QVERIFY(a.listen());
    QVERIFY(b.listen());
    QVERIFY(c.listen());
    QSignalSpy atA(&a, &BroadcastChannel::received);
    QSignalSpy atB(&b, &BroadcastChannel::received);
    QSignalSpy atC(&c, &BroadcastChannel::received);

    QCOMPARE(a.send(7), 2);
    QTRY_COMPARE(atB.count(), 1);
    QTRY_COMPARE(atC.count(), 1);
    QCOMPARE(atB.at(0).at(0).toLongLong(), qint64(1001));
    QCOMPARE(atB.at(0).at(1).toUInt(), 7u);
    QCOMPARE(atC.at(0).at(0).toLongLong(), qint64(1001));
    // Give a notice to itself every chance to arrive.
    QTest::qWait(100);
    QCOMPARE(atA.count(), 0);
}

void TestBroadcast::notListeningStillSends()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    BroadcastChannel listener(folder, 2001), sender(folder, 2002);
    QVERIFY(listener.listen());
    QSignalSpy spy(&listener, &BroadcastChannel::received);
    QCOMPARE(sender.send(0), 1);
    QTRY_COMPARE(spy.count(), 1);

    BroadcastChannel nowhere(QString(), 2003);
    QVERIFY(!nowhere.listen());
    QCOMPARE(nowhere.send(0), 0);
}

// Leaves a socket file under name that nobody listens on, as a process
// that ended without closing its channel does.
QString deadSocket(const QString& folder, qint64 id)
{
    QLocalServer server;
    if (!server.listen(folder + QString::number(id)))
        return QString();
    const QString path = server.fullServerName();
    // close() removes the file; keep it out of the way meanwhile.
    QFile::rename(path, path + ".away");
    server.close();
    QFile::rename(path + ".away", path);
    return path;
}

// A process killed before it could close its socket leaves it: a send
// removes it, and so does the next process that starts listening, though
// it sends nothing.
void TestBroadcast::endedProcessSocketRemoved_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::newRow("by a send") << false;
    QTest::newRow("by a start") << true;
}

void TestBroadcast::endedProcessSocketRemoved()
{
    QFETCH(bool, atStart);
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    const QString ended = deadSocket(folder, endedProcessId());
    // A running process that is not listening right now keeps its socket.
    const QString running = deadSocket(folder, QCoreApplication::applicationPid());
    QVERIFY(QFileInfo::exists(ended));
    QVERIFY(QFileInfo::exists(running));

    BroadcastChannel other(folder, 3001);
    if (atStart)
        QVERIFY(other.listen());
    else
        QCOMPARE(other.send(1), 0);
    QVERIFY2(!QFileInfo::exists(ended), "the ended process's socket must be removed");
    QVERIFY2(QFileInfo::exists(running), "a running process's socket must stay");
}

void TestBroadcast::ownIdDropped()
{
    // A notice that carries the receiver's own id is not its to take.
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    BroadcastChannel a(folder, 4001), twin(folder, 4002);
    QVERIFY(a.listen());
    QSignalSpy spy(&a, &BroadcastChannel::received);
    QLocalSocket peer;
    peer.connectToServer(folder + "4001");
    QVERIFY(peer.waitForConnected(1000));
    peer.write(BroadcastChannel::encode(4001, 9));
    QVERIFY(peer.waitForBytesWritten(1000));
    QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(spy.count(), 0);

    QCOMPARE(twin.send(9), 1);
    QTRY_COMPARE(spy.count(), 1);
}

void TestBroadcast::decodeRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = BroadcastChannel::encode(5, 6);
    QTest::newRow("short") << good.left(good.size() - 1);
    QTest::newRow("long") << good + "x";
    QByteArray magic = good;
    magic[0] = 'X';
    QTest::newRow("wrong magic") << magic;
}

void TestBroadcast::decodeRefuses()
{
    QFETCH(QByteArray, bytes);
    qint64 sender = 0;
    quint32 command = 0;
    QVERIFY(!BroadcastChannel::decode(bytes, &sender, &command));
    QVERIFY(BroadcastChannel::decode(BroadcastChannel::encode(5, 6), &sender, &command));
    QCOMPARE(sender, qint64(5));
    QCOMPARE(command, 6u);
}

void TestBroadcast::privateFolder()
{
    QTemporaryDir dir;
    const QString folder = Platform::privateSubFolder(dir.path(), "tavrin");
    QCOMPARE(folder, dir.path() + "/tavrin/");
    QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFileInfo(folder).permissions() & others, QFile::Permissions());

    // An existing folder opened to others is closed again.
    QVERIFY(QFile::setPermissions(folder, QFileInfo(folder).permissions() | QFile::ReadOther | QFile::ExeOther));
    QCOMPARE(Platform::privateSubFolder(dir.path(), "tavrin"), folder);
    QCOMPARE(QFileInfo(folder).permissions() & others, QFile::Permissions());

    QCOMPARE(Platform::privateSubFolder(QString(), "tavrin"), QString());
}

void TestBroadcast::privateFolderRefusesLink()
{
    // A link planted under the name must not lead the sockets elsewhere.
    QTemporaryDir dir, elsewhere;
    QVERIFY(QFile::link(elsewhere.path(), dir.path() + "/tavrin"));
    QCOMPARE(Platform::privateSubFolder(dir.path(), "tavrin"), QString());
}

QTEST_GUILESS_MAIN(TestBroadcast)
#include "tst_broadcast.moc"
