#include "compare/compareeditor.h"
#include "compare/comparedialog.h"
#include "compare/comparesettings.h"
#include "compare/comparewidget.h"
#include "compare/comparewidgetform.h"
#include "common/files.h"
#include "common/testenv.h"

#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include "core/widgets/screenfit.h"
#include "core/widgets/assisttextedit.h"
#include "core/widgets/userassistwindow.h"
#include <QSettings>
#include <QTextBlock>
#include "core/widgets/combobox.h"
#include <QtTest>

// Where the Returns of a test go.
enum class ReturnTo { KeywordBox, Pane, Dialog };
Q_DECLARE_METATYPE(ReturnTo)

class TestCompareDialog : public QObject
{
    Q_OBJECT

    TestAppDir* appDir = nullptr;

private slots:
    void init()
    {
        appDir = new TestAppDir;
        CompareSettings* s = CompareSettings::Instance();
        s->SetDefaults();
        s->Load();
        s->Install();
    }

    void cleanup()
    {
        delete appDir;
        appDir = nullptr;
    }

    void closeBeforeTheCompareStarts()
    {
        CompareDialog dialog(appDir->path() + "a", appDir->path() + "b", 1, 1);
        dialog.show();
        QVERIFY(dialog.close());
        QVERIFY(!dialog.Widget());
        QVERIFY(QFileInfo::exists(appDir->path() + "tavrin.ini"));
    }

    // The first keyboard focus sat on the close button: one Space right
    // after the start ended the program.
    void focusStartsInTheLeftPane()
    {
        QVERIFY(writeFile(appDir->path() + "l.txt", "a\nb\n"));
        QVERIFY(writeFile(appDir->path() + "r.txt", "a\nc\n"));
        CompareDialog dialog(appDir->path() + "l.txt", appDir->path() + "r.txt", 1, 1);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* close = dialog.findChild<QPushButton*>("btnClose");
        QVERIFY(close);
        QVERIFY(QApplication::focusWidget() != close);
        QTest::keyClick(&dialog, Qt::Key_Space);
        QVERIFY(dialog.isVisible());

        QTRY_VERIFY(dialog.Widget());
        QCOMPARE(QApplication::focusWidget(), dialog.Widget()->LeftEditor());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(dialog.isVisible());
        // The key went into the left pane.
        QVERIFY(dialog.Widget()->LeftEditor()->document()->isModified());
    }

    // The window is a dialog, where a push button clicked once became the
    // default that every later Return pressed: Return in the keyword box
    // saved the right side again, or started a reload whose question saved
    // it. Return in the keyword box, in a pane or to the dialog itself
    // presses no button; in a pane it starts new lines.
    void returnPressesNoButtonClickedBefore_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<ReturnTo>("returnTo");
        const QPair<QString, QString> buttons[] = {{"Save", "btnRightSave"}, {"reload", "btnReLoad"}};
        for (const auto& button : buttons) {
            QTest::addRow("%s, then the keyword box", qPrintable(button.first)) << button.second << ReturnTo::KeywordBox;
            QTest::addRow("%s, then the pane", qPrintable(button.first)) << button.second << ReturnTo::Pane;
            QTest::addRow("%s, then the dialog", qPrintable(button.first)) << button.second << ReturnTo::Dialog;
        }
    }

    void returnPressesNoButtonClickedBefore()
    {
        QFETCH(QString, clicked);
        QFETCH(ReturnTo, returnTo);
        const QString right = appDir->path() + "r.txt";
        QVERIFY(writeFile(appDir->path() + "l.txt", "a\nb\n"));
        QVERIFY(writeFile(right, "a\nc\n"));
        CompareDialog dialog(appDir->path() + "l.txt", right, 1, 1);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTRY_VERIFY(dialog.Widget());
        CompareWidget* w = dialog.Widget();
        CompareEditor* pane = w->RightEditor();
        PromptRecorder prompts;
        auto* button = w->findChild<QPushButton*>(clicked);
        QVERIFY(button);
        // A wanted save, or a reload.
        const bool save = clicked == "btnRightSave";
        if (save) {
            pane->setFocus();
            QTest::keyClicks(pane, "saved ");
        }
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(prompts.messages.isEmpty());
        const QByteArray saved = readFile(right);
        QCOMPARE(saved.contains("saved "), save);
        const QStringList files = entries(appDir->path());

        pane->setFocus();
        QTest::keyClicks(pane, "typed");
        QVERIFY(pane->IsModified());
        const int lines = pane->blockCount();
        QWidget* target = &dialog;
        if (returnTo == ReturnTo::KeywordBox) {
            QTest::mouseClick(w->Form()->le_keyword->lineEdit(), Qt::LeftButton);
            target = QApplication::focusWidget();
            QVERIFY(w->Form()->le_keyword->isAncestorOf(target) || target == w->Form()->le_keyword);
        } else if (returnTo == ReturnTo::Pane) {
            target = QApplication::focusWidget();
            QCOMPARE(target, static_cast<QWidget*>(pane));
        }
        const int returns = 3;
        for (int i = 0; i < returns; ++i)
            QTest::keyClick(target, Qt::Key_Return);
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.value(0).text));
        QCOMPARE(readFile(right), saved);
        QCOMPARE(entries(appDir->path()), files);
        QVERIFY(pane->IsModified());
        QVERIFY(pane->document()->toPlainText().contains("typed"));
        QCOMPARE(pane->blockCount(), returnTo == ReturnTo::Pane ? lines + returns : lines);
    }

    // Before, the help key did nothing in mekkel and Escape went past the
    // help windows to the compare window. One set of help windows at a
    // time: the help key and the "?" button open it and close it again,
    // Escape closes it before the window, and the window takes it along.
    void helpWindowsFollowTheHelpKeyAndEscape()
    {
        appDir->write("comparewidget.help",
            "[le_keyword]\nwindow=0, 40, 320, 190\nt1=keyword\n\n[btnUpdate]\nwindow=80, -60, 320, 115\nt1=again\n");
        QVERIFY(writeFile(appDir->path() + "l.txt", "a\nb\n"));
        QVERIFY(writeFile(appDir->path() + "r.txt", "a\nc\n"));
        CompareDialog dialog(appDir->path() + "l.txt", appDir->path() + "r.txt", 1, 1);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTRY_VERIFY(dialog.Widget());
        auto shown = [&dialog] {
            int n = 0;
            for (UserAssistWindow* w : dialog.findChildren<UserAssistWindow*>())
                n += w->isVisible() && !w->isClosed() ? 1 : 0;
            return n;
        };
        auto key = [&dialog](Qt::Key k) {
            // The test platform activates each help window as it shows; a
            // desktop leaves the keyboard with the dialog.
            dialog.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&dialog));
            // Where a key pressed in the active dialog goes.
            QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, k);
        };

        key(Qt::Key_F1);
        QTRY_COMPARE(shown(), 2);
        key(Qt::Key_F1);
        QTRY_COMPARE(shown(), 0);

        auto* help = dialog.findChild<QPushButton*>("btnHelp");
        QVERIFY(help);
        QTest::mouseClick(help, Qt::LeftButton);
        QTRY_COMPARE(shown(), 2);
        key(Qt::Key_Escape);
        QTRY_COMPARE(shown(), 0);
        QVERIFY(dialog.isVisible());

        // In a help window itself, both keys close the whole set.
        for (Qt::Key inHelp : {Qt::Key_Escape, Qt::Key_F1}) {
            key(Qt::Key_F1);
            QTRY_COMPARE(shown(), 2);
            UserAssistWindow* open = nullptr;
            for (UserAssistWindow* w : dialog.findChildren<UserAssistWindow*>())
                open = w->isClosed() ? open : w;
            QVERIFY(open);
            QTest::keyClick(static_cast<QWidget*>(open->textEdit()), inHelp);
            QTRY_COMPARE(shown(), 0);
            QVERIFY(dialog.isVisible());
        }

        key(Qt::Key_F1);
        QTRY_COMPARE(shown(), 2);
        QVERIFY(dialog.close());
        QTRY_COMPARE(shown(), 0);
    }

    void storedSizeIsKeptOnTheScreen_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::newRow("default") << QSize(980, 500);
        QTest::newRow("larger than the screen") << QSize(5000, 4000);
    }

    // Before, the window took the stored size as it stood, and the compare
    // widget then widened it from where the window manager had put it: its
    // right edge, with a Save button, ran off the screen.
    void storedSizeIsKeptOnTheScreen()
    {
        QFETCH(QSize, stored);
        CompareSettings::Instance()->mekkelsize = stored;
        QVERIFY(writeFile(appDir->path() + "l.txt", "a\nb\n"));
        QVERIFY(writeFile(appDir->path() + "r.txt", "a\nc\n"));
        CompareDialog dialog(appDir->path() + "l.txt", appDir->path() + "r.txt", 1, 1);
        const QRect area = dialog.screen()->availableGeometry();
        // No larger than the screen, unless the window cannot be smaller.
        QVERIFY(dialog.width() <= qMax(area.width(), dialog.minimumWidth()));
        QVERIFY(dialog.height() <= qMax(area.height(), dialog.minimumHeight()));
        dialog.move(area.right() - 200, area.top() + 20);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(dialog.Widget());
        const QRect frame = dialog.frameGeometry();
        QVERIFY(frame.left() >= area.left());
        QVERIFY(frame.top() >= area.top());
        // A window that cannot be narrower than the screen starts at its left.
        QVERIFY2(frame.right() <= area.right() || frame.left() == area.left(),
            qPrintable(QString("x %1 width %2").arg(frame.x()).arg(frame.width())));
        QVERIFY(frame.bottom() <= area.bottom() || frame.top() == area.top());
    }

    void comparesFromTheStartLines()
    {
        CompareSettings::Instance()->autodifftop = false;
        QVERIFY(writeFile(appDir->path() + "l.txt", "x1\nx2\nsame\nleft\n"));
        QVERIFY(writeFile(appDir->path() + "r.txt", "y1\nsame\nright\n"));
        CompareDialog dialog(appDir->path() + "l.txt", appDir->path() + "r.txt", 3, 2);
        dialog.show();
        QTRY_VERIFY(dialog.Widget());
        CompareWidget* w = dialog.Widget();
        QCOMPARE(w->LeftStartLine(), 2);
        QCOMPARE(w->RightStartLine(), 1);
        QVERIFY(!dialog.ProgressBar()->isVisible());
        // The jump lands on the left file's start line.
        QCOMPARE(w->LeftEditor()->textCursor().block().text(), QString("same"));
    }

    void cancelKeepsTheWindowAndTheSettings()
    {
        QVERIFY(writeFile(appDir->path() + "l.txt", "a\n"));
        QVERIFY(writeFile(appDir->path() + "r.txt", "b\n"));
        CompareDialog dialog(appDir->path() + "l.txt", appDir->path() + "r.txt", 1, 1);
        dialog.show();
        QTRY_VERIFY(dialog.Widget());
        dialog.Widget()->OverwriteLeftLine();
        PromptRecorder prompts;
        prompts.answers << QMessageBox::Cancel;
        QVERIFY(!dialog.close());
        QVERIFY(dialog.isVisible());
        QVERIFY(!QFileInfo::exists(appDir->path() + "tavrin.ini"));
        prompts.answers << QMessageBox::No;
        dialog.resize(dialog.size() + QSize(10, 10));
        const QSize size = dialog.size();
        QVERIFY(dialog.close());
        QSettings ini(appDir->path() + "tavrin.ini", QSettings::IniFormat);
        QCOMPARE(ini.value("mekkelsize").toSize(), size);
        QCOMPARE(readFile(appDir->path() + "l.txt"), QByteArray("a\n"));
    }

    void grepHandOff_data()
    {
        QTest::addColumn<bool>("slenwick");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("paraFile");
        QTest::addColumn<QString>("path");
        QTest::newRow("pelquor") << false << "/src/app/main.cpp" << "pelquorpara.ini" << "/src/app/*.cpp";
        QTest::newRow("slenwick") << true << "/src/app/main.cpp" << "slenwickpara.ini" << "/src/app/*.cpp";
        QTest::newRow("no suffix") << false << "/src/Makefile" << "pelquorpara.ini" << "/src/*.";
    }

    void grepHandOff()
    {
        QFETCH(bool, slenwick);
        QFETCH(QString, file);
        QFETCH(QString, paraFile);
        CompareSettings::Instance()->bakslenwick = slenwick;
        CompareDialog dialog(file, file, 1, 1);
        PromptRecorder prompts;  // the grep program is not there
        dialog.GrepPathExec("fo\\.o", file);
        QSettings ini(appDir->path() + paraFile, QSettings::IniFormat);
        QTEST(ini.value("path").toString(), "path");
        QCOMPARE(ini.value("findword").toString(), QString("fo\\.o"));
        CompareSettings::Instance()->bakslenwick = false;
    }
};

QTEST_MAIN(TestCompareDialog)
#include "tst_comparedialog.moc"
