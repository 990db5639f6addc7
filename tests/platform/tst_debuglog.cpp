// The program's diagnostic lines: off unless QT_LOGGING_RULES turns them on;
// warnings about real failures always shown; a plain text file without a
// language is no failure at all.

#include "platform/debuglog.h"

#include "common/testenv.h"
#include "core/settings/settings.h"
#include "core/syntax/highlighter.h"

#include <QTextDocument>
#include <QtTest>

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry captured state.
QStringList g_lines;
void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    g_lines << QStringLiteral("%1 %2 %3").arg(int(type)).arg(QLatin1String(context.category)).arg(text);
}

// The lines a piece of code writes.
template <typename F>
QStringList linesOf(F code)
{
    // Emptied first, so that the returned list holds the lines of this call alone.
    g_lines.clear();
    const QtMessageHandler old = qInstallMessageHandler(record);
    code();
    qInstallMessageHandler(old);
    return g_lines;
}

}  // namespace

// Checks the logging category by capturing what reaches the message handler, with the debug rule
// off and on.
class TestDebugLog : public QObject
{
    Q_OBJECT

private slots:
    // Filter rules hold for the whole process; the empty string drops the rule a test has set, so
    // debug lines are off again for the next one.
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }

    void debugLinesOffUnlessTurnedOn()
    {
        QVERIFY(!tavrinLog().isDebugEnabled());
        QVERIFY(tavrinLog().isWarningEnabled());
        QCOMPARE(linesOf([] { qCDebug(tavrinLog) << "open file:" << "a.txt"; }), QStringList());
        QCOMPARE(linesOf([] { qCWarning(tavrinLog) << "cannot write"; }).size(), 1);
        QLoggingCategory::setFilterRules(QStringLiteral("tavrin.debug=true"));
        QCOMPARE(linesOf([] { qCDebug(tavrinLog) << "open file:"; }).size(), 1);
    }

    void plainTextFileWritesNothing_data()
    {
        QTest::addColumn<bool>("debugOn");
        QTest::newRow("default rules") << false;
        QTest::newRow("debug lines on") << true;
    }

    void plainTextFileWritesNothing()
    {
        QFETCH(bool, debugOn);
        TestAppDir dir;
        Settings::Instance()->Load();
        // With debug lines on, an empty list shows that nothing was written, not merely that a
        // line was filtered out.
        if (debugOn)
            QLoggingCategory::setFilterRules(QStringLiteral("tavrin.debug=true"));
        QTextDocument document;
        Highlighter highlighter(&document);
        QCOMPARE(linesOf([&] { highlighter.SetLanguage(QStringLiteral("txt"), QString()); }), QStringList());
    }
};

QTEST_MAIN(TestDebugLog)
#include "tst_debuglog.moc"
