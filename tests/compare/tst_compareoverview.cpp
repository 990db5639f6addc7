#include "compare/compareeditor.h"
#include "compare/comparelayoutedit.h"
#include "compare/comparesettings.h"
#include "compare/comparewidget.h"
#include "comparetestenv.h"
#include "common/files.h"

#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

// The overview views of the compare widget: each draws its editor's own
// document, colours its changed rows, follows the editor's cursor and moves
// the editor to the line clicked.
class TestCompareOverview : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompareTestEnv> env;

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = env->path() + name;
        if (!writeFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    static QByteArray lines(int count, int changed)
    {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += (i == changed ? "changed " : "line ") + QByteArray::number(i) + "\n";
        return text;
    }

    // The y in the view's viewport of the middle of line (0-based) while the
    // view shows its first line.
    static int middleOf(CompareLayoutEdit* view, int line)
    {
        const int height = QFontMetrics(view->font()).height();
        return 3 + line * height + height / 2;
    }

    // Shows the widget, compares and waits for the overviews' first size;
    // the right overview shows its first line.
    static void showAndCompare(CompareWidget& w)
    {
        w.resize(900, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.RunCompare(0, 0);
        QTRY_COMPARE(w.RightSmallView()->Zoom(), 2);
        w.RightSmallView()->verticalScrollBar()->setValue(0);
    }

private slots:
    void init()
    {
        env = std::make_unique<CompareTestEnv>();
    }

    void cleanup() { env.reset(); }

    void drawsTheEditorsDocument()
    {
        CompareWidget w(file("l.txt", lines(20, 5)), file("r.txt", lines(20, -1)), true);
        w.RunCompare(0, 0);
        QCOMPARE(w.LeftSmallView()->textCursor().document(), w.LeftEditor()->document());
        QCOMPARE(w.RightSmallView()->textCursor().document(), w.RightEditor()->document());
    }

    // A changed row is filled with the changed-row colour across the view,
    // an unchanged one is not.
    void changedRowsAreColoured()
    {
        CompareSettings::Instance()->cursorback = false;
        CompareWidget w(file("l.txt", lines(20, 5)), file("r.txt", lines(20, -1)), true);
        showAndCompare(w);
        CompareLayoutEdit* view = w.RightSmallView();
        const QImage image = view->viewport()->grab().toImage();
        const int x = image.width() - 3;
        const QColor changed = image.pixelColor(x, middleOf(view, 5));
        const QColor same = image.pixelColor(x, middleOf(view, 8));
        QVERIFY2(changed != same, qPrintable(changed.name() + " " + same.name()));
        // Past the text the view shows its background.
        const QColor below = image.pixelColor(x, image.height() - 2);
        QCOMPARE(below, CompareSettings::Instance()->color_backcolor);
    }

    void followsTheEditorsCursor()
    {
        CompareWidget w(file("l.txt", lines(50, 5)), file("r.txt", lines(50, -1)), true);
        w.resize(900, 600);
        w.show();
        w.RunCompare(0, 0);
        QTextCursor cursor(w.LeftEditor()->document()->findBlockByNumber(30));
        w.LeftEditor()->setTextCursor(cursor);
        QCOMPARE(w.LeftSmallView()->textCursor().blockNumber(), 30);
        // The sides are linked: the other overview follows too.
        QCOMPARE(w.RightSmallView()->textCursor().blockNumber(), 30);
    }

    void aClickMovesTheEditorToTheLine()
    {
        CompareWidget w(file("l.txt", lines(40, 5)), file("r.txt", lines(40, -1)), true);
        showAndCompare(w);
        CompareLayoutEdit* view = w.RightSmallView();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(10, middleOf(view, 12)));
        QCOMPARE(view->textCursor().blockNumber(), 12);
        QCOMPARE(w.RightEditor()->textCursor().blockNumber(), 12);
        // A right click changes nothing.
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(10, middleOf(view, 3)));
        QCOMPARE(w.RightEditor()->textCursor().blockNumber(), 12);
    }

    // The view keeps the lines it drew for the next paint: an edit of a
    // line it shows must show all the same.
    void anEditedLineIsDrawnAnew_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("same length") << QStringLiteral("LINE");
        QTest::newRow("longer") << QString(60, QLatin1Char('W'));
    }

    void anEditedLineIsDrawnAnew()
    {
        QFETCH(QString, typed);
        CompareWidget w(file("l.txt", lines(20, 5)), file("r.txt", lines(20, -1)), true);
        showAndCompare(w);
        CompareLayoutEdit* view = w.RightSmallView();
        const int height = QFontMetrics(view->font()).height();
        auto row = [&](int line) {
            return view->viewport()->grab().toImage().copy(0, middleOf(view, line) - height / 2, view->viewport()->width(),
                height);
        };
        const QImage before = row(8);
        QTextCursor edit(w.RightEditor()->document()->findBlockByNumber(8));
        edit.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 4);
        edit.insertText(typed);
        QVERIFY(row(8) != before);
        QCOMPARE(w.RightEditor()->document()->findBlockByNumber(8).text(), typed + QStringLiteral(" 8"));
    }
};

QTEST_MAIN(TestCompareOverview)
#include "tst_compareoverview.moc"
