// The script API reference (doc/script-api.md) names everything the script
// engine shows to scripts: the global names, the functions of "editor" and
// the functions that each script-built widget adds to its Qt class. A name
// added to the engine without a line on the page fails here.

#include "scriptwindowfixture.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QScriptEngine>
#include <QScriptValueIterator>
#include <QSet>

class TestScriptApiDoc : public ScriptWindowFixture
{
    Q_OBJECT

private:
    // The names of a script value's own properties; a function listed by its
    // signature counts under its name.
    static QSet<QString> propertyNames(const QScriptValue& value)
    {
        QSet<QString> names;
        QScriptValueIterator it(value);
        while (it.hasNext()) {
            it.next();
            names << it.name().section(QLatin1Char('('), 0, 0);
        }
        return names;
    }

    // Every method and property name of a Qt class, its bases' included.
    static QSet<QString> classNames(const QMetaObject* meta)
    {
        QSet<QString> names;
        for (int i = 0; i < meta->methodCount(); ++i)
            names << QString::fromLatin1(meta->method(i).name());
        for (int i = 0; i < meta->propertyCount(); ++i)
            names << QString::fromLatin1(meta->property(i).name());
        return names;
    }

    // The names of a wrapped object beyond those of its Qt base class, its
    // child objects and the dynamic properties that Qt sets on it (which the
    // engine shows too).
    static QSet<QString> ownNames(const QScriptValue& wrapped, const QMetaObject* base)
    {
        QSet<QString> names = propertyNames(wrapped) - classNames(base);
        const QObject* object = wrapped.toQObject();
        for (const QObject* child : object->children())
            names.remove(child->objectName());
        for (const QByteArray& property : object->dynamicPropertyNames())
            names.remove(QString::fromLatin1(property));
        return names;
    }

    static QString reference()
    {
        QFile file(QStringLiteral(TAVRIN_SHIPPED_APPDIR "/../../doc/script-api.md"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

    // The page names a function or object in code: `name` or `name(...`.
    static bool named(const QString& page, const QString& name)
    {
        return page.contains(QRegularExpression("`" + QRegularExpression::escape(name) + "[`(]"));
    }

private slots:
    void initTestCase() { startScripts(); }
    void cleanupTestCase() { delete scripts; }
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void everyNameTheEngineShowsIsInTheReference()
    {
        const QString page = reference();
        QVERIFY2(!page.isEmpty(), "doc/script-api.md cannot be read");
        // A run sets "print".
        QVERIFY(openDocument("abc"));
        QCOMPARE(run(""), ScriptInterface::RunResult::Completed);
        QScriptEngine* engine = scripts->Engine();
        const QScriptValue global = engine->globalObject();

        QScriptEngine plain;
        const QSet<QString> globals = propertyNames(global) - propertyNames(plain.globalObject());
        QStringList names = globals.values();
        // The engine has a print of its own, which a run replaces with the
        // log's (the one that carries the API object).
        if (global.property("print").data().isQObject())
            names << "print";
        names << ownNames(global.property("editor"), &QObject::staticMetaObject).values();
        for (const QString& name : globals) {
            const QScriptValue constructor = global.property(name);
            if (!constructor.isQMetaObject())
                continue;
            const QScriptValue widget = engine->evaluate("new " + name + "()");
            QVERIFY2(widget.isQObject(), qPrintable(name));
            names << ownNames(widget, constructor.toQMetaObject()->superClass()).values();
        }
        // The engine shows at least the editor, print, the thirteen
        // constructors and the editor's functions.
        QVERIFY(names.contains("editor") && names.contains("print") && names.contains("HBoxLayout"));
        QVERIFY(names.contains("MovePosition") && names.contains("SetSize"));

        QStringList missing;
        for (const QString& name : names) {
            if (!named(page, name))
                missing << name;
        }
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable("not in doc/script-api.md: " + missing.join(", ")));
    }
};

QTEST_MAIN(TestScriptApiDoc)
#include "tst_scriptapidoc.moc"
