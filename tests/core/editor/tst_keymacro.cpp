// The key-macro store and its file: save and load round trip, reloading
// the last file, damaged, foreign and hostile files.

#include "core/editor/keymacro.h"
#include "core/editor/macrofile.h"
#include "common/killedsave.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// Sets keys 0 to 5 with a string, ints and a bool, so one event covers several value types. Tests
// that need other values overwrite single keys afterwards.
MacroEvent keyEvent(const QString& text, int key, int modifiers)
{
    MacroEvent e;
    e.SetReceiverName("textEdit");
    e.SetValue(0, text);
    e.SetValue(1, 7);
    e.SetValue(2, modifiers);
    e.SetValue(3, key);
    e.SetValue(4, false);
    e.SetValue(5, 1);
    return e;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Returns void because QVERIFY leaves the function with a plain return on failure. The file is
// flushed and closed when f goes out of scope, so a caller can load it at once.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One record as the recorder writes it.
QByteArray recordBytes(const MacroEvent& event)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    event.Write(stream);
    return bytes;
}

// A record of the receiver "x" with one value under key 0: its type id,
// null flag and whatever follows.
QByteArray oneValueRecord(const char* valueHex)
{
    return QByteArray::fromHex(QByteArray("00000001" "78" "00000001" "00") + valueHex);
}

// Reserves the full size first, so the 900 KB row is built without repeated reallocation.
QByteArray repeated(const QByteArray& part, int times)
{
    QByteArray bytes;
    bytes.reserve(part.size() * times);
    for (int i = 0; i < times; ++i)
        bytes += part;
    return bytes;
}

}  // namespace

class TestKeymacro : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("m.mac");
        Keymacro macro;
        macro.Append(keyEvent("a", Qt::Key_A, 0));
        macro.Append(keyEvent(QString::fromUtf8("あ"), 0, 0));
        // A control character as text, together with a modifier, must come back unchanged too.
        macro.Append(keyEvent("\x03", Qt::Key_C, int(Qt::ControlModifier)));
        QVERIFY(macro.Save(path).saved);

        Keymacro loaded;
        QCOMPARE(int(loaded.Load(path).status), int(Keymacro::LoadResult::Loaded));
        QCOMPARE(loaded.Count(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(loaded.Events().at(i) == macro.Events().at(i));
        // Load remembers the path it was given, which a later Load without a name relies on.
        QCOMPARE(loaded.FileName(), path);
    }

    void recordLayout()
    {
        // Name as a byte array, a qint32 count, then quint8 keys and QVariant
        // values in key order, big-endian.
        QTemporaryDir dir;
        const QString path = dir.filePath("one.mac");
        Keymacro macro;
        MacroEvent e;
        e.SetReceiverName("t");
        // Key 3 is set before key 1, yet the file must hold key 1 first: the order comes from the
        // keys, not from the calls. The file is 29 bytes: 5 for the name, 4 for the count and 10
        // for each value.
        e.SetValue(3, 65);
        e.SetValue(1, 7);
        macro.Append(e);
        QVERIFY(macro.Save(path).saved);
        const QByteArray expected = QByteArray::fromHex(
            "00000001" "74"            // "t"
            "00000002"                 // two values
            "01" "00000002" "00" "00000007"   // key 1: int 7
            "03" "00000002" "00" "00000041"); // key 3: int 65
        QCOMPARE(fileBytes(path).toHex(), expected.toHex());
    }

    void emptyMacroIsNotSaved()
    {
        QTemporaryDir dir;
        Keymacro macro;
        QVERIFY(!macro.Save(dir.filePath("none.mac")).saved);
        QVERIFY(!QFile::exists(dir.filePath("none.mac")));
    }

    // A file of zero records is a valid macro, so the load succeeds and the event held before is
    // dropped. A file that cannot be opened leaves the events alone.
    void emptyFileIsAnEmptyMacro()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath("empty.mac"), QByteArray());
        Keymacro macro;
        macro.Append(keyEvent("a", Qt::Key_A, 0));
        QCOMPARE(int(macro.Load(dir.filePath("empty.mac")).status), int(Keymacro::LoadResult::Loaded));
        QCOMPARE(macro.Count(), 0);
    }

    void missingFileKeepsTheMacro()
    {
        QTemporaryDir dir;
        Keymacro macro;
        macro.Append(keyEvent("a", Qt::Key_A, 0));
        QCOMPARE(int(macro.Load(dir.filePath("gone.mac")).status), int(Keymacro::LoadResult::CannotOpen));
        QCOMPARE(macro.Count(), 1);
        // The name changes even though the load failed and the events stayed.
        QCOMPARE(macro.FileName(), dir.filePath("gone.mac"));
    }

    void nullNameReloadsTheLastFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("m.mac");
        Keymacro macro;
        macro.Append(keyEvent("x", Qt::Key_X, 0));
        QVERIFY(macro.Save(path).saved);
        macro.Append(keyEvent("y", Qt::Key_Y, 0));
        // Save has set the remembered name, so this reads the saved file again. The unsaved "y" is
        // lost and the count goes from 2 to 1.
        QCOMPARE(int(macro.Load().status), int(Keymacro::LoadResult::Loaded));
        QCOMPARE(macro.Count(), 1);
    }

    void damagedFileStopsAtTheDamage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("m.mac");
        Keymacro macro;
        macro.Append(keyEvent("a", Qt::Key_A, 0));
        macro.Append(keyEvent("b", Qt::Key_B, 0));
        QVERIFY(macro.Save(path).saved);
        // The second record cut in the middle of a value.
        const QByteArray whole = fileBytes(path);
        // The record ends with the four-byte int of key 5, so one byte of it is left. The first
        // record is whole and must be kept.
        writeBytes(path, whole.left(whole.size() - 3));
        Keymacro loaded;
        QCOMPARE(int(loaded.Load(path).status), int(Keymacro::LoadResult::Corrupt));
        QCOMPARE(loaded.Count(), 1);
        QVERIFY(loaded.Events().at(0) == macro.Events().at(0));
    }

    void foreignFileIsDamaged()
    {
        QTemporaryDir dir;
        // The first four bytes, "hell", read as a big-endian name length of 0x68656c6c, far beyond
        // the 29 bytes of the file.
        writeBytes(dir.filePath("text.mac"), "hello, this is no macro file\n");
        Keymacro macro;
        QCOMPARE(int(macro.Load(dir.filePath("text.mac")).status), int(Keymacro::LoadResult::Corrupt));
    }

    void everyKindOfValueRoundTrips()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("kinds.mac");
        Keymacro macro;
        // A null string here and an empty one in the next event: the stream format tells them
        // apart, and so must the reader.
        MacroEvent e = keyEvent(QString(), Qt::Key_F5, int(Qt::ShiftModifier | Qt::KeypadModifier));
        e.SetValue(4, true);
        e.SetValue(5, -3);
        macro.Append(e);
        macro.Append(keyEvent(QStringLiteral(""), Qt::Key_Escape, 0));
        // The first character lies outside the basic plane and takes two QChars, and the key is
        // the largest int.
        macro.Append(keyEvent(QString::fromUtf8("\xf0\x9f\x98\x80\xe6\xbc\xa2"), 0x7fffffff, 0));
        MacroEvent unnamed;
        unnamed.SetValue(0, QStringLiteral("z"));
        macro.Append(unnamed);
        QVERIFY(macro.Save(path).saved);

        Keymacro loaded;
        QCOMPARE(int(loaded.Load(path).status), int(Keymacro::LoadResult::Loaded));
        QCOMPARE(loaded.Count(), macro.Count());
        for (int i = 0; i < macro.Count(); ++i)
            QVERIFY2(loaded.Events().at(i) == macro.Events().at(i), qPrintable(QString::number(i)));
        // Qt compares null and empty strings as equal, so comparing events need not reveal a
        // mix-up. These checks ask for null directly.
        QVERIFY(loaded.Events().at(0).Value(0).toString().isNull());
        QVERIFY(!loaded.Events().at(1).Value(0).toString().isNull());
        QVERIFY(loaded.Events().at(3).ReceiverName().isNull());
    }

    // Files made to break the reader: each ends the load as damaged, keeps
    // the whole records before the damage and holds no more memory than its
    // size.
    void hostileFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kept");
        const QByteArray good = recordBytes(keyEvent("a", Qt::Key_A, 0));
        // Hex digits, since oneValueRecord decodes its argument. As a count they claim 268,435,456
        // items, while the file ends right after them. Reserving memory by the count before
        // comparing it with the bytes left would exhaust memory.
        const QByteArray claim = "10000000";

        QTest::newRow("string list of 0x10000000 items (19 bytes)") << oneValueRecord("0000000b" "00" + claim) << 0;
        QTest::newRow("variant list") << oneValueRecord("00000009" "00" + claim) << 0;
        QTest::newRow("byte array list") << oneValueRecord("00000031" "00" + claim) << 0;
        QTest::newRow("polygon") << oneValueRecord("00000047" "00" + claim) << 0;
        QTest::newRow("named user type") << oneValueRecord("0000007f" "00" "00000004" "41424300") << 0;
        QTest::newRow("invalid value") << oneValueRecord("00000000" "00") << 0;
        // 900 KB of lists inside lists.
        QTest::newRow("deep nesting")
            << QByteArray::fromHex("00000001" "78" "00000001" "00") + repeated(QByteArray::fromHex("00000009" "00" "00000001"), 100000)
            << 0;
        // Claims 2,147,483,647 values but holds one, whole. That value must not make the record
        // count as kept.
        QTest::newRow("value count beyond the file") << QByteArray::fromHex("00000001" "78" "7fffffff" "00" "00000002" "00" "00000001") << 0;
        // As a qint32 the count is -1. The good record before it is kept, hence 1.
        QTest::newRow("negative value count") << good + QByteArray::fromHex("00000001" "78" "ffffffff") << 1;
        // Only ffffffff marks a null byte array, so fffffff0 is a real length of nearly 4 GB.
        QTest::newRow("name longer than the file") << good + QByteArray::fromHex("fffffff0" "78") << 1;
        // The length is even, so a check for odd byte counts does not catch it. It has to be
        // compared with the two bytes that follow.
        QTest::newRow("string longer than the file") << oneValueRecord("0000000a" "00" "7ffffffe" "0041") << 0;
        // A string's length is in bytes of UTF-16, two per unit. All three bytes are present, so
        // the odd length alone is the damage.
        QTest::newRow("string of an odd byte count") << oneValueRecord("0000000a" "00" "00000003" "004100") << 0;
        QTest::newRow("null flag out of range") << oneValueRecord("00000002" "07" "00000001") << 0;
        // A good record opens with a four-byte length and the eight letters of "textEdit". Six
        // bytes end inside the name, and 14 in the next row end halfway through the count.
        QTest::newRow("cut in the name") << good + good.left(6) << 1;
        QTest::newRow("cut in the value count") << good + good.left(14) << 1;
        QTest::newRow("cut in a value") << good + good.left(good.size() - 1) << 1;
        // Three bytes are too few even for a name length. Leftover bytes count as damage, not as
        // the end of the file, but both records stay.
        QTest::newRow("trailing garbage") << good + good + QByteArray("xyz") << 2;
    }

    void hostileFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kept);
        QTemporaryDir dir;
        const QString path = dir.filePath("hostile.mac");
        writeBytes(path, bytes);
        Keymacro macro;
        const Keymacro::LoadResult result = macro.Load(path);
        QCOMPARE(int(result.status), int(Keymacro::LoadResult::Corrupt));
        QVERIFY(result.message.contains(QString::fromUtf8("壊れています")));
        QVERIFY(result.message.contains(path));
        QCOMPARE(macro.Count(), kept);
        // The whole records in the rows are all this same event, so any other content would come
        // from a damaged record. With kept at 0 the loop has nothing to check.
        for (const MacroEvent& e : macro.Events())
            QVERIFY(e == keyEvent("a", Qt::Key_A, 0));
    }

    void fifoAndOversizedFilesAreRefusedAndKeepTheMacro()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("fifo.mac");
        // A plain open of a FIFO for reading waits for a writer. None comes here, so a Load that
        // did so would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString big = dir.filePath("big.mac");
        {
            QFile f(big);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One byte over the limit, set by resizing so that no data has to be written. The
            // block closes the file before it is loaded.
            QVERIFY(f.resize(MacroFile::SizeLimit + 1));
        }
        Keymacro macro;
        macro.Append(keyEvent("a", Qt::Key_A, 0));
        for (const QString& path : {fifo, big}) {
            const Keymacro::LoadResult result = macro.Load(path);
            QCOMPARE(int(result.status), int(Keymacro::LoadResult::Refused));
            QVERIFY(result.message.contains(path));
            QCOMPARE(macro.Count(), 1);
        }
    }

    // A macro file is written as every file of ours: through a link to its
    // target, and never over a FIFO, which must not even be opened.
    void saveWritesThroughLinksAndRefusesAFifo()
    {
        QTemporaryDir dir;
        Keymacro macro;
        macro.Append(keyEvent("a", Qt::Key_A, 0));
        const QString target = dir.filePath("target.mac");
        writeBytes(target, "old");
        const QString link = dir.filePath("link.mac");
        QVERIFY(QFile::link(target, link));
        QVERIFY(macro.Save(link).saved);
        // Renaming a new file onto the link's own name would leave a regular file here and the old
        // bytes in the target.
        QVERIFY(QFileInfo(link).isSymLink());
        Keymacro back;
        QCOMPARE(int(back.Load(target).status), int(Keymacro::LoadResult::Loaded));
        QCOMPARE(back.Count(), 1);

        const QString fifo = dir.filePath("fifo.mac");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const Keymacro::SaveResult refused = macro.Save(fifo);
        QVERIFY(!refused.saved);
        QVERIFY(!refused.reason.isEmpty());
        struct stat st;
        // lstat looks at the name itself without opening it, and shows that the FIFO was not
        // replaced by a regular file.
        QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }

    // A macro save killed at any of its steps leaves the file's name
    // holding the previous macro or the new one, whole.
    void aSaveKilledAtAnyStepKeepsTheOldOrTheNewFile()
    {
        QTemporaryDir dir;
        Keymacro macro;
        macro.Append(keyEvent("a", Qt::Key_A, 0));
        macro.Append(keyEvent("b", Qt::Key_B, 0));
        const QByteArray previous = recordBytes(keyEvent("x", Qt::Key_X, 0));
        // A macro file is its records one after another, with no header. The two contents differ
        // in length and text, so a partly written file equals neither.
        const QByteArray next = recordBytes(keyEvent("a", Qt::Key_A, 0)) + recordBytes(keyEvent("b", Qt::Key_B, 0));
        int run = 0;
        QString path;
        // Gives each run a fresh file, m1.mac, m2.mac and so on, so leftovers of a killed run
        // cannot affect the next. The path is captured by reference, so save and check use the
        // file prepared last.
        const auto prepare = [&] {
            path = dir.filePath(QStringLiteral("m%1.mac").arg(++run));
            writeBytes(path, previous);
        };
        const auto save = [&] { return macro.Save(path).saved; };
        const auto check = [&](bool killed) {
            const QByteArray now = fileBytes(path);
            // A killed run may leave either content, but a run that finished must have the new
            // one.
            QVERIFY(now == next || (killed && now == previous));
        };
        const int killed = killAtEveryStep(prepare, save, check);
        // With no run killed, the check would have seen finished saves alone and proved nothing
        // about interruption.
        QVERIFY(killed > 0);
    }

    void valuesReadIntoKeyOrder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("order.mac");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QDataStream s(&f);
            // Written as key 3, key 0 and key 3 again. The count of 3 covers the repeated key, yet
            // the event ends with two values, and the later 67 replaces 66.
            s << QByteArray("textEdit") << qint32(3) << quint8(3) << QVariant(66) << quint8(0)
              << QVariant(QString("b")) << quint8(3) << QVariant(67);
        }
        Keymacro macro;
        QCOMPARE(int(macro.Load(path).status), int(Keymacro::LoadResult::Loaded));
        const MacroEvent& e = macro.Events().at(0);
        QCOMPARE(e.Values().keys(), (QList<uchar>{0, 3}));
        QCOMPARE(e.Value(3).toInt(), 67);
        // A key without a value gives an invalid QVariant, which converts to 0, so toInt alone
        // cannot tell a missing value from a stored 0.
        QVERIFY(!e.Value(5).isValid());
        QCOMPARE(e.Value(5).toInt(), 0);
    }
};

// With the GUI types known, as in the program: a stream reader would take
// a polygon too.
QTEST_MAIN(TestKeymacro)
#include "tst_keymacro.moc"
