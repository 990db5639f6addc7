/*
 * Opens each shipped help file the way the program reads it and checks that its content can be
 * used. The data rows pair a file with the object names of the widgets in its dialog. For each row
 * the test copies the file into a test folder, reads it with UserAssistFile, checks group names,
 * window values and texts, then writes one changed geometry and reads the copy again. The name
 * lists have to follow the dialogs: a help group for a widget missing from its list fails the
 * test.
 */
#include "core/widgets/userassistfile.h"
#include "common/testenv.h"

#include <QTextDocument>
#include <QtTest>

// The help files we ship: each must open as a set of windows placed at
// widgets that exist in its dialog, and survive the geometry write-back.
class TestShippedHelp : public QObject
{
    Q_OBJECT

    static QStringList inputDialogWidgets()
    {
        // One list serves the four input help files, as they are all checked against the same
        // dialog.
        return {"label", "chkCursorLast", "okButton", "btnHelp", "lineEdit", "btnClear", "chkCase", "chkInstr",
            "btnUp", "btnDown", "btnDel", "tableView"};
    }

private slots:
    void file_data()
    {
        QTest::addColumn<QString>("name");  // relative to the program folder
        QTest::addColumn<QStringList>("widgets");

        // The history name becomes part of the file name: Contain gives help/input_Contain.help.
        for (const char* history : {"Insert-Word", "LineEnd-Word", "Contain", "SearchPath"})
            QTest::newRow(history) << QString("help/input_%1.help").arg(history) << inputDialogWidgets();

        QStringList font{"chk_monospace", "font3", "fontsize3", "chk_tab", "chk_cr", "btnHelp", "chk_linenumber",
            "chk_zenspc", "chk_cursorback", "btnOK"};
        // Adds 15 names, from btnMemo1, btnSet1 and lblMemo1 up to btnMemo5, btnSet5 and lblMemo5.
        for (int i = 1; i <= 5; ++i)
            font << QString("btnMemo%1").arg(i) << QString("btnSet%1").arg(i) << QString("lblMemo%1").arg(i);
        QTest::newRow("font dialog") << "help/fontselect.help" << font;

        QTest::newRow("compare window") << "comparewidget.help"
                                        << QStringList{"le_keyword", "label", "btnFindNext", "btnFindPrev", "btnGrep",
                                               "chk_autodifftop", "chk_whitespace", "chk_sameline", "btnWinMerge",
                                               "btnOption", "btnHelp", "btnQtAbout", "sideWidget", "label_2",
                                               "le_filename1", "btnLeftSave", "leftEditor", "btnReLoad", "label_4",
                                               "btnDiffNext", "btnDiffPrev", "label_5", "btnLeftOverWrite",
                                               "btnRightOverWrite", "label_6", "btnLeftOverWriteNext",
                                               "btnRightOverWriteNext", "btnUndoLeft", "btnUndoRight", "btnRedoLeft",
                                               "btnRedoRight", "btnScrollLink", "btnUpdate", "label_3", "le_filename2",
                                               "btnRightSave", "rightEditor", "leftLineView", "rightLineView",
                                               "statusLabel"};
    }

    void file()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, widgets);
        const QString shipped = QStringLiteral(TAVRIN_SHIPPED_APPDIR) + '/' + name;
        QVERIFY2(QFileInfo(shipped).isFile(), qPrintable(shipped));

        QFile source(shipped);
        QVERIFY(source.open(QIODevice::ReadOnly));
        // The test works on a copy, because writeGeometry further down changes the file.
        TestAppDir dir;
        dir.write(name, source.readAll());
        const QString path = dir.path() + name;

        // The three colours just fill the call; the checks below look at groups, window values and
        // texts.
        const UserAssistFileContent content = UserAssistFile::read(path, Qt::white, Qt::black, Qt::gray);
        QVERIFY2(!content.missingWindow, qPrintable(content.groupWithoutWindow));
        QVERIFY(!content.items.isEmpty());
        for (const UserAssistItem& item : content.items) {
            QVERIFY2(widgets.contains(item.group), qPrintable("no such widget: " + item.group));
            QCOMPARE(item.window.size(), 4);
            // Each value is tested as a number on its own first, so that a failure names the group
            // and the text that is wrong.
            for (const QString& v : item.window) {
                bool ok = false;
                v.trimmed().toInt(&ok);
                QVERIFY2(ok, qPrintable(item.group + ": " + v));
            }
            const UserAssistGeometry g = UserAssistGeometry::fromWindowValues(item.window);
            // The strings must come back exactly, so a value written as 010 would fail here
            // although toInt accepts it.
            QCOMPARE(g.toWindowValues(), item.window);
            QVERIFY(!item.texts.isEmpty());
            QTextDocument text;
            // Converting the HTML to plain text keeps markup from counting: a text made of tags
            // alone would not pass the length check.
            text.setHtml(item.texts.join(QString()));
            QVERIFY2(text.toPlainText().trimmed().size() > 10, qPrintable(item.group));
            // A text may stand in double quotes in the file; none of them may be left in what the
            // reader hands over.
            QVERIFY2(!item.texts.join(QString()).contains('"'), qPrintable(item.group));
        }

        // The first window written back: every text survives the rewrite.
        UserAssistGeometry g = UserAssistGeometry::fromWindowValues(content.items[0].window);
        // The shifted x makes the written value differ from the stored one, so the comparison at
        // the end shows that the write took place.
        g.x += 5;
        QVERIFY(UserAssistFile::writeGeometry(path, content.items[0].group, g));
        const UserAssistFileContent again = UserAssistFile::read(path, Qt::white, Qt::black, Qt::gray);
        // The count is compared first, since the loop reads both lists by the same index; the
        // order of the groups has to survive as well.
        QCOMPARE(again.items.size(), content.items.size());
        for (int i = 0; i < content.items.size(); ++i)
            QCOMPARE(again.items[i].texts, content.items[i].texts);
        QCOMPARE(again.items[0].window, g.toWindowValues());
    }
};

QTEST_MAIN(TestShippedHelp)
#include "tst_shippedhelp.moc"
