// The input dialog with history: its ini file per history name, learning
// after OK only, Shift+Return, filtering as the user types, the arrow keys,
// deleting and reordering entries, the keyword history for "Insert-Word"
// and the folder variant.

#include "common/fifoguard.h"
#include "common/testenv.h"
#include "core/settings/keywordhistory.h"
#include "core/settings/settings.h"
#include "search/inputdialog.h"
#include "search/inputfolderdialog.h"
#include "search/tableview.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <functional>

// Most tests follow one pattern: writeHistory prepares the ini file, run opens the dialog and
// drives it with simulated keys and clicks, and storedHistory reads the file back to see what was
// really saved.
class TestInputDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstUseWritesIni();
    void learnsTrimmedToFront();
    void maximumFromIni();
    void shiftReturnKeepsHistory();
    void escapeWritesNothing();
    void fifoIniFileKeepsTheDefaults();
    void typingFilters();
    void arrowKeys();
    void shiftDeleteRemovesEntry();
    void reorder();
    void insertWordOffersKeywords();
    void unsafeNameStaysInFolder();
    void folderDialog();

private:
    // Runs InputWord with the dialog driven by drive; returns its result.
    bool run(QString& word, const QString& name, const std::function<int(InputDialog*)>& drive);
    void writeHistory(const QString& name, const QStringList& list, int max = 0);
    QStringList storedHistory(const QString& name);

    std::unique_ptr<TestAppDir> dir;
};

// Qt Test calls this before every test function and cleanup after it, also when the test failed,
// so each test starts with a folder of its own.
void TestInputDialog::init()
{
    dir = std::make_unique<TestAppDir>();
    Settings::Instance()->Load();
}

void TestInputDialog::cleanup()
{
    // The responder captured locals of the test by reference. It has to go before another dialog
    // could call it with those locals gone.
    Prompt::setDialogResponder(nullptr);
    dir.reset();
}

bool TestInputDialog::run(QString& word, const QString& name, const std::function<int(InputDialog*)>& drive)
{
    // The responder stands in for the user: it gets the dialog about to run, and the code it
    // returns is the dialog's result. InputWord's own result then tells whether the word was
    // accepted.
    Prompt::setDialogResponder([&](QDialog* d) {
        auto* dialog = qobject_cast<InputDialog*>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->show();
        // Handles the events from showing the dialog before drive sends any keys.
        QCoreApplication::processEvents();
        return drive(dialog);
    });
    return InputDialog::InputWord(nullptr, word, "タイトル", name, dir->path());
}

void TestInputDialog::writeHistory(const QString& name, const QStringList& list, int max)
{
    QSettings ini(InputDialog::iniPath(dir->path(), name), QSettings::IniFormat);
    ini.setValue("history/list", list);
    // With max 0 the key is left out, so the dialog falls back to its own limit.
    if (max > 0)
        ini.setValue("history/max", max);
}

QStringList TestInputDialog::storedHistory(const QString& name)
{
    QSettings ini(InputDialog::iniPath(dir->path(), name), QSettings::IniFormat);
    return ini.value("history/list").toStringList();
}

static int typeAndReturn(InputDialog* d, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The line may already hold a preset word. The new text goes in as key presses, so the dialog
    // reacts as it does to a typing user, and the result is what its own Return handling set.
    d->line()->clear();
    QTest::keyClicks(d->line(), text);
    QTest::keyClick(d->line(), Qt::Key_Return, mods);
    return d->result();
}

void TestInputDialog::firstUseWritesIni()
{
    QString word;
    QSize size;
    QVERIFY(run(word, "Contain", [&](InputDialog* d) {
        // Taken while the dialog is open; the size is checked after it has closed.
        size = d->size();
        return typeAndReturn(d, "abc");
    }));
    QCOMPARE(word, QString("abc"));
    QVERIFY(size.width() >= 440 && size.height() >= 400);
    // The path is spelled out here instead of asking iniPath, which pins the file name itself:
    // "input", the history name and ".ini". It also relies on the folder path ending in a slash.
    QSettings ini(dir->path() + "inputContain.ini", QSettings::IniFormat);
    QCOMPARE(ini.value("history/list").toStringList(), QStringList{"abc"});
    QCOMPARE(ini.value("history/learn").toBool(), true);
    QCOMPARE(ini.value("cursorLast").toBool(), true);
    QVERIFY(ini.value("size").toSize().isValid());
}

void TestInputDialog::learnsTrimmedToFront()
{
    writeHistory("Contain", {"b", "a", "c"});
    QString word;
    QVERIFY(run(word, "Contain", [](InputDialog* d) { return typeAndReturn(d, " a "); }));
    // The caller gets the word exactly as typed, blanks included; only the history stores it
    // trimmed.
    QCOMPARE(word, QString(" a "));
    QCOMPARE(storedHistory("Contain"), (QStringList{"a", "b", "c"}));
}

void TestInputDialog::maximumFromIni()
{
    writeHistory("Contain", {"a", "b", "c"}, 3);
    QString word;
    QVERIFY(run(word, "Contain", [](InputDialog* d) { return typeAndReturn(d, "d"); }));
    // The limit of 3 from the ini file holds: learning "d" pushes out "c".
    QCOMPARE(storedHistory("Contain"), (QStringList{"d", "a", "b"}));
}

void TestInputDialog::shiftReturnKeepsHistory()
{
    writeHistory("Contain", {"a", "b"});
    QString word;
    QVERIFY(run(word, "Contain", [](InputDialog* d) { return typeAndReturn(d, "zz", Qt::ShiftModifier); }));
    QCOMPARE(word, QString("zz"));
    QCOMPARE(storedHistory("Contain"), (QStringList{"a", "b"}));
    QSettings ini(InputDialog::iniPath(dir->path(), "Contain"), QSettings::IniFormat);
    // Shift+Return still accepts and writes the ini file; it only skips learning the word.
    QVERIFY(ini.contains("size"));
}

void TestInputDialog::escapeWritesNothing()
{
    writeHistory("Contain", {"a", "b"});
    QString word = "keep";
    QVERIFY(!run(word, "Contain", [](InputDialog* d) {
        // Row 0 is made current so that Shift+Delete has an entry to remove. The removal changes
        // only the open dialog, and Escape throws it away.
        d->table()->setCurrentIndex(d->table()->model()->index(0, 0));
        QTest::keyClick(d->line(), Qt::Key_Delete, Qt::ShiftModifier);
        QTest::keyClick(d->line(), Qt::Key_Escape);
        return d->result();
    }));
    QCOMPARE(word, QString("keep"));
    QCOMPARE(storedHistory("Contain"), (QStringList{"a", "b"}));
    QSettings ini(InputDialog::iniPath(dir->path(), "Contain"), QSettings::IniFormat);
    // The size is saved on accepting, so its absence shows that nothing was written at all.
    QVERIFY(!ini.contains("size"));
}

// The dialog's ini file as a FIFO: the dialog opens with its defaults and
// does not wait for a writer.
void TestInputDialog::fifoIniFileKeepsTheDefaults()
{
    // If the dialog read this content, the table would show two rows, a and b.
    FifoGuard fifo(InputDialog::iniPath(dir->path(), "Contain"), "[history]\nlist=a, b\n");
    QVERIFY(fifo.made());
    QString word;
    // Starting at -1 keeps "no rows shown" apart from a dialog that never opened.
    int shown = -1;
    QVERIFY(!run(word, "Contain", [&shown](InputDialog* d) {
        shown = d->table()->model()->rowCount();
        QTest::keyClick(d->line(), Qt::Key_Escape);
        return d->result();
    }));
    QVERIFY(!fifo.finish());
    QCOMPARE(shown, 0);
}

void TestInputDialog::typingFilters()
{
    writeHistory("Contain", {"abc", "xab", "ABd", "b"});
    QString word;
    run(word, "Contain", [](InputDialog* d) {
        QTest::keyClicks(d->line(), "ab");
        // QCOMPARE and QVERIFY leave the enclosing function with a plain return, which does not
        // compile in a lambda that returns int. Each check therefore sits in a small void lambda.
        // A failed check is still recorded, but the driving code goes on and closes the dialog.
        [&] { QCOMPARE(d->shownEntries(), (QStringList{"abc", "ABd"})); }();
        // While a filter hides entries, neighbouring rows need not be neighbours in the history,
        // and moving is switched off.
        [&] { QVERIFY(!d->findChild<QPushButton*>("btnUp")->isEnabled()); }();
        QTest::mouseClick(d->findChild<QCheckBox*>("chkInstr"), Qt::LeftButton);
        // Matching anywhere adds "xab" in its history place, between the two prefix matches.
        [&] { QCOMPARE(d->shownEntries(), (QStringList{"abc", "xab", "ABd"})); }();
        QTest::mouseClick(d->findChild<QCheckBox*>("chkCase"), Qt::LeftButton);
        // The click turns case sensitivity on, which drops "ABd"; the dialog starts out ignoring
        // case.
        [&] { QCOMPARE(d->shownEntries(), (QStringList{"abc", "xab"})); }();
        return int(QDialog::Rejected);
    });
}

void TestInputDialog::arrowKeys()
{
    writeHistory("Contain", {"one", "two", "three"});
    QString word;
    QVERIFY(run(word, "Contain", [](InputDialog* d) {
        QTest::keyClick(d->line(), Qt::Key_Down);
        [&] { QCOMPARE(d->line()->text(), QString("one")); }();
        // The text an arrow key puts into the line does not act as a filter; otherwise only "one"
        // would remain and the next arrow could not reach "two".
        [&] { QCOMPARE(d->shownEntries().size(), 3); }();
        QTest::keyClick(d->line(), Qt::Key_Down);
        QCoreApplication::processEvents();
        [&] { QCOMPARE(d->line()->text(), QString("two")); }();
        QTest::keyClick(d->line(), Qt::Key_Return);
        return d->result();
    }));
    QCOMPARE(word, QString("two"));
    // Return learns the picked entry like a typed one, so "two" moves to the front.
    QCOMPARE(storedHistory("Contain"), (QStringList{"two", "one", "three"}));

    // No rows: the first arrow empties the line.
    writeHistory("Empty", {});
    QVERIFY(!run(word, "Empty", [](InputDialog* d) {
        d->line()->setText("x");
        QTest::keyClick(d->line(), Qt::Key_Down);
        [&] { QCOMPARE(d->line()->text(), QString()); }();
        return int(QDialog::Rejected);
    }));
}

void TestInputDialog::shiftDeleteRemovesEntry()
{
    writeHistory("Contain", {"one", "two", "three"});
    QString word;
    QVERIFY(run(word, "Contain", [](InputDialog* d) {
        QTest::keyClick(d->line(), Qt::Key_Down);
        QTest::keyClick(d->line(), Qt::Key_Down);
        QCoreApplication::processEvents();
        QTest::keyClick(d->line(), Qt::Key_Delete, Qt::ShiftModifier);
        // The entry leaves both the full history and the rows on show, so the two stay in step.
        [&] { QCOMPARE(d->history(), (QStringList{"one", "three"})); }();
        [&] { QCOMPARE(d->shownEntries(), (QStringList{"one", "three"})); }();
        // The row that moved up is current and in the line.
        [&] { QCOMPARE(d->line()->text(), QString("three")); }();
        // Shift+Return saves the deletion without learning. A plain Return would move "three" to
        // the front and hide whether the order was kept.
        QTest::keyClick(d->line(), Qt::Key_Return, Qt::ShiftModifier);
        return d->result();
    }));
    QCOMPARE(storedHistory("Contain"), (QStringList{"one", "three"}));
}

void TestInputDialog::reorder()
{
    writeHistory("Contain", {"a", "b", "c"});
    QString word;
    QVERIFY(run(word, "Contain", [](InputDialog* d) {
        auto* up = d->findChild<QPushButton*>("btnUp");
        auto* down = d->findChild<QPushButton*>("btnDown");
        d->table()->setCurrentIndex(d->table()->model()->index(0, 0));
        // The first row has nowhere to go, so the click changes nothing.
        QTest::mouseClick(up, Qt::LeftButton);
        [&] { QCOMPARE(d->history(), (QStringList{"a", "b", "c"})); }();
        d->table()->setCurrentIndex(d->table()->model()->index(1, 0));
        // Swaps "b" in row 1 with "c" below it. The moved entry stays in the line, so another
        // click would move the same one.
        QTest::mouseClick(down, Qt::LeftButton);
        [&] { QCOMPARE(d->history(), (QStringList{"a", "c", "b"})); }();
        [&] { QCOMPARE(d->line()->text(), QString("b")); }();
        // Saves the new order as it is; a plain Return would learn "b" and put it first.
        QTest::keyClick(d->line(), Qt::Key_Return, Qt::ShiftModifier);
        return d->result();
    }));
    QCOMPARE(storedHistory("Contain"), (QStringList{"a", "c", "b"}));
}

void TestInputDialog::insertWordOffersKeywords()
{
    KeywordHistory* kh = Settings::Instance()->keywordHistory.get();
    QVERIFY(kh);
    kh->Add("older", true, false, false, 0);
    // The keyword added last is offered first.
    kh->Add("newer", true, false, false, 0);
    writeHistory("Insert-Word", {"ignored"});
    QString word = "preset";
    QVERIFY(run(word, "Insert-Word", [](InputDialog* d) {
        // The rows come from the keyword history and not from the ini file, so "ignored" is
        // missing. The preset word does not filter them either.
        [&] { QCOMPARE(d->shownEntries(), (QStringList{"newer", "older"})); }();
        [&] { QCOMPARE(d->line()->text(), QString("preset")); }();
        QTest::keyClick(d->line(), Qt::Key_Return);
        return d->result();
    }));
    QCOMPARE(word, QString("preset"));
    // Saving replaces the stored list with the word in front of the offered keywords, so "ignored"
    // is gone from the file too.
    QCOMPARE(storedHistory("Insert-Word"), (QStringList{"preset", "newer", "older"}));
}

void TestInputDialog::unsafeNameStaysInFolder()
{
    QString word;
    QVERIFY(run(word, "../escape", [](InputDialog* d) { return typeAndReturn(d, "x"); }));
    // These are two places a name pasted in unchanged could lead to: the parent folder, or a
    // subfolder called "input..".
    QVERIFY(!QFile::exists(dir->path() + "../inputescape.ini"));
    QVERIFY(!QFile::exists(dir->path() + "input../escape.ini"));
    QVERIFY(QFile::exists(InputDialog::iniPath(dir->path(), "../escape")));
    QVERIFY(InputDialog::iniPath(dir->path(), "../escape").startsWith(dir->path() + "input"));
    // With the folder cut off, no slash may remain, so the file lies directly in the folder.
    QVERIFY(!InputDialog::iniPath(dir->path(), "../escape").mid(dir->path().size()).contains('/'));
}

void TestInputDialog::folderDialog()
{
    PromptRecorder prompts;
    // This test sets its own responder because run() calls InputWord, while the folder variant is
    // opened through InputFolder.
    Prompt::setDialogResponder([&](QDialog* d) {
        auto* dialog = qobject_cast<InputDialog*>(d);
        dialog->show();
        // With an empty line the folder button opens the chooser in the ini
        // folder; cancel.
        dialog->line()->clear();
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnClear"), Qt::LeftButton);
        [&] { QCOMPARE(dialog->line()->text(), QString()); }();
        // Queues the chooser's answer for the next click. The click before it found the queue
        // empty, which counts as cancelling and leaves the line empty. The chosen "/data" arrives
        // with a slash added.
        prompts.files.append(QStringList{"/data"});
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnClear"), Qt::LeftButton);
        [&] { QCOMPARE(dialog->line()->text(), QString("/data/")); }();
        dialog->line()->setText("C:\\work\\src");
        QTest::keyClick(dialog->line(), Qt::Key_Return);
        return dialog->result();
    });
    QString word = "unchanged";
    QVERIFY(InputFolderDialog::InputFolder(nullptr, word, "追加する検索パス", "SearchPath", dir->path()));
    // The caller gets forward slashes, while the history keeps the text as it was typed.
    QCOMPARE(word, QString("C:/work/src"));
    QCOMPARE(storedHistory("SearchPath"), QStringList{"C:\\work\\src"});
    QCOMPARE(prompts.fileRequests.size(), 2);
    // The folder path ends in a slash, so QFileInfo::path() gives that same folder without the
    // slash and not its parent.
    QCOMPARE(prompts.fileRequests.at(0).folder, QFileInfo(dir->path()).path());
    QCOMPARE(prompts.fileRequests.at(0).caption, QString("フォルダを選択してください"));
}

QTEST_MAIN(TestInputDialog)
#include "tst_inputdialog.moc"
