/*
 * Drives editors through the calls that change their state and checks what is left behind: flags,
 * style sheet, highlight colours, cached shortcuts and emitted signals. Colours are read back with
 * foregroundAt from the formats laid over a block, while CountingHighlighter tells how many blocks
 * were highlighted, so that a repeated pass shows up as a number. Tests that colour C text install
 * the language first, then set the text and call SetLanguage. Signal tests attach their spy before
 * the call they watch.
 */
#include "common/editorfixture.h"
#include "core/syntax/highlighter.h"
#include "common/countinghighlighter.h"
#include "core/editor/colsmode.h"
#include "core/text/findpattern.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTextLayout>

// The document record: attributes, edit modes, language, fonts, the key
// cache, the long-operation signals and column mode.
Q_DECLARE_METATYPE(EditMode)

class TestTextEditRecord : public QObject
{
    Q_OBJECT

private:
    using Editor = EditorHarness;

    // Highlighting is kept as format ranges in the block's layout and not in the characters' own
    // formats, so the ranges are searched. position counts from the start of the block; a range
    // with start 0 and length 3 covers 0 to 2. The first range that holds the position decides,
    // and an invalid colour means that none does.
    static QColor foregroundAt(TextEdit* edit, int block, int position)
    {
        const QTextBlock b = edit->document()->findBlockByNumber(block);
        for (const QTextLayout::FormatRange& range : b.layout()->formats()) {
            if (position >= range.start && position < range.start + range.length)
                return range.format.foreground().color();
        }
        return QColor();
    }

    // Lines that the C language colours.
    static QString intLines(int count)
    {
        // The join puts no break after the last line, so count lines are exactly count blocks; the
        // block counts of 200 below depend on it.
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << "int x;";
        return lines.join('\n');
    }

private slots:
    // Read-only goes one way: attribute 1 switches it on, and a later 0 is stored but does not
    // lift it. Attribute 32 leaves an editor writable.
    void readOnlyStaysReadOnly()
    {
        Editor e;
        e->SetFileAttribute(1);
        QVERIFY(e->isReadOnly());
        e->SetFileAttribute(0);
        QVERIFY(e->isReadOnly());
        QCOMPARE(e->GetFileAttribute(), 0);
        Editor writable;
        writable->SetFileAttribute(32);
        QVERIFY(!writable->isReadOnly());
    }

    void editModes_data()
    {
        QTest::addColumn<bool>("readOnly");
        // A column of this type needs the metatype declaration of EditMode that stands before the
        // class.
        QTest::addColumn<EditMode>("mode");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("background");
        QTest::newRow("normal") << false << EditMode::Normal << false << "backcolor";
        QTest::newRow("edit lock") << false << EditMode::EditLock << true << "editlock";
        QTest::newRow("edit lock on read-only shows read-only") << true << EditMode::EditLock << true << "readonly";
        // The mode alone does not make an editor read-only. Flag and background follow the file
        // attribute, so a writable editor keeps its normal colour in this mode.
        QTest::newRow("mode 2 on a writable editor") << false << EditMode::ReadOnly << false << "backcolor";
        QTest::newRow("mode 2 on a read-only editor") << true << EditMode::ReadOnly << false << "readonly";
    }
    void editModes()
    {
        QFETCH(bool, readOnly);
        QFETCH(EditMode, mode);
        QFETCH(bool, locked);
        QFETCH(QString, background);
        Editor e;
        e.settings->color_backcolor = QColor("#102030");
        e.settings->color_editlockbackcolor = QColor("#203040");
        e.settings->color_readonlybackcolor = QColor("#304050");
        const QMap<QString, QString> colours{
            {"backcolor", "#102030"}, {"editlock", "#203040"}, {"readonly", "#304050"}};
        if (readOnly)
            e->SetFileAttribute(1);
        e->SetEditMode(mode);
        QCOMPARE(e->IsEditLocked(), locked);
        QCOMPARE(e->isReadOnly(), readOnly);
        // The text is matched to the letter, with the space before the semicolon, as in
        // "background-color: #102030 ;". A change of spacing where the style sheet is built has to
        // be repeated here.
        QVERIFY2(e->styleSheet().contains("background-color: " + colours.value(background) + " ;"),
            qPrintable(e->styleSheet()));
    }

    void languageFollowsTheSuffix()
    {
        Editor e;
        installCLanguage(Settings::Instance());
        e->setPlainText("int a; // note");
        e->SetSuffix("c");
        // With both arguments empty, the language is looked up by the suffix set just before.
        // ClearLanguage later drops language and colours but leaves that suffix in place.
        QVERIFY(e->SetLanguage(QString(), QString()));
        QCOMPARE(e->GetLanguage(), QString("C"));
        QCOMPARE(e->GetSuffix(), QString("c"));
        QCOMPARE(foregroundAt(e.get(), 0, 0), e.settings->color_reservecolor);
        e->ClearLanguage();
        QVERIFY(e->GetLanguage().isEmpty());
        QCOMPARE(e->GetSuffix(), QString("c"));
        QVERIFY(!foregroundAt(e.get(), 0, 0).isValid());
    }

    void languageIsRefusedOnLongDocuments()
    {
        Editor e;
        installCLanguage(Settings::Instance());
        // The limit itself is already too long: five lines are refused at 5, and the single line
        // set further down is accepted. A refusal must leave language and suffix empty.
        e.settings->color_maxLinecnt = 5;
        e->setPlainText("int\nint\nint\nint\nint");
        QVERIFY(!e->SetLanguage("c", QString()));
        QVERIFY(e->GetLanguage().isEmpty());
        QVERIFY(e->GetSuffix().isEmpty());
        // The edit mode does not bring highlighting to the refused document.
        e->SetSuffix("c");
        e->SetEditMode(EditMode::EditLock);
        QVERIFY(!foregroundAt(e.get(), 0, 0).isValid());
        e->setPlainText("int");
        QVERIFY(e->SetLanguage("c", QString()));
        QCOMPARE(foregroundAt(e.get(), 0, 0), e.settings->color_reservecolor);
    }

    void openingACommentRecoloursTheRest()
    {
        Editor e;
        installCLanguage(Settings::Instance());
        e->setPlainText("a\nint b;\nint c;");
        QVERIFY(e->SetLanguage("c", QString()));
        QCOMPARE(foregroundAt(e.get(), 2, 0), e.settings->color_reservecolor);
        QTextCursor c(e->document());
        c.insertText("/*");
        QCOMPARE(foregroundAt(e.get(), 2, 0), e.settings->color_commentcolor);
    }

    void settingALanguageHighlightsOnce()
    {
        Editor e;
        installCLanguage(Settings::Instance());
        // Declared before the editor that uses it, the highlighter is destroyed after it.
        CountingHighlighter counting(nullptr);
        TextEdit edit(&counting);
        edit.setPlainText(intLines(200));
        // One full pass colours the text; nothing repeats it, then or later.
        counting.blocks = 0;
        QVERIFY(edit.SetLanguage("c", QString()));
        QCOMPARE(counting.blocks, 200);
        // A syntax highlighter can put off a pass until the event loop runs. Running the loop here
        // would bring such a pass to light as a count above 200.
        QCoreApplication::processEvents();
        QCOMPARE(counting.blocks, 200);
        QCOMPARE(foregroundAt(&edit, 199, 0), e.settings->color_reservecolor);

        // Set again, the rules are rebuilt and applied once more.
        counting.blocks = 0;
        QVERIFY(edit.SetLanguage("c", QString()));
        QCOMPARE(counting.blocks, 200);
    }

    // Each block is highlighted once when a comment opens, and an edit
    // inside the comment stays in its block: no extra whole-document pass.
    void openingACommentHighlightsEachBlockOnce()
    {
        Editor e;
        installCLanguage(Settings::Instance());
        CountingHighlighter counting(nullptr);
        TextEdit edit(&counting);
        edit.setPlainText(intLines(200));
        QVERIFY(edit.SetLanguage("c", QString()));
        QCOMPARE(foregroundAt(&edit, 199, 0), e.settings->color_reservecolor);

        counting.blocks = 0;
        QTextCursor c(edit.document());
        c.insertText("/*");
        // The new text leaves every one of the 200 blocks ending inside a comment, so the change
        // of state is carried from block to block down to the last.
        QCOMPARE(counting.blocks, 200);
        QCOMPARE(foregroundAt(&edit, 199, 0), e.settings->color_commentcolor);

        counting.blocks = 0;
        c.insertText("x");
        // The letter goes in behind the opened comment. The first block still ends inside a
        // comment, so the pass stops after that one block.
        QCOMPARE(counting.blocks, 1);

        counting.blocks = 0;
        QTextCursor close(edit.document()->findBlockByNumber(100));
        close.insertText("*/");
        // The comment now closes at the start of block 100, so blocks 100 to 199 are done again,
        // which makes 100. Block 99 and those above it keep the comment colour.
        QCOMPARE(counting.blocks, 100);
        QCOMPARE(foregroundAt(&edit, 99, 0), e.settings->color_commentcolor);
        QCOMPARE(foregroundAt(&edit, 199, 0), e.settings->color_reservecolor);
    }

    void splitViewSharesTheHighlighter()
    {
        Editor e;
        installCLanguage(Settings::Instance());
        e->setPlainText("int x;");
        QVERIFY(e->SetLanguage("c", QString()));
        {
            // The second view borrows the highlighter and goes away at the end of this scope. It
            // must not take the highlighter along, since the first editor uses it right after.
            TextEdit second(e->GetHighlighter());
            second.setDocument(e->document());
            QCOMPARE(second.GetHighlighter(), e->GetHighlighter());
        }
        e->GetHighlighter()->RehighlightAll();
        QCOMPARE(foregroundAt(e.get(), 0, 0), e.settings->color_reservecolor);
    }

    void editorFont()
    {
        Editor e;
        const QFont original = e->EditorFont();
        QFont bigger = original;
        bigger.setPointSize(original.pointSize() + 5);
        e->SetEditorFont(bigger, false);
        QCOMPARE(e.settings->font_text, bigger);
        // With false the font is stored in the settings and the editor keeps its old one; with
        // true the editor and its document change as well.
        QCOMPARE(e->EditorFont(), original);
        e->SetEditorFont(bigger, true);
        QCOMPARE(e->EditorFont(), bigger);
        QCOMPARE(e->document()->defaultFont().pointSize(), bigger.pointSize());
        const QFontMetricsF shown(e->document()->defaultFont());
        QCOMPARE(shown.horizontalAdvance(QLatin1Char('i')), shown.horizontalAdvance(QLatin1Char('W')));
    }

    void shortcutCache()
    {
        Editor e;
        FakeKeyTable keys;
        e->SetCmdConfig(&keys.table);
        QCOMPARE(e->GetCmdConfig(), &keys.table);
        QCOMPARE(e->CachedShortcut("prevtabAct"), QString("Ctrl+PgUp"));
        QCOMPARE(e->CachedShortcut("nexttabAct"), QString("Ctrl+Tab"));
        QCOMPARE(e->CachedShortcut("findprevAct"), QString("Shift+F3"));
        keys.table.actions.value("copyAct")->setShortcut(QKeySequence());
        // The table is handed over again after the change, so that the cached shortcuts are read
        // anew; an action without keys gives an empty string.
        e->SetCmdConfig(&keys.table);
        QCOMPARE(e->CachedShortcut("copyAct"), QString());
    }

    void progress_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("half") << 50 << 100 << 50;
        // 2 of 3 is 66.67 percent and is cut to 66, not rounded to 67. A percent of -1 in this
        // table means that no signal may come.
        QTest::newRow("truncated") << 2 << 3 << 66;
        QTest::newRow("empty total reports nothing") << 0 << 0 << -1;
        QTest::newRow("negative total reports nothing") << 5 << -1 << -1;
    }
    void progress()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(int, percent);
        Editor e;
        QSignalSpy spy(e.get(), &TextEdit::SignalProgressValue);
        e->ReportProgress(done, total);
        if (percent < 0) {
            QCOMPARE(spy.count(), 0);
        } else {
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.first().first().toInt(), percent);
        }
    }

    void modifiedSignal()
    {
        Editor e;
        QSignalSpy modified(e.get(), &TextEdit::TextEditModified);
        e->insertPlainText("x");
        QCOMPARE(modified.count(), 1);
        QVERIFY(e->IsModified());
        e->SetModified(false);
        QCOMPARE(modified.count(), 2);
    }

    void columnModeLife()
    {
        Editor e;
        QSignalSpy change(e.get(), &TextEdit::ColsModeChange);
        e->SetColsMode(false);  // without an object: still clears and reports
        QCOMPARE(change.count(), 1);
        e->SetColsMode(true);
        QVERIFY(e->GetColsMode());
        // The spy needs the column-mode object, so it is attached while the mode is on. Leaving
        // the mode reports -1 as the area, and the object is gone afterwards.
        QSignalSpy area(e->GetColsMode(), &ColsMode::ColsAreaChanged);
        e->SetColsMode(false);
        QCOMPARE(area.count(), 1);
        QCOMPARE(area.first().at(0).toInt(), -1);
        QVERIFY(!e->GetColsMode());
        QCOMPARE(change.count(), 3);
    }

    void fillBackground()
    {
        QImage image(100, 10, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        TextEdit::FillBackground(&painter, QRectF(0, 0, 50, 10), QBrush(Qt::red));
        // A gradient from 0 to 1 spans the gradient rectangle (50..100).
        QLinearGradient gradient(0, 0, 1, 0);
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, Qt::blue);
        const QBrush brush(gradient);
        TextEdit::FillBackground(&painter, QRectF(50, 0, 50, 10), brush, QRectF(50, 0, 50, 10));
        painter.end();
        QCOMPARE(QColor(image.pixel(10, 5)), QColor(Qt::red));
        // The gradient is stretched over x 50 to 100. Pixel 52 lies about 5 percent along, with a
        // blue near 13, and pixel 98 about 97 percent, near 247. Unstretched, the gradient would
        // be over after one pixel and both would be full blue.
        QVERIFY(qBlue(image.pixel(52, 5)) < 40);
        QVERIFY(qBlue(image.pixel(98, 5)) > 215);
    }

    void findHighlightTakesThePatternsOptions()
    {
        Editor e;
        // The search options of the settings record are not the pattern's.
        e.settings->replace_case = false;
        e.settings->replace_word = false;
        e.settings->replace_regexp = true;
        e->setPlainText("A.B axb");
        QVERIFY(e->SetLanguage(QString(), QString()));
        // The options are the reverse of the settings above. "A.B" is coloured, so case is
        // ignored, and "axb" is not, so the dot is taken as a plain dot; as a regular expression
        // it would match the x.
        e->SetFindWord(FindPattern("a.b", FindOptions{true, true, false}));
        QCOMPARE(foregroundAt(e.get(), 0, 0), e.settings->color_findcolor1);
        QVERIFY(foregroundAt(e.get(), 0, 4) != e.settings->color_findcolor1);
    }
};

QTEST_MAIN(TestTextEditRecord)
#include "tst_texteditrecord.moc"
