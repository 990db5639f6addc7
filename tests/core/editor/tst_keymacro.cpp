// The key-macro store and its file: save and load round trip, reloading
// the last file, damaged and foreign files.

#include "core/editor/keymacro.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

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

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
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
        macro.Append(keyEvent("\x03", Qt::Key_C, int(Qt::ControlModifier)));
        QVERIFY(macro.Save(path));

        Keymacro loaded;
        QCOMPARE(int(loaded.Load(path)), int(Keymacro::LoadResult::Loaded));
        QCOMPARE(loaded.Count(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(loaded.Events().at(i) == macro.Events().at(i));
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
        e.SetValue(3, 65);
        e.SetValue(1, 7);
        macro.Append(e);
        QVERIFY(macro.Save(path));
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
        QVERIFY(!macro.Save(dir.filePath("none.mac")));
        QVERIFY(!QFile::exists(dir.filePath("none.mac")));
    }

    void emptyFileIsAnEmptyMacro()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath("empty.mac"), QByteArray());
        Keymacro macro;
        macro.Append(keyEvent("a", Qt::Key_A, 0));
        QCOMPARE(int(macro.Load(dir.filePath("empty.mac"))), int(Keymacro::LoadResult::Loaded));
        QCOMPARE(macro.Count(), 0);
    }

    void missingFileKeepsTheMacro()
    {
        QTemporaryDir dir;
        Keymacro macro;
        macro.Append(keyEvent("a", Qt::Key_A, 0));
        QCOMPARE(int(macro.Load(dir.filePath("gone.mac"))), int(Keymacro::LoadResult::CannotOpen));
        QCOMPARE(macro.Count(), 1);
        QCOMPARE(macro.FileName(), dir.filePath("gone.mac"));
    }

    void nullNameReloadsTheLastFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("m.mac");
        Keymacro macro;
        macro.Append(keyEvent("x", Qt::Key_X, 0));
        QVERIFY(macro.Save(path));
        macro.Append(keyEvent("y", Qt::Key_Y, 0));
        QCOMPARE(int(macro.Load()), int(Keymacro::LoadResult::Loaded));
        QCOMPARE(macro.Count(), 1);
    }

    void damagedFileStopsAtTheDamage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("m.mac");
        Keymacro macro;
        macro.Append(keyEvent("a", Qt::Key_A, 0));
        macro.Append(keyEvent("b", Qt::Key_B, 0));
        QVERIFY(macro.Save(path));
        // The second record cut in the middle of a value.
        const QByteArray whole = fileBytes(path);
        writeBytes(path, whole.left(whole.size() - 3));
        Keymacro loaded;
        QCOMPARE(int(loaded.Load(path)), int(Keymacro::LoadResult::Corrupt));
        QCOMPARE(loaded.Count(), 1);
        QVERIFY(loaded.Events().at(0) == macro.Events().at(0));
    }

    void foreignFileIsDamaged()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath("text.mac"), "hello, this is no macro file\n");
        Keymacro macro;
        QCOMPARE(int(macro.Load(dir.filePath("text.mac"))), int(Keymacro::LoadResult::Corrupt));
    }

    void valuesReadIntoKeyOrder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("order.mac");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QDataStream s(&f);
            s << QByteArray("textEdit") << qint32(3) << quint8(3) << QVariant(66) << quint8(0)
              << QVariant(QString("b")) << quint8(3) << QVariant(67);
        }
        Keymacro macro;
        QCOMPARE(int(macro.Load(path)), int(Keymacro::LoadResult::Loaded));
        const MacroEvent& e = macro.Events().at(0);
        QCOMPARE(e.Values().keys(), (QList<uchar>{0, 3}));
        QCOMPARE(e.Value(3).toInt(), 67);
        QVERIFY(!e.Value(5).isValid());
        QCOMPARE(e.Value(5).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestKeymacro)
#include "tst_keymacro.moc"
