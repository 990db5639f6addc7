// The single-instance hand-over as an engine: the key, the message frame,
// the lock and server of the running process and the sender that waits for
// its confirmation.

#include "app/singleinstance.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// Runs a send on a thread of its own while the test's event loop serves
// the receiving side.
class Sender
{
public:
    // The thread starts inside the constructor, so a send is under way as soon as a Sender exists.
    // The lambda copies path and arguments but reaches m_result and m_error through this, so the
    // object has to outlive the thread. The connect time-out is fixed at 1000 ms; only the wait
    // for the confirmation can be chosen.
    Sender(const QString& path, const QStringList& arguments, int acknowledgeTimeoutMs = 5000)
    {
        m_thread.reset(QThread::create([=] {
            m_result = SingleInstance::send(path, arguments, 1000, acknowledgeTimeoutMs, &m_error);
        }));
        m_thread->start();
    }
    // Joins before the members go: the running send still writes to m_result and m_error, and a
    // QThread destroyed while it runs aborts the program. A test that fails before it calls
    // result() also passes through here.
    ~Sender() { m_thread->wait(); }

    // Waits for the send to end, serving events meanwhile.
    SingleInstance::SendResult result()
    {
        // The receiving side lives on the calling thread, so a plain wait() here would keep it
        // from reading the message or confirming it. After 20 s the loop gives up serving events
        // and the wait() below blocks until the send ends through its own time-outs.
        QElapsedTimer clock;
        clock.start();
        while (!m_thread->isFinished() && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Needed even when isFinished() is already true: joining the thread is what makes its
        // writes to m_result and m_error visible here.
        m_thread->wait();
        return m_result;
    }
    // To be read after result() has returned; before that the sending thread may still be writing
    // the string.
    QString error() const { return m_error; }

private:
    std::unique_ptr<QThread> m_thread;
    // Starts as Failed, so a send that has not stored a result cannot pass for a delivery.
    SingleInstance::SendResult m_result = SingleInstance::SendResult::Failed;
    QString m_error;
};

// The receiving side in a private folder of its own, under the key "key".
struct Primary {
    // The order of the members matters: received needs a constructed instance, and since
    // destruction runs backwards, the instance lets go of its files before dir removes the folder.
    QTemporaryDir dir;
    SingleInstance instance;
    QSignalSpy received{&instance, &SingleInstance::messageReceived};

    // Ends in a slash because file names are appended to it directly, as in folder() + "key.lock".
    QString folder() const { return dir.path() + '/'; }
    // Can be called before start(), which lets a test put something under the socket's name first.
    QString path() const { return SingleInstance::serverPath(folder(), "key"); }
    bool start() { return instance.start(folder(), "key"); }
};

// A peer that writes raw bytes to the server at path.
bool connectAndWrite(QLocalSocket* peer, const QString& path, const QByteArray& bytes)
{
    peer->connectToServer(path);
    return peer->waitForConnected(1000) && peer->write(bytes) == bytes.size() && peer->waitForBytesWritten(1000);
}

// Each entry is "/tmp/<i>/" followed by length copies of one character between U+3042 and U+3091,
// chosen by i % 80, so neighbouring entries differ. In UTF-16 every character takes two bytes:
// 10000 entries of 200 come to a little over 4 MB.
QStringList longList(int count, int length)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("/tmp/%1/").arg(i) + QString(length, QChar(0x3042 + i % 80));
    return list;
}

}  // namespace

// Lets QtTest store the enum in a data column; it has to stand outside any namespace and before
// the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(SingleInstance::Decode)

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs slots by name: identity_data() fills a table and identity() then runs once for
    // each of its rows. Renaming one half alone breaks the pair.
    void identity_data();
    void identity();
    void serverKey_data();
    void serverKey();
    void frameRoundTrip_data();
    void frameRoundTrip();
    void frameIncompleteUntilWhole();
    void frameRefusesOversizeAndGarbage_data();
    void frameRefusesOversizeAndGarbage();

    void handOverDelivers_data();
    void handOverDelivers();
    void serverRefusesOversize();
    void serverSurvivesHostileCount();
    void serverDropsIncompleteThenServesNext();
    void oneMessagePerConnection();
    void noServer();
    void noConfirmationIsFailure();
    void secondProcessDoesNotTakeOver();
    void leftoverSocketReplacedUnderOwnLock();
    void staleLockOfEndedProcessTaken();

    void parse_data();
    void parse();
    void absolutePaths_data();
    void absolutePaths();
    void parentAfterALinkedFolderIsTheKernels_data();
    void parentAfterALinkedFolderIsTheKernels();
};

// An empty array stands for a variable that is not set. The choice falls from username to user and
// then to the uid written in decimal.
void TestSingleInstance::identity_data()
{
    QTest::addColumn<QByteArray>("username");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<uint>("uid");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("USERNAME first") << QByteArray("win") << QByteArray("unix") << 1000u << QByteArray("win");
    QTest::newRow("USER when USERNAME unset") << QByteArray() << QByteArray("unix") << 1000u << QByteArray("unix");
    QTest::newRow("uid when neither") << QByteArray() << QByteArray() << 1000u << QByteArray("1000");
    // Uid 0 is a real identity: it must give "0" and not be mistaken for a missing value.
    QTest::newRow("root uid") << QByteArray() << QByteArray() << 0u << QByteArray("0");
}

void TestSingleInstance::identity()
{
    QFETCH(QByteArray, username);
    QFETCH(QByteArray, user);
    QFETCH(uint, uid);
    QFETCH(QByteArray, expected);
    QCOMPARE(SingleInstance::identityFrom(username, user, uid), expected);
}

// The expected keys are fixed strings because processes find each other only when they compute the
// same key; a change in the derivation shows up here. The same name gives another key when other
// is true, which keeps a process started with -p apart.
void TestSingleInstance::serverKey_data()
{
    QTest::addColumn<QByteArray>("identity");
    QTest::addColumn<bool>("other");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name") << QByteArray("alice") << false << "522b276a356bdf39013dfabea2cd43e141ecc9e8";
    QTest::newRow("name, -p") << QByteArray("alice") << true << "bfa377b8925c7c41ed11c2b80b8c319518625c6c";
    QTest::newRow("uid") << QByteArray("1000") << false << "e3cbba8883fe746c6e35783c9404b4bc0c7ee9eb";
}

void TestSingleInstance::serverKey()
{
    QFETCH(QByteArray, identity);
    QFETCH(bool, other);
    QFETCH(QString, expected);
    QCOMPARE(SingleInstance::serverKey(identity, other), expected);
}

void TestSingleInstance::frameRoundTrip_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("empty list") << QStringList();
    // One empty entry must not collapse into an empty list. The comparison does not tell a null
    // string from an empty one.
    QTest::newRow("one empty entry") << QStringList{QString()};
    QTest::newRow(";; inside a name") << QStringList{"/a/b;;c.txt", ";;", "x;;"};
    QTest::newRow("Unicode names") << QStringList{QStringLiteral("/データ/日本語.txt"),
        QString::fromUtf8("\xF0\x9F\x98\x80.txt"), QStringLiteral("e\u0301.txt")};
    // The second name is put together from pieces because a C string literal would end at the NUL.
    QTest::newRow("line break and NUL in a name") << QStringList{"a\nb", QString("c") + QChar(0) + "d"};
    QTest::newRow("options kept") << QStringList{"-w", "g.ini", "-j10,4", "-p"};
    QTest::newRow("long list, 4 MB") << longList(10000, 200);
}

void TestSingleInstance::frameRoundTrip()
{
    QFETCH(QStringList, arguments);
    const QByteArray frame = SingleInstance::encodeMessage(arguments);
    // Filled beforehand so that the "empty list" row proves something: decoding has to replace the
    // old content, not append to it or leave it alone.
    QStringList decoded{"not written"};
    QCOMPARE(SingleInstance::decodeMessage(frame, &decoded), SingleInstance::Decode::Complete);
    QCOMPARE(decoded, arguments);
    // The size read from the header counts the header as well, so it equals the whole frame and
    // not just the body.
    QCOMPARE(SingleInstance::frameSize(frame), qint64(frame.size()));
}

void TestSingleInstance::frameIncompleteUntilWhole()
{
    const QByteArray frame = SingleInstance::encodeMessage({"a.txt", QStringLiteral("ｂ.txt")});
    // Starts at 0 and stops one byte short of the whole frame, so cuts inside the four-byte length
    // are covered too. Each prefix must count as Incomplete, not Malformed, or a message arriving
    // in several reads would be refused halfway.
    for (int n = 0; n < frame.size(); ++n) {
        QStringList decoded;
        QVERIFY2(SingleInstance::decodeMessage(frame.left(n), &decoded) == SingleInstance::Decode::Incomplete,
            qPrintable(QString("prefix of %1 bytes").arg(n)));
    }
}

void TestSingleInstance::frameRefusesOversizeAndGarbage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<SingleInstance::Decode>("expected");

    // Builds the four-byte length that opens a frame. QDataStream writes it with the high byte
    // first, so header(3) is 00 00 00 03.
    auto header = [](quint32 length) {
        QByteArray h;
        QDataStream(&h, QIODevice::WriteOnly) << length;
        return h;
    };
    // The length alone decides: answering Incomplete here would make a receiver go on collecting
    // bytes for a message it will refuse anyway.
    QTest::newRow("length above the maximum, no body yet")
        << header(SingleInstance::MaxMessageBytes + 1) << SingleInstance::Decode::TooLarge;
    // The largest value the header can hold. In 32 bits, adding the four header bytes would wrap
    // round to 3 and look like a tiny frame.
    QTest::newRow("length 4 GB") << header(0xffffffffu) << SingleInstance::Decode::TooLarge;
    // Three bytes are too few even for the four-byte count that begins a list.
    QTest::newRow("body that is no list") << header(3) + "abc" << SingleInstance::Decode::Malformed;
    // A list that claims more strings than its body holds.
    QByteArray shortList;
    // The body is nothing but the count: five strings announced, none there. The header gives the
    // true body length of 4, so the frame is whole and waiting for more would not help.
    QDataStream(&shortList, QIODevice::WriteOnly) << quint32(5);
    QTest::newRow("list cut short") << header(shortList.size()) + shortList << SingleInstance::Decode::Malformed;
    // A valid list followed by extra bytes inside the declared body.
    QByteArray padded;
    {
        QDataStream out(&padded, QIODevice::WriteOnly);
        // Pins the stream format, so the valid part of this body does not change with the Qt
        // version the test is built against.
        out.setVersion(QDataStream::Qt_5_12);
        out << QStringList{"a"};
    }
    // The list {"a"} takes 10 bytes: 4 for the count, 4 for the string's length and 2 for its one
    // character. With "zz" the declared body is 12, so a decoder that stops after the list must
    // still notice the 2 bytes left over.
    padded += "zz";
    QTest::newRow("trailing bytes in the body") << header(padded.size()) + padded << SingleInstance::Decode::Malformed;
    // Counts and lengths inside the body are checked against the bytes
    // there before anything is reserved for them.
    QTest::newRow("list claiming 0x10000000 strings") << QByteArray::fromHex("0000000410000000")
                                                       << SingleInstance::Decode::Malformed;
    // Read as a signed 32-bit number this count is -2, so a check that only looks for counts that
    // are too large would miss it after such a conversion.
    QTest::newRow("list claiming 0xfffffffe strings") << QByteArray::fromHex("00000004fffffffe")
                                                       << SingleInstance::Decode::Malformed;
    // The body is 8 bytes: a count of 1 and a string length of 0x7ffffffe, with nothing after it.
    // The length is even, so it has to be refused for exceeding the bytes present and not for
    // being odd.
    QTest::newRow("string claiming 2 GB") << QByteArray::fromHex("00000008000000017ffffffe")
                                          << SingleInstance::Decode::Malformed;
    // Body length 11 is the count (4), the string length (4) and the 3 bytes announced. All of
    // them are there, so the odd length is the one thing wrong: UTF-16 needs two bytes for each
    // unit.
    QTest::newRow("string of an odd byte count") << QByteArray::fromHex("0000000b00000001000000030061aa")
                                                 << SingleInstance::Decode::Malformed;
}

void TestSingleInstance::frameRefusesOversizeAndGarbage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(SingleInstance::Decode, expected);
    QStringList decoded;
    QCOMPARE(SingleInstance::decodeMessage(bytes, &decoded), expected);
}

void TestSingleInstance::handOverDelivers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("files and position") << QStringList{"/x/a.txt", "-j25,3", "/x/b;;c.txt"};
    QTest::newRow("empty list") << QStringList();
    QTest::newRow("Unicode") << QStringList{QStringLiteral("/tmp/表示 テスト.txt")};
    // About 1.9 MB, so the server has to gather the frame over several reads before it can decode
    // it.
    QTest::newRow("long list, several reads") << longList(3000, 300);
}

void TestSingleInstance::handOverDelivers()
{
    QFETCH(QStringList, arguments);
    Primary primary;
    QVERIFY(primary.start());
    QVERIFY(primary.instance.holdsLock());
    QVERIFY(primary.instance.isListening());

    // The send blocks until it is confirmed, while the server needs this thread's event loop to
    // confirm; on a single thread the two would wait for each other.
    Sender sender(primary.path(), arguments);
    QCOMPARE(sender.result(), SingleInstance::SendResult::Delivered);
    // The confirmation is written before the signal goes out.
    QTRY_COMPARE(primary.received.count(), 1);
    QCOMPARE(primary.received.at(0).at(0).toStringList(), arguments);
}

void TestSingleInstance::serverRefusesOversize()
{
    Primary primary;
    QVERIFY(primary.start());

    QByteArray header;
    QDataStream(&header, QIODevice::WriteOnly) << quint32(SingleInstance::MaxMessageBytes + 1);
    QLocalSocket peer;
    QVERIFY(connectAndWrite(&peer, primary.path(), header + QByteArray(1000, 'x')));
    // The server closes the connection without a confirmation byte.
    QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
    // Checked after the disconnection, when no further byte can arrive. A waiting byte would be a
    // confirmation, and a sender would report a refused message as delivered.
    QCOMPARE(peer.bytesAvailable(), qint64(0));
    QCOMPARE(primary.received.count(), 0);

    // And goes on serving.
    Sender sender(primary.path(), {"a"});
    QCOMPARE(sender.result(), SingleInstance::SendResult::Delivered);
    QTRY_COMPARE(primary.received.count(), 1);
}

void TestSingleInstance::serverSurvivesHostileCount()
{
    Primary primary;
    QVERIFY(primary.start());

    // Eight bytes whose list claims 0x10000000 strings.
    QLocalSocket peer;
    // Here the length in the header is acceptable, unlike in serverRefusesOversize, so the refusal
    // has to come from decoding the body.
    QVERIFY(connectAndWrite(&peer, primary.path(), QByteArray::fromHex("0000000410000000")));
    QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(peer.bytesAvailable(), qint64(0));
    QCOMPARE(primary.received.count(), 0);

    // A full delivery afterwards shows that one bad peer ends its own connection and not the
    // server.
    Sender sender(primary.path(), {"/next.txt"});
    QCOMPARE(sender.result(), SingleInstance::SendResult::Delivered);
    QTRY_COMPARE(primary.received.count(), 1);
}

void TestSingleInstance::serverDropsIncompleteThenServesNext()
{
    Primary primary;
    QVERIFY(primary.start());

    // A peer that sends half a frame and leaves: nothing is opened.
    {
        QLocalSocket peer;
        const QByteArray frame = SingleInstance::encodeMessage({"/never/opened.txt"});
        // Half a frame is Incomplete and not an error, so the server is still waiting for the rest
        // when the peer leaves.
        QVERIFY(connectAndWrite(&peer, primary.path(), frame.left(frame.size() / 2)));
        peer.disconnectFromServer();
    }
    Sender sender(primary.path(), {"/next.txt"});
    QCOMPARE(sender.result(), SingleInstance::SendResult::Delivered);
    QTRY_COMPARE(primary.received.count(), 1);
    // The first message received is the second peer's: the half frame neither raised a signal nor
    // left bytes that were joined to the next connection's.
    QCOMPARE(primary.received.at(0).at(0).toStringList(), QStringList{"/next.txt"});
}

void TestSingleInstance::oneMessagePerConnection()
{
    Primary primary;
    QVERIFY(primary.start());

    QLocalSocket peer;
    // Both frames go out in one write, so the second may already be in the server's buffer when it
    // handles the first.
    QVERIFY(connectAndWrite(&peer, primary.path(),
        SingleInstance::encodeMessage({"/first.txt"}) + SingleInstance::encodeMessage({"/second.txt"})));
    QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
    // Exactly one confirmation byte, for the first frame; the second is dropped without an answer.
    QCOMPARE(peer.readAll(), QByteArray(1, SingleInstance::Acknowledgement));
    // Gives a wrongly accepted second message time to show. QTRY_COMPARE would not do, as it
    // passes at the moment the count reaches 1.
    QTest::qWait(50);
    QCOMPARE(primary.received.count(), 1);
    QCOMPARE(primary.received.at(0).at(0).toStringList(), QStringList{"/first.txt"});
}

void TestSingleInstance::noServer()
{
    QTemporaryDir dir;
    QString error;
    QElapsedTimer clock;
    clock.start();
    // Called on the test's own thread: with nobody listening there is no receiving side that needs
    // the event loop.
    QCOMPARE(SingleInstance::send(dir.path() + "/nobody", {"a"}, 300, 300, &error),
        SingleInstance::SendResult::NoServer);
    QVERIFY(!error.isEmpty());
    // Far above the two 300 ms time-outs, so a slow machine does not fail the test but a sender
    // that hangs does.
    QVERIFY2(clock.elapsed() < 5000, "the sender must give up after its connect time-out");
}

void TestSingleInstance::noConfirmationIsFailure()
{
    // A listener that takes the message but never confirms it: the sender
    // must not report a delivery.
    QTemporaryDir dir;
    const QString path = dir.path() + "/silent";
    QLocalServer silent;
    QVERIFY(silent.listen(path));
    QList<QLocalSocket*> held;
    // The connection is accepted and kept open without an answer, so the sender has to run into
    // its confirmation time-out.
    connect(&silent, &QLocalServer::newConnection, [&] { held << silent.nextPendingConnection(); });

    // 300 ms in place of the default 5000, since this test waits the time-out out in full.
    Sender sender(path, {"a.txt"}, 300);
    QCOMPARE(sender.result(), SingleInstance::SendResult::Failed);
    QVERIFY(!sender.error().isEmpty());
}

void TestSingleInstance::secondProcessDoesNotTakeOver()
{
    Primary first;
    QVERIFY(first.start());

    SingleInstance second;
    // Another object in the same process stands in for the second process: same folder and same
    // key, while the first still holds the lock. The refused start must leave it with neither lock
    // nor server.
    QVERIFY(!second.start(first.folder(), "key"));
    QVERIFY(!second.holdsLock());
    QVERIFY(!second.isListening());

    // The first one is still the one reached.
    Sender sender(first.path(), {"a"});
    QCOMPARE(sender.result(), SingleInstance::SendResult::Delivered);
    QTRY_COMPARE(first.received.count(), 1);

    // A different key (a process started with -p) is independent.
    SingleInstance other;
    // The folder is the same, so the key alone has to separate the lock and the socket.
    QVERIFY(other.start(first.folder(), "key_other"));
}

void TestSingleInstance::leftoverSocketReplacedUnderOwnLock()
{
    Primary primary;
    // What a crashed process leaves: a file under the socket name, no lock.
    {
        // An ordinary file is enough: on Unix a socket cannot be bound to a name that already
        // exists, so start() must clear it away before it can listen.
        QFile leftover(primary.path());
        QVERIFY(leftover.open(QIODevice::WriteOnly));
    }
    QVERIFY(primary.start());
    QVERIFY(primary.instance.isListening());
    Sender sender(primary.path(), {"a"});
    QCOMPARE(sender.result(), SingleInstance::SendResult::Delivered);
    QTRY_COMPARE(primary.received.count(), 1);
}

void TestSingleInstance::staleLockOfEndedProcessTaken()
{
    Primary primary;
    // A lock file naming a process that has ended.
    QProcess ended;
    ended.start("true", QStringList());
    QVERIFY(ended.waitForStarted());
    // Read before waitForFinished(), because QProcess reports 0 once the process has ended. After
    // that wait the process is gone and the number names nobody.
    const qint64 pid = ended.processId();
    QVERIFY(ended.waitForFinished());
    {
        // Has to be the very name start() locks, folder plus key plus ".lock"; under another name
        // the file would not be in the way and the test would prove nothing.
        QFile lock(primary.folder() + "key.lock");
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // Follows the layout QLockFile writes, with the process id on the first line. QLockFile
        // checks that id and takes over a lock whose process no longer runs.
        lock.write(QByteArray::number(pid) + "\ntavrin\n\n");
    }
    QVERIFY(primary.start());
    QVERIFY(primary.instance.isListening());
}

void TestSingleInstance::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("workgroup");
    QTest::addColumn<QString>("workgroupFile");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    // With no position given, line and column are both 1.
    QTest::newRow("nothing") << QStringList() << false << "" << QStringList() << 1 << 1;
    QTest::newRow("files in order") << QStringList{"b.txt", "a.txt"} << false << "" << QStringList{"b.txt", "a.txt"}
                                    << 1 << 1;
    QTest::newRow("position after a file") << QStringList{"a.txt", "-j25,3"} << false << ""
                                           << QStringList{"a.txt"} << 25 << 3;
    QTest::newRow("position between files") << QStringList{"a.txt", "-j10,4", "b.txt"} << false << ""
                                            << QStringList{"a.txt", "b.txt"} << 10 << 4;
    QTest::newRow("line only") << QStringList{"-j7"} << false << "" << QStringList() << 7 << 1;
    // The two halves differ when left out: a missing line gives 0, whereas the missing column in
    // "-j7" above gives 1.
    QTest::newRow("column only") << QStringList{"-j,5"} << false << "" << QStringList() << 0 << 5;
    // A position's value is numbers: without them the entry is a file.
    QTest::newRow("no number") << QStringList{"-jx,y", "a"} << false << "" << QStringList{"-jx,y", "a"} << 1 << 1;
    // An entry rejected as a position does not use up the single position allowed, so the -j4
    // after it still counts.
    QTest::newRow("file that begins like a position") << QStringList{"-junk.txt", "-j4"} << false << ""
                                                      << QStringList{"-junk.txt"} << 4 << 1;
    QTest::newRow("after -- all are files") << QStringList{"--", "-j3", "-w", "-p"} << false << ""
                                            << QStringList{"-j3", "-w", "-p"} << 1 << 1;
    // The first "--" is dropped as the separator; the second comes after it and is therefore a
    // file name.
    QTest::newRow("position before --") << QStringList{"-j3,2", "--", "-j5", "--"} << false << ""
                                        << QStringList{"-j5", "--"} << 3 << 2;
    QTest::newRow("second -j is a file") << QStringList{"-j2,2", "-j3"} << false << "" << QStringList{"-j3"} << 2
                                         << 2;
    QTest::newRow("empty entries dropped") << QStringList{"", "a", ""} << false << "" << QStringList{"a"} << 1 << 1;
    QTest::newRow(";; stays in the name") << QStringList{"a;;b.txt"} << false << "" << QStringList{"a;;b.txt"} << 1
                                          << 1;
    QTest::newRow("quotes and blanks kept") << QStringList{" \"q\" .txt"} << false << ""
                                            << QStringList{" \"q\" .txt"} << 1 << 1;
    // As the first entry, -w takes the next one as the workgroup's file, and whatever follows is
    // ignored: a.txt does not appear among the files.
    QTest::newRow("workgroup") << QStringList{"-w", "g.ini", "a.txt"} << true << "g.ini" << QStringList() << 1 << 1;
    QTest::newRow("workgroup without file") << QStringList{"-w"} << true << "" << QStringList() << 1 << 1;
    QTest::newRow("-w later is a file") << QStringList{"a.txt", "-w"} << false << ""
                                        << QStringList{"a.txt", "-w"} << 1 << 1;
    QTest::newRow("blank before -w") << QStringList{" -w", "g.ini"} << false << ""
                                     << QStringList{" -w", "g.ini"} << 1 << 1;
}

void TestSingleInstance::parse()
{
    QFETCH(QStringList, arguments);
    const HandOverRequest r = parseHandOver(arguments);
    // QTEST compares with the current row's column of that name, so the expected values need no
    // QFETCH.
    QTEST(r.workgroup, "workgroup");
    QTEST(r.workgroupFile, "workgroupFile");
    QTEST(r.files, "files");
    QTEST(r.line, "line");
    QTEST(r.column, "column");
}

void TestSingleInstance::absolutePaths_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("relative files") << QStringList{"a.txt", "../b/c.txt", "/abs/d.txt"}
                                    << QStringList{"/work/dir/a.txt", "/work/b/c.txt", "/abs/d.txt"};
    // The second -j5 gets the folder in front because only one position is recognised and it is a
    // file by then. Conversion has to follow the same rules as parseHandOver.
    QTest::newRow("position untouched") << QStringList{"-j3,4", "a.txt", "-j5"}
                                        << QStringList{"-j3,4", "/work/dir/a.txt", "/work/dir/-j5"};
    // The x stays relative: entries after the workgroup's file are ignored, so they are not
    // treated as files.
    QTest::newRow("workgroup file") << QStringList{"-w", "g.ini", "x"} << QStringList{"-w", "/work/dir/g.ini", "x"};
    // A path beginning with wkgrp/ is passed on unchanged and not tied to the sender's working
    // folder.
    QTest::newRow("program-folder workgroup") << QStringList{"-w", "wkgrp/g.ini"} << QStringList{"-w", "wkgrp/g.ini"};
    // Joined to the folder, an empty entry would become the folder's own path, and parseHandOver
    // would no longer drop it.
    QTest::newRow("empty entry stays empty") << QStringList{""} << QStringList{""};
}

void TestSingleInstance::absolutePaths()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    const QStringList absolute = absoluteHandOver(arguments, "/work/dir");
    QCOMPARE(absolute, expected);
    // The grammar reads the same roles from the absolute list.
    const HandOverRequest before = parseHandOver(arguments);
    // The receiver parses the converted list, not the original. The paths themselves differ, so
    // only the number of files and the position can be compared.
    const HandOverRequest after = parseHandOver(absolute);
    QCOMPARE(after.files.size(), before.files.size());
    QCOMPARE(after.line, before.line);
    QCOMPARE(after.column, before.column);
}

// "L/../g.txt" with L a link to real/sub names real/g.txt, the file `cat`
// reads, not the g.txt beside L.
void TestSingleInstance::parentAfterALinkedFolderIsTheKernels_data()
{
    QTest::addColumn<QStringList>("arguments");  // "@" stands for the working folder
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("file") << QStringList{"L/../g.txt"} << QStringList{"@/real/g.txt"};
    QTest::newRow("file after a position") << QStringList{"-j2", "L/../g.txt"} << QStringList{"-j2", "@/real/g.txt"};
    QTest::newRow("absolute file") << QStringList{"@/L/../g.txt"} << QStringList{"@/real/g.txt"};
    QTest::newRow("workgroup file") << QStringList{"-w", "L/../g.ini"} << QStringList{"-w", "@/real/g.ini"};
}

void TestSingleInstance::parentAfterALinkedFolderIsTheKernels()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The temporary folder may itself be reached through a link. The results are compared as text,
    // so the expected paths have to start from the resolved name.
    const QString base = QFileInfo(dir.path()).canonicalFilePath();
    QVERIFY(QDir(base).mkpath("real/sub"));
    // The target is relative to the folder holding the link, so L leads to base/real/sub and L/..
    // is base/real. Removing "L/.." as text would give base/g.txt. No g.txt or g.ini is created:
    // the path has to resolve from its folders alone.
    QVERIFY(QFile::link("real/sub", base + "/L"));
    // QFETCH made local copies, so filling in this run's folder leaves the table's rows as they
    // were.
    arguments.replaceInStrings("@", base);
    expected.replaceInStrings("@", base);
    QCOMPARE(absoluteHandOver(arguments, base), expected);
}

// Local sockets and timers need an application object with an event loop but no display, so the
// test also runs without a screen.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
