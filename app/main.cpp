#include "app/singleinstance.h"
#include "app/tavsingleton.h"
#include "platform/debuglog.h"
#include "platform/filesizelimit.h"

#include <QDir>

int main(int argc, char* argv[])
{
    Platform::ignoreFileSizeSignal();
    TavSingleton app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavrin"));
    QCoreApplication::setApplicationVersion(QStringLiteral("8.0"));
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);

    // Relative paths are made absolute here: the running editor that takes
    // them over works in another folder.
    const QStringList arguments =
        absoluteHandOver(TavSingleton::HandOverArguments(QCoreApplication::arguments()), QDir::currentPath());
    const bool otherProcess = app.IsOtherProcess();
    qCDebug(tavrinLog) << "otherprocess=" << otherProcess << arguments;

    if (!otherProcess && app.sendMessage(arguments))
        return 0;

    // Connected before the first window exists, so that nothing handed over
    // meanwhile is lost.
    QObject::connect(&app, &TavSingleton::messageReceived, &app, &TavSingleton::handleMessage);
    app.OpenFirstWindow(arguments, otherProcess);
    return app.exec();
}
