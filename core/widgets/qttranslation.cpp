#include "core/widgets/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installQtTranslation(QCoreApplication* app, const QString& folder)
{
    const QString from = folder.isEmpty() ? QLibraryInfo::location(QLibraryInfo::TranslationsPath) : folder;
    // "qt" gathers the catalogues of every Qt module; "qtbase" alone still
    // covers the widgets and dialogs when a module's catalogue is missing.
    // The suite speaks Japanese whatever the system's locale.
    for (const QString& name : {QStringLiteral("qt"), QStringLiteral("qtbase")}) {
        auto* translator = new QTranslator(app);
        if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), name, QStringLiteral("_"), from)
            && QCoreApplication::installTranslator(translator))
            return true;
        delete translator;
    }
    return false;
}
