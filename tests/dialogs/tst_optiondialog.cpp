/*
 * Tests the options dialog page by page: stored values, command keys, colours and histories. Most
 * runs go through Popup, where a responder plays the user and its return value stands for OK or
 * Cancel; other tests build the dialog on the current Settings and inspect its widgets. Accepted
 * values go into the Settings singleton and reach tavrin.ini with SaveOptions(), while command
 * keys and regular-expression presets have files of their own. PromptRecorder supplies queued
 * answers and file names and collects the messages shown. init() rebuilds files, settings and
 * recorder before each test, and cleanup() removes the recorder and the colour chooser.
 */
#include "dialogs/optiondialog.h"

#include "common/fifoguard.h"
#include "common/testenv.h"
#include "core/settings/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <functional>

namespace {

// Every key and value of an ini file.
QMap<QString, QString> iniContents(const QString& path)
{
    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    QMap<QString, QString> out;
    // QSettings reads a value with unquoted commas as a list, and toString() gives an empty text
    // for a list of several items. Joining the items keeps them comparable: "a, b" becomes "a|b",
    // and a plain value stays as it is.
    for (const QString& key : ini.allKeys())
        out.insert(key, ini.value(key).toStringList().join(QLatin1Char('|')));
    return out;
}

// The colour swatches of the colour page: the labels painted on a
// background of their own.
QList<QLabel*> swatchesOf(QDialog* dialog)
{
    QList<QLabel*> swatches;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        // The background in the style sheet is the mark of a swatch, so a label that gets one for
        // another reason would change the count in swatchTextOnItsOwnColour.
        if (label->styleSheet().contains(QLatin1String("background-color")))
            swatches << label;
    }
    return swatches;
}

template <typename T>
T* child(QDialog* dialog, const char* name)
{
    // Both type and name must match; a control of that name but another class also ends the run,
    // with its name in the message, instead of failing later on a null pointer.
    T* w = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Runs the options dialog through Popup; play changes its controls before
// OK (or Cancel).
bool runOptions(std::function<void(QDialog*)> play, bool ok = true, bool* keysChanged = nullptr)
{
    // The lambda refers to play and ok by reference. That holds because Popup returns before this
    // function does, and the responder is taken out right afterwards. play returns nothing, so the
    // QtTest macros, which leave with a plain return, can be used inside it.
    Prompt::setDialogResponder([&](QDialog* dialog) {
        play(dialog);
        return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    QList<CmdKeyRecord> records;
    bool changed = false;
    const bool result = optionDialog::Popup(&records, &changed);
    Prompt::setDialogResponder(nullptr);
    // Callers that do not care about the command keys pass no pointer.
    if (keysChanged)
        *keysChanged = changed;
    return result;
}

// The data is built for the key tests: zoomAct claims the Ctrl+O that openAct already has, and
// copyAct has a short name but no key. There are five commands in total, three of which end up
// showing a key.
const char* const keyFile =
    "[shortcuts]\n"
    "openAct=Ctrl+O\n"
    "saveAct=Ctrl+S\n"
    "closeAct=Ctrl+W\n"
    "zoomAct=Ctrl+O\n"
    "[shortnames]\n"
    "openAct=開く\n"
    "saveAct=保存\n"
    "closeAct=閉じる\n"
    "zoomAct=拡大\n"
    "copyAct=コピー\n";

// A user script holds Ctrl+J in its own file, so a command can collide with a key that is not in
// tavrin.key.
const char* const scriptFile =
    "[shortcuts]\n"
    "userScriptAct01=Ctrl+J\n"
    "[shortnames]\n"
    "userScriptAct01=スクリプト\n";

}  // namespace

class TestOptionDialog : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    // Made in init() and deleted in cleanup(), so messages and queued answers do not pass from one
    // test to the next.
    PromptRecorder* prompts = nullptr;

    QString ini() const { return appDir.path() + "tavrin.ini"; }

private slots:
    // The order matters: old files go first, the key files are written next, and only then does
    // Load() read the settings. With tavrin.ini gone, Load() has no values of an earlier test to
    // read.
    void init()
    {
        for (const char* name : {"tavrin.ini", "tavrin.key", "userscript.ini", "pattern.ini", "scheme.ini"})
            QFile::remove(appDir.path() + name);
        appDir.write("tavrin.key", keyFile);
        appDir.write("userscript.ini", scriptFile);
        Settings::Instance()->Load();
        prompts = new PromptRecorder;
    }
    void cleanup()
    {
        delete prompts;
        prompts = nullptr;
        // The chooser is static, and a test may give it a lambda that refers to its own locals, so
        // it must not outlive the test.
        optionDialog::setColorChooser(nullptr);
    }

    void formHasItsPages()
    {
        QList<CmdKeyRecord> records;
        optionDialog dialog(&records);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Option"));
        auto* tabs = child<QTabWidget>(&dialog, "tabWidget");
        // The order of the pages is part of the stored state: the index of the open page is saved
        // under optabidx, so moving a page would make an old index open another one.
        const QStringList titles{"編集", "表示設定と色", "テキスト整形", "ツール", "コマンドキー", "履歴編集"};
        const QStringList pages{"tab", "tab_7", "tab_3", "tab_5", "tab_4", "tab_2"};
        QCOMPARE(tabs->count(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(tabs->tabText(i), titles.at(i));
            QCOMPARE(tabs->widget(i)->objectName(), pages.at(i));
        }
        QCOMPARE(child<QSpinBox>(&dialog, "codechksize")->minimum(), 4196);
        QCOMPARE(child<QSpinBox>(&dialog, "tabcolm")->maximum(), 12);
        QCOMPARE(child<QComboBox>(&dialog, "cb_codeset")->count(), 13);
        // Entry 2 is the list of regular-expression presets; the history tests select it by the
        // same number through grphistory.
        QCOMPARE(child<QComboBox>(&dialog, "cbo_histname")->itemText(2), QStringLiteral("正規表現一括置換パターン"));
        for (int n = 1; n <= 6; ++n) {
            // The names run from btnHelp_1 to btnHelp_6. The byte array behind constData() lives
            // to the end of the full expression, which is long enough for the call.
            auto* help = child<QPushButton>(&dialog, QStringLiteral("btnHelp_%1").arg(n).toLatin1().constData());
            QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
        }
    }

    // OK without touching a control stores every value as it was; the
    // key file and the pattern file stay as they are.
    void okWithoutEditsChangesNothing()
    {
        Settings* s = Settings::Instance();
        // The start values include ones a control could easily alter: a size limit above the
        // form's range and two font families that are not installed. Copying the controls back
        // blindly would change them.
        s->maxFileSize = 50;
        s->newfile_codeset = 0;
        s->backuppath = QStringLiteral("bak");
        s->font_text.setFamily(QStringLiteral("No Such Font Family"));
        s->font_inp.setFamily(QStringLiteral("Another Missing Family"));
        s->sort_history = QStringList{"a", "b"};
        s->grphistory = 2;
        appDir.write("pattern.ini", "[Pattern]\nhistory=x, y\n");
        // Saved once before the dialog, so that the comparison has a baseline written by the same
        // code.
        QVERIFY(s->SaveOptions().ok());
        const QMap<QString, QString> before = iniContents(ini());
        const QByteArray keysBefore = appDir.read("tavrin.key");
        // Compared byte by byte: a rewrite with the same entries but another layout, such as "x,y"
        // for "x, y", would also show.
        const QByteArray patternsBefore = appDir.read("pattern.ini");

        QVERIFY(runOptions([](QDialog*) {}));
        QVERIFY(s->SaveOptions().ok());
        const QMap<QString, QString> after = iniContents(ini());
        // Walks over the keys that existed before, so a changed or lost value fails with its key
        // named, while a newly added key is accepted.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(),
                qPrintable(it.key() + ": " + it.value() + " -> " + after.value(it.key())));
        QCOMPARE(appDir.read("tavrin.key"), keysBefore);
        QCOMPARE(appDir.read("pattern.ini"), patternsBefore);
        QCOMPARE(prompts->messages.size(), 0);
    }

    // The pattern fields show patterns as the find bars and input dialogs
    // show them, in the input font.
    void patternFieldsShowTheInputFont_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("line head") << "lineTopChar";
        QTest::newRow("line end") << "lineEndChar";
        QTest::newRow("next line head") << "kinsokutop";
        QTest::newRow("kinsoku") << "kinsokuchar";
    }

    void patternFieldsShowTheInputFont()
    {
        QFETCH(QString, field);
        Settings* s = Settings::Instance();
        // Set before the dialog is built, with a family and a size to be compared separately.
        s->font_inp = QFont(QStringLiteral("DejaVu Sans Mono"), 11);
        QList<CmdKeyRecord> records;
        optionDialog dialog(&records);
        const QFont shown = child<QLineEdit>(&dialog, field.toLatin1().constData())->font();
        QCOMPARE(shown.family(), s->font_inp.family());
        QCOMPARE(shown.pointSize(), s->font_inp.pointSize());
    }

    // A key the compare program stores too (its blank option) keeps what
    // that program stored after this one started, when OK changes nothing.
    void okWithoutEditsKeepsTheCompareProgramsKeys()
    {
        Settings* s = Settings::Instance();
        // The settings in memory say true while the file is then changed to false behind their
        // back. An OK without edits has to leave the false in place, so an untouched value may not
        // be written over the file.
        QVERIFY(s->whitespace);
        {
            QSettings file(ini(), QSettings::IniFormat);
            file.setValue("whitespace", false);
        }
        QVERIFY(runOptions([](QDialog*) {}));
        QVERIFY(s->SaveOptions().ok());
        QCOMPARE(iniContents(ini()).value("whitespace"), QString("false"));
    }

    void storedValues_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");

        // The stored number is not the position in the list: entry 8 is kept as 9. Code that reads
        // the key has to translate it back.
        QTest::newRow("codeset UTF-16LE Bom") << "cb_codeset" << QVariant(8) << "newfile/codeset" << "9";
        QTest::newRow("line break LF") << "cb_crlf" << QVariant(1) << "newfile/lb" << "1";
        // Folder and program paths are stored with forward slashes, and the backup folder also
        // loses separators at its ends. Tool parameters, in a row below, keep their backslashes,
        // since they are not treated as paths.
        QTest::newRow("backup sub folder") << "le_backpath" << QVariant("sub\\bak") << "backuppath" << "sub/bak";
        QTest::newRow("backup folder in separators") << "le_backpath" << QVariant("\\bak\\") << "backuppath" << "bak";
        QTest::newRow("compare tool path") << "le_winmerge" << QVariant("C:\\tools\\merge.exe") << "winmerge"
                                           << "C:/tools/merge.exe";
        QTest::newRow("program path") << "le_exec2" << QVariant("tools\\x") << "exec/prog2" << "tools/x";
        QTest::newRow("parameters keep backslashes") << "le_para1" << QVariant("a\\b") << "exec/para1" << "a\\b";
        QTest::newRow("empty pattern") << "lineEndChar" << QVariant("") << "lineEndChar" << "";
        // The spin box raises 1 to its minimum of 2 when the value is set, and 2 is what gets
        // stored.
        QTest::newRow("fold column clamped") << "byretcolum" << QVariant(1) << "byretcolum" << "2";
        QTest::newRow("file size limit") << "maxFileSize" << QVariant(15) << "maxFileSize" << "15";
        QTest::newRow("page index") << "tabWidget" << QVariant(3) << "optabidx" << "3";
        QTest::newRow("tab marks off") << "chk_tab" << QVariant(false) << "tab" << "false";
        QTest::newRow("kinsoku on") << "grp_kinsoku" << QVariant(true) << "grp_kinsoku" << "true";
        QTest::newRow("save before tool") << "chk_fsave3" << QVariant(true) << "exec/save3" << "true";
        QTest::newRow("input font bold") << "ckbox1" << QVariant(true) << "font/inp_bold" << "true";
        QTest::newRow("editor font size") << "fontsize3" << QVariant(20) << "font/text_pointSize" << "20";
    }

    void storedValues()
    {
        QFETCH(QString, control);
        QFETCH(QVariant, value);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QVERIFY(runOptions([&](QDialog* dialog) {
            // Looked up as a plain QObject because the class differs from row to row; the casts
            // below find the class and so decide how the value is read: as an index, a text, a
            // number or a check state.
            QObject* w = dialog->findChild<QObject*>(control);
            QVERIFY(w);
            if (auto* box = qobject_cast<QComboBox*>(w))
                box->setCurrentIndex(value.toInt());
            else if (auto* edit = qobject_cast<QLineEdit*>(w))
                edit->setText(value.toString());
            else if (auto* spin = qobject_cast<QSpinBox*>(w))
                spin->setValue(value.toInt());
            else if (auto* tabs = qobject_cast<QTabWidget*>(w))
                tabs->setCurrentIndex(value.toInt());
            else if (auto* check = qobject_cast<QCheckBox*>(w))
                check->setChecked(value.toBool());
            else if (auto* group = qobject_cast<QGroupBox*>(w))
                group->setChecked(value.toBool());
        }));
        // OK fills the settings in memory; this call writes them, so the file is read after it.
        QVERIFY(Settings::Instance()->SaveOptions().ok());
        QCOMPARE(iniContents(ini()).value(key), stored);
    }

    void storedValuesShowClamped()
    {
        Settings* s = Settings::Instance();
        // Each value lies outside what its control offers: 1 shows as 2, 16 as 12 and 100 as 4196.
        // The code set 4 shows as UTF-8.
        s->byretcolum = 1;
        s->tabcolm = 16;
        s->codechksize = 100;
        s->newfile_codeset = 4;
        QList<CmdKeyRecord> records;
        optionDialog dialog(&records);
        QCOMPARE(child<QSpinBox>(&dialog, "byretcolum")->value(), 2);
        QCOMPARE(child<QSpinBox>(&dialog, "tabcolm")->value(), 12);
        QCOMPARE(child<QSpinBox>(&dialog, "codechksize")->value(), 4196);
        QCOMPARE(child<QComboBox>(&dialog, "cb_codeset")->currentText(), QStringLiteral("UTF-8"));
        // The default limit lies above the form's range; it is shown, not cut.
        QCOMPARE(child<QSpinBox>(&dialog, "maxFileSize")->value(), 50);
    }

    void cancelLeavesFiles()
    {
        appDir.write("pattern.ini", "[Pattern]\nhistory=x\n");
        const QByteArray keys = appDir.read("tavrin.key");
        bool keysChanged = true;
        // One edit goes to the settings and one to the pattern history, so the checks cover both
        // kinds of storage: tabcolm stays 4, the pattern file keeps its bytes and tavrin.ini is
        // not even created.
        QVERIFY(!runOptions(
            [](QDialog* dialog) {
                child<QSpinBox>(dialog, "tabcolm")->setValue(8);
                child<QPushButton>(dialog, "push_histAllDel")->click();
            },
            false, &keysChanged));
        QVERIFY(!QFile::exists(ini()));
        QCOMPARE(appDir.read("tavrin.key"), keys);
        QCOMPARE(appDir.read("pattern.ini"), QByteArray("[Pattern]\nhistory=x\n"));
        QCOMPARE(Settings::Instance()->tabcolm, 4);
    }

    // ---- Command keys ----

    void keyListAndFilters()
    {
        QList<CmdKeyRecord> records;
        optionDialog dialog(&records);
        auto* table = child<QTableView>(&dialog, "tblCmdKeys");
        QAbstractItemModel* model = table->model();
        // Sorted without regard to case; the user script is not shown.
        QStringList shown;
        // Column 0 holds the command name. The rows are read through the model, so this is the
        // order the user sees.
        for (int r = 0; r < model->rowCount(); ++r)
            shown << model->index(r, 0).data().toString();
        QCOMPARE(shown, (QStringList{"closeAct", "copyAct", "openAct", "saveAct", "zoomAct"}));
        QCOMPARE(table->currentIndex().row(), 0);
        // The refused duplicate shows no key and is reported.
        QCOMPARE(model->index(4, 2).data().toString(), QString());
        QVERIFY(child<QTextEdit>(&dialog, "txtEdit")->toPlainText().contains("zoomAct"));

        // The filter ignores case, so "ctrl" finds the keys of closeAct, openAct and saveAct.
        // zoomAct does not count, because its duplicate key was refused.
        child<QLineEdit>(&dialog, "le_filter3")->setText("ctrl");
        QCOMPARE(model->rowCount(), 3);
        // The filters narrow each other: of the three rows left, one has a short name with this
        // character. Clearing both brings back the five rows.
        child<QLineEdit>(&dialog, "le_filter2")->setText("保");
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("saveAct"));
        child<QLineEdit>(&dialog, "le_filter2")->clear();
        child<QLineEdit>(&dialog, "le_filter3")->clear();
        QCOMPARE(model->rowCount(), 5);
    }

    // Covers the outcomes of giving a command a key: free, taken by another command, reserved,
    // removed, or held by a user script. wantKeys names the commands worth checking, not the whole
    // file. paneLines is how many lines the text pane gains, and changed is what Popup reports to
    // its caller.
    void editKey_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("answer");  // to the conflict question
        QTest::addColumn<QString>("wantKeys");  // "command=key;..." in tavrin.key afterwards
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("paneLines");

        // zoomAct still has Ctrl+O in the file afterwards, although the dialog shows no key for
        // it: a duplicate refused on display is not erased from storage.
        QTest::newRow("new key") << "copyAct" << "コピー" << "Ctrl+Shift+C" << int(QMessageBox::Yes)
                                 << "copyAct=Ctrl+Shift+C;openAct=Ctrl+O;saveAct=Ctrl+S;zoomAct=Ctrl+O" << true << 0;
        // With Yes, Ctrl+S moves to copyAct and saveAct is stored with an empty key. With No, in
        // the next row, nothing moves and Popup reports no change.
        QTest::newRow("taken, clear the other") << "copyAct" << "コピー" << "Ctrl+S" << int(QMessageBox::Yes)
                                                << "copyAct=Ctrl+S;saveAct=;openAct=Ctrl+O" << true << 2;
        QTest::newRow("taken, keep the other") << "copyAct" << "コピー" << "Ctrl+S" << int(QMessageBox::No)
                                               << "saveAct=Ctrl+S;openAct=Ctrl+O" << false << 1;
        QTest::newRow("reserved") << "copyAct" << "コピー" << "Alt+F4" << int(QMessageBox::Yes)
                                  << "openAct=Ctrl+O" << false << 1;
        QTest::newRow("cleared") << "openAct" << "開く" << "" << int(QMessageBox::Yes) << "openAct=;saveAct=Ctrl+S"
                                 << true << 0;
        QTest::newRow("user script key") << "copyAct" << "コピー" << "Ctrl+J" << int(QMessageBox::No)
                                         << "openAct=Ctrl+O" << false << 1;
        // The key is the one the command already has, so there is no conflict and no new line in
        // the pane; the new short name alone counts as a change.
        QTest::newRow("short name kept") << "saveAct" << "上書き" << "Ctrl+S" << int(QMessageBox::Yes)
                                         << "saveAct=Ctrl+S" << true << 0;
    }

    void editKey()
    {
        QFETCH(QString, command);
        QFETCH(QString, shortName);
        QFETCH(QString, key);
        QFETCH(int, answer);
        QFETCH(QString, wantKeys);
        QFETCH(bool, changed);
        QFETCH(int, paneLines);

        prompts->answers << QMessageBox::StandardButton(answer);
        // Starts at a value no row expects, so a responder that was not reached for the options
        // dialog would fail the comparison.
        int paneAdded = -1;
        // The key-capture dialog answers with the key and the short name;
        // then the options dialog is accepted.
        Prompt::setDialogResponder([&](QDialog* dialog) {
            // The responder runs nested. The options dialog comes first, and the double click
            // below opens the capture dialog, which arrives here again and takes the other branch
            // before emit returns.
            if (dialog->objectName() == QLatin1String("optionDialog")) {
                auto* table = child<QTableView>(dialog, "tblCmdKeys");
                auto* pane = child<QTextEdit>(dialog, "txtEdit");
                // Counts the lines that are not empty. The difference is what matters, since the
                // pane already holds the report about zoomAct when the dialog opens.
                const auto lines = [pane] { return pane->toPlainText().split('\n', Qt::SkipEmptyParts).size(); };
                const int before = lines();
                QAbstractItemModel* model = table->model();
                for (int r = 0; r < model->rowCount(); ++r) {
                    // The row is searched by name because its place depends on the sorting.
                    if (model->index(r, 0).data().toString() == command) {
                        emit table->doubleClicked(model->index(r, 0));
                        // Leaves the loop at once, since the edit may have changed the rows of the
                        // model.
                        break;
                    }
                }
                paneAdded = lines() - before;
                return int(QDialog::Accepted);
            }
            child<QLineEdit>(dialog, "le_cmdname")->setText(shortName);
            child<QLineEdit>(dialog, "le_shortcut")->setText(key);
            return int(QDialog::Accepted);
        });
        QList<CmdKeyRecord> records;
        bool keysChanged = false;
        QVERIFY(optionDialog::Popup(&records, &keysChanged));
        Prompt::setDialogResponder(nullptr);
        QCOMPARE(keysChanged, changed);
        QCOMPARE(paneAdded, paneLines);

        QSettings file(appDir.path() + "tavrin.key", QSettings::IniFormat);
        file.setIniCodec("UTF-8");
        for (const QString& pair : wantKeys.split(';')) {
            // An expected empty key, as in "saveAct=", splits into the name and an empty text, so
            // clearing a key is checked like setting one.
            const QStringList kv = pair.split('=');
            QCOMPARE(file.value("shortcuts/" + kv.at(0)).toString(), kv.at(1));
        }
        // Compared in each row of the data. Where the key is refused, the row uses the short name
        // the command already has, so the check holds with or without an edit.
        QCOMPARE(file.value("shortnames/" + command).toString(), shortName);
        // The user script's key lives in its own file.
        QVERIFY(!file.contains("shortcuts/userScriptAct01"));
    }

    // ---- Colours ----

    void windowColoursAreDerived()
    {
        QList<CmdKeyRecord> records;
        optionDialog dialog(&records);
        optionDialog::setColorChooser([](QWidget*, const QColor&) { return QColor(255, 0, 0); });
        child<QPushButton>(&dialog, "pb_base")->click();
        // A reference to the colours the dialog works on: the checks after later clicks read the
        // new state through it, so WorkingColors() must not hand out a copy.
        const ColorScheme& c = dialog.WorkingColors();
        // One choice sets four palette colours of the same red, told apart by their alpha: 255 for
        // the base, 170 for the window and the alternate base, 204 for the button.
        QCOMPARE(c.color(ColorScheme::PaletteBase), QColor(255, 0, 0, 255));
        QCOMPARE(c.color(ColorScheme::PaletteWindow), QColor(255, 0, 0, 170));
        QCOMPARE(c.color(ColorScheme::PaletteAlternateBase), QColor(255, 0, 0, 170));
        QCOMPARE(c.color(ColorScheme::PaletteButton), QColor(255, 0, 0, 204));
        optionDialog::setColorChooser([](QWidget*, const QColor&) { return QColor(0x12, 0x34, 0x80); });
        child<QPushButton>(&dialog, "pb_text")->click();
        // The bright text follows from the chosen text colour: #123480 has 0x80 as its largest
        // part, and the result is a pure red of 0x80.
        QCOMPARE(c.color(ColorScheme::PaletteBrightText).name(), QStringLiteral("#800000"));
        QCOMPARE(c.color(ColorScheme::PaletteText).name(), QStringLiteral("#123480"));
        // A cancelled colour dialog changes nothing.
        optionDialog::setColorChooser([](QWidget*, const QColor&) { return QColor(); });
        child<QPushButton>(&dialog, "pb_c01")->click();
        QCOMPARE(c.color(ColorScheme::BackColor), ColorScheme::defaultColor(ColorScheme::BackColor));
    }

    // A notice is due when a colour of the window palette changes. An editor colour changes
    // without one, and the dark preset gives one notice although it sets many colours together.
    void paletteNotice_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("notices");
        QTest::newRow("editor colour only") << "pb_c02" << 0;
        QTest::newRow("palette colour") << "pb_text" << 1;
        QTest::newRow("dark preset") << "pb_dark" << 1;
    }

    void paletteNotice()
    {
        QFETCH(QString, button);
        QFETCH(int, notices);
        optionDialog::setColorChooser([](QWidget*, const QColor&) { return QColor(1, 2, 3); });
        QVERIFY(runOptions([&](QDialog* dialog) { dialog->findChild<QPushButton*>(button)->click(); }));
        int shown = 0;
        // The comparison adds 0 or 1, so other messages do not disturb the count.
        for (const Prompt::Message& m : prompts->messages)
            shown += m.title == QLatin1String("Palette Change");
        QCOMPARE(shown, notices);
        if (button == QLatin1String("pb_c02"))
            QCOMPARE(Settings::Instance()->color_forecolor, QColor(1, 2, 3));
    }

    void schemeRoundTrip()
    {
        const QString path = appDir.path() + "scheme.ini";
        ColorScheme saved;
        saved.loadFrom(*Settings::Instance());
        saved.applyDarkPreset();
        saved.setColor(ColorScheme::LockTabColor, QColor("#123456"));
        // The alpha of 40 is there on purpose: the file keeps no alpha, so this colour has to come
        // back opaque.
        saved.setColor(ColorScheme::PaletteLink, QColor(10, 20, 30, 40));
        QVERIFY(saved.saveFile(path));
        QSettings file(path, QSettings::IniFormat);
        QCOMPARE(file.childGroups(), (QStringList{"color", "palette"}));
        file.beginGroup("color");
        // The file holds 22 editor colours and 13 palette colours, 35 keys in two groups. A role
        // added to the scheme file changes one of these numbers.
        QCOMPARE(file.childKeys().size(), 22);
        file.endGroup();
        file.beginGroup("palette");
        QCOMPARE(file.childKeys().size(), 13);
        file.endGroup();

        ColorScheme loaded;
        // An empty invalidKeys means that the loader understood each value the save wrote.
        QVERIFY(loaded.loadFile(path).invalidKeys.isEmpty());
        for (int i = 0; i < ColorScheme::RoleCount; ++i) {
            const auto role = ColorScheme::Role(i);
            QColor want = saved.color(role);
            // The expected colour is the saved one made opaque, so QColor(10, 20, 30, 40) is
            // compared as (10, 20, 30, 255).
            want.setAlpha(255);
            QCOMPARE(loaded.color(role), want);
        }
    }

    void schemeLoadThroughTheDialog()
    {
        // One value is good, one names no colour, and the other keys are missing, so a single load
        // covers the three cases.
        appDir.write("scheme.ini", "[color]\nbackcolor=#102030\nforecolor=no colour\n");
        // Queued for the file question that the load button asks; without an entry the click would
        // have no file to work on.
        prompts->files << QStringList{appDir.path() + "scheme.ini"};
        QVERIFY(runOptions([](QDialog* dialog) {
            child<QPushButton>(dialog, "pb_c02");  // present
            child<QPushButton>(dialog, "btnColorLoad")->click();
        }));
        const Settings* s = Settings::Instance();
        QCOMPARE(s->color_backcolor, QColor("#102030"));
        // The value that names no colour keeps the colour and is reported.
        QCOMPARE(s->color_forecolor, ColorScheme::defaultColor(ColorScheme::ForeColor));
        QVERIFY(s->color_forecolor.isValid());
        bool reported = false;
        for (const Prompt::Message& m : prompts->messages)
            reported |= m.kind == Prompt::Warning && m.text.contains("color/forecolor");
        QVERIFY(reported);
        // Missing keys give the settings defaults.
        QCOMPARE(s->color_keywordcolor, ColorScheme::defaultColor(ColorScheme::KeywordColor));
    }

    // Swatches whose text only labels a background colour (the editor's
    // text on the cursor underline, box selection, selected-line and edit-lock
    // colours): their text is not a colour the swatch shows.
    static QStringList labellingSwatches()
    {
        // The expected text colour depends on this list. A new swatch that writes a mere label on
        // its background has to be added, or swatchTextOnItsOwnColour will expect the scheme's
        // colour for it.
        return {"lbl_cols", "lbl_cursor", "lbl_func", "lbl_editlock"};
    }

    // Every colour the same: a swatch whose text only labels its background
    // writes it in black or white; every other swatch shows its chosen text
    // colour as the editor paints it, unreadable as it is.
    void swatchTextOnItsOwnColour_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("text");
        QTest::newRow("yellow of the cursor underline") << QColor("#ffff33") << QColor(Qt::black);
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("editor blue") << QColor("#0a1b34") << QColor(Qt::white);
    }

    void swatchTextOnItsOwnColour()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, text);
        ColorScheme scheme;
        for (int role = 0; role < ColorScheme::RoleCount; ++role)
            scheme.setColor(ColorScheme::Role(role), colour);
        // The dialog takes its colours from the settings when it is built, so the scheme has to be
        // stored before that.
        scheme.storeTo(*Settings::Instance());
        QList<CmdKeyRecord> records;
        optionDialog dialog(&records);
        const QList<QLabel*> swatches = swatchesOf(&dialog);
        // Fixes the number of swatches, so that one which lost its background cannot drop out of
        // the loop unnoticed. Four of the 15 are labels; the other 11 show their text in the
        // background's own colour.
        QCOMPARE(swatches.size(), 15);
        for (const QLabel* swatch : swatches) {
            const QString name = swatch->objectName();
            QVERIFY2(swatch->styleSheet().contains(colour.name()), qPrintable(name));
            const QColor shown = labellingSwatches().contains(name) ? text : colour;
            QVERIFY2(swatch->palette().color(QPalette::WindowText).name() == shown.name(), qPrintable(name));
        }
    }

    // A text colour chosen close to its background: a pair's swatch and a
    // text colour's swatch show the chosen colour, as the editor paints it;
    // a swatch whose text only labels its background keeps it readable.
    void swatchTextWithLowContrast_data()
    {
        using C = ColorScheme;
        QTest::addColumn<QString>("swatch");
        QTest::addColumn<int>("backgroundRole");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<int>("textRole");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("shown");
        const QColor grey("#535353");
        const QColor nearGrey("#5a5a5a");
        const QColor blue("#0a1b34");
        const QColor nearBlue("#102040");
        // In the rows where text and shown are equal, the chosen colour must survive however badly
        // it reads. The roles travel as int and are cast back by the test, which spares the enum a
        // metatype registration.
        QTest::newRow("line-number pair") << "lbl_filename" << int(C::LnumBackColor) << grey << int(C::LnumForeColor)
                                          << nearGrey << nearGrey;
        QTest::newRow("editor pair") << "lbl_fore" << int(C::BackColor) << blue << int(C::ForeColor) << nearBlue
                                     << nearBlue;
        QTest::newRow("selection pair") << "lbl_hlfore" << int(C::HlBackColor) << QColor("#4682b4")
                                        << int(C::HlForeColor) << QColor("#4a88ba") << QColor("#4a88ba");
        QTest::newRow("comment text") << "lbl_comment" << int(C::BackColor) << blue << int(C::CommentColor)
                                      << nearBlue << nearBlue;
        // White on yellow is hard to read, so the label turns black. In the next row, dark red on
        // dark red turns white. In both, the editor's text colour is given up because the swatch
        // is about its background.
        QTest::newRow("cursor underline") << "lbl_cursor" << int(C::CursorColor) << QColor("#ffff33")
                                          << int(C::ForeColor) << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("box selection") << "lbl_func" << int(C::BoxColor) << QColor("#8c0000") << int(C::ForeColor)
                                       << QColor("#800000") << QColor(Qt::white);
    }

    void swatchTextWithLowContrast()
    {
        QFETCH(QString, swatch);
        QFETCH(int, backgroundRole);
        QFETCH(QColor, background);
        QFETCH(int, textRole);
        QFETCH(QColor, text);
        QFETCH(QColor, shown);
        ColorScheme scheme;
        // Starts from the current colours and replaces two roles, so the remaining swatches keep a
        // normal scheme.
        scheme.loadFrom(*Settings::Instance());
        scheme.setColor(ColorScheme::Role(backgroundRole), background);
        scheme.setColor(ColorScheme::Role(textRole), text);
        scheme.storeTo(*Settings::Instance());
        QList<CmdKeyRecord> records;
        optionDialog dialog(&records);
        const QLabel* label = child<QLabel>(&dialog, qPrintable(swatch));
        // Checked first: the text colour says something only if the swatch really has the
        // background of this row.
        QVERIFY(label->styleSheet().contains(background.name()));
        QCOMPARE(label->palette().color(QPalette::WindowText).name(), shown.name());
    }

    // A colour chosen on the page repaints a pair's swatch in that colour.
    void chosenTextColourShowsOnItsPair()
    {
        const QColor background = Settings::Instance()->color_lnumbackcolor;
        // Ten percent brighter than the background, so close that a readability rule would replace
        // it. The factor multiplies the brightness, so a black background would come back
        // unchanged.
        const QColor nearBackground = background.lighter(110);
        optionDialog::setColorChooser([&](QWidget*, const QColor&) { return nearBackground; });
        QList<CmdKeyRecord> records;
        optionDialog dialog(&records);
        // No OK follows: the swatch is repainted by the click itself, from the colours the dialog
        // works on.
        child<QPushButton>(&dialog, "pb_c10")->click();
        const QLabel* label = child<QLabel>(&dialog, "lbl_filename");
        QCOMPARE(label->palette().color(QPalette::WindowText).name(), nearBackground.name());
    }

    // A text colour that reads on its background is the one the swatch shows.
    void swatchKeepsATextColourThatReads()
    {
        QList<CmdKeyRecord> records;
        optionDialog dialog(&records);
        const Settings* s = Settings::Instance();
        const auto text = [&dialog](const char* name) {
            return child<QLabel>(&dialog, name)->palette().color(QPalette::WindowText).name();
        };
        // The colours are those Load() gave in init(), so this covers the default scheme: a find
        // colour, a comment colour and a pair are shown unchanged.
        QCOMPARE(text("lbl_find1"), s->color_findcolor1.name());
        QCOMPARE(text("lbl_comment"), s->color_commentcolor.name());
        QCOMPARE(text("lbl_filename"), s->color_lnumforecolor.name());
        // The editor's white text is not written on the yellow underline.
        QCOMPARE(text("lbl_cursor"), QColor(Qt::black).name());
    }

    // A scheme file that is no regular file is named and changes nothing.
    void fifoSchemeIsRefused()
    {
        const QString path = appDir.path() + "fifo.ini";
        FifoGuard fifo(path, "[color]\nbackcolor=#102030\n");
        QVERIFY(fifo.made());
        const QColor before = Settings::Instance()->color_backcolor;
        prompts->files << QStringList{path};
        // The options dialog itself is accepted, so a colour taken from the FIFO would have
        // reached the settings and failed the comparison.
        QVERIFY(runOptions([](QDialog* dialog) { child<QPushButton>(dialog, "btnColorLoad")->click(); }));
        QVERIFY(!fifo.finish());
        QCOMPARE(Settings::Instance()->color_backcolor, before);
        QCOMPARE(prompts->messages.size(), 1);
        // Refusing the whole file is a critical message that names the path, whereas a single bad
        // value in a readable file gives a warning.
        QCOMPARE(prompts->messages.first().kind, Prompt::Critical);
        QVERIFY2(prompts->messages.first().text.contains(path), qPrintable(prompts->messages.first().text));
        // init() does not list fifo.ini among the files it removes, so the test clears its own
        // path.
        QFile::remove(path);
    }

    void schemeSaveThroughTheDialog()
    {
        const QString path = appDir.path() + "scheme.ini";
        prompts->files << QStringList{path};
        // The button writes the scheme at once, independent of how the dialog ends, so the file is
        // there after Cancel.
        QVERIFY(!runOptions([](QDialog* dialog) { child<QPushButton>(dialog, "btnColorSave")->click(); }, false));
        // Saved although the dialog was cancelled.
        QSettings file(path, QSettings::IniFormat);
        QCOMPARE(file.value("color/backcolor").toString(), QStringLiteral("#0a1b34"));
        QCOMPARE(file.value("palette/HighlightedText").toString(), QStringLiteral("#000000"));
    }

    // ---- Histories ----

    void emptyingOneHistoryKeepsTheOthers()
    {
        Settings* s = Settings::Instance();
        s->sort_history = QStringList{"s1", "s2"};
        s->uniq_history = QStringList{"u1", "u2", "u3"};
        // Selects the history the page opens with: 0 is the sort history, 1 the uniq history, 2
        // the regular-expression presets. Here the table starts with the three uniq entries.
        s->grphistory = 1;
        QVERIFY(runOptions([](QDialog* dialog) {
            auto* table = child<QTableWidget>(dialog, "tableWidget");
            QCOMPARE(table->rowCount(), 3);
            // The list is emptied and then another history is chosen before OK, so the page has to
            // remember the edit while its table shows something else.
            child<QPushButton>(dialog, "push_histAllDel")->click();
            child<QComboBox>(dialog, "cbo_histname")->setCurrentIndex(0);
            QCOMPARE(table->rowCount(), 2);
        }));
        QCOMPARE(s->uniq_history, QStringList());
        QCOMPARE(s->sort_history, (QStringList{"s1", "s2"}));
        // The last history chosen is stored as well, so the page opens there the next time.
        QCOMPARE(s->grphistory, 0);
    }

    void movingEntries()
    {
        Settings* s = Settings::Instance();
        s->sort_history = QStringList{"a", "b", "c"};
        s->grphistory = 0;
        QVERIFY(runOptions([](QDialog* dialog) {
            auto* table = child<QTableWidget>(dialog, "tableWidget");
            auto* up = child<QPushButton>(dialog, "push_histUp");
            auto* down = child<QPushButton>(dialog, "push_histDown");
            // No current row: nothing moves.
            table->setCurrentCell(-1, -1);
            down->click();
            up->click();
            child<QPushButton>(dialog, "push_histDel")->click();
            QCOMPARE(table->rowCount(), 3);
            // Edited in place, then moved up.
            table->item(1, 0)->setText("B");
            table->setCurrentCell(1, 0);
            up->click();
            // The selection moves with the entry, so repeated clicks carry the same entry further.
            QCOMPARE(table->currentRow(), 0);
            table->setCurrentCell(2, 0);
            down->click();  // the last row stays
            QCOMPARE(table->currentRow(), 2);
        }));
        QCOMPARE(s->sort_history, (QStringList{"B", "a", "c"}));
    }

    void patternHistoryFromItsFile()
    {
        appDir.write("pattern.ini", "[Pattern]\nhistory=p1, p2\n");
        Settings::Instance()->grphistory = 2;
        QVERIFY(runOptions([](QDialog* dialog) {
            QCOMPARE(child<QComboBox>(dialog, "cbo_histname")->currentText(),
                QStringLiteral("正規表現一括置換パターン"));
            auto* table = child<QTableWidget>(dialog, "tableWidget");
            QCOMPARE(table->rowCount(), 2);
            // Deletes p1, the first of two. The presets live in pattern.ini and not in the
            // settings, so the result is read from that file after OK.
            table->setCurrentCell(0, 0);
            child<QPushButton>(dialog, "push_histDel")->click();
        }));
        QSettings file(appDir.path() + "pattern.ini", QSettings::IniFormat);
        QCOMPARE(file.value("Pattern/history").toStringList(), QStringList{"p2"});
    }

    // Without a pattern file, OK makes it with the presets the page holds
    // (none); Cancel writes nothing.
    void missingPatternFile_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK makes it") << true;
        QTest::newRow("Cancel leaves it missing") << false;
    }

    void missingPatternFile()
    {
        QFETCH(bool, ok);
        const QString path = appDir.path() + "pattern.ini";
        // Guards the premise: init() has removed the file, and a leftover would make the Cancel
        // row meaningless.
        QVERIFY(!QFile::exists(path));
        QCOMPARE(runOptions([](QDialog*) {}, ok), ok);
        // One comparison covers both rows: the file exists after OK and is missing after Cancel.
        QCOMPARE(QFileInfo(path).isFile(), ok);
        if (!ok)
            return;
        QSettings file(path, QSettings::IniFormat);
        // Asked before the value, because a missing key would also read as an empty list.
        QVERIFY(file.contains("Pattern/history"));
        QCOMPARE(file.value("Pattern/history").toStringList(), QStringList());
        QCOMPARE(prompts->messages.size(), 0);
    }

    // The regular-expression presets as a FIFO: the history page shows none
    // and the dialog does not wait.
    void fifoPatternFileIsNotRead()
    {
        FifoGuard fifo(appDir.path() + "pattern.ini", "[Pattern]\nhistory=p1, p2\n");
        QVERIFY(fifo.made());
        Settings::Instance()->grphistory = 2;
        int rows = -1;
        // The dialog is cancelled, and Cancel writes no pattern file, so the test is about reading
        // alone and no save meets the FIFO.
        QVERIFY(!runOptions(
            [&rows](QDialog* dialog) { rows = child<QTableWidget>(dialog, "tableWidget")->rowCount(); }, false));
        QVERIFY(!fifo.finish());
        // The start value of -1 tells an empty table from a responder that did not run; the FIFO's
        // own text would have given two rows.
        QCOMPARE(rows, 0);
        QFile::remove(appDir.path() + "pattern.ini");
    }

    // Separators at both ends are dropped and backslashes inside become slashes: "\bak\" gives
    // "bak", and "/a/b/" gives "a/b". The result is thus a relative folder, and an empty input
    // stays empty.
    void backupFolderCleaning_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "bak" << "bak";
        QTest::newRow("nested") << "sub\\bak" << "sub/bak";
        QTest::newRow("framed") << "\\bak\\" << "bak";
        QTest::newRow("slashes") << "/a/b/" << "a/b";
        QTest::newRow("empty") << "" << "";
    }

    void backupFolderCleaning()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(optionDialog::CleanBackupFolder(typed), stored);
    }
};

QTEST_MAIN(TestOptionDialog)
#include "tst_optiondialog.moc"
