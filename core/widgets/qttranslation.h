#pragma once

// Qt's own texts (the buttons of message boxes, the file chooser, the
// messages inside Qt's dialogs) in Japanese, from Qt's translation catalogue
// (Debian: qttranslations5-l10n). Without the catalogue Qt's texts stay
// English and the program runs as before.

#include <QString>

class QCoreApplication;

// Installs Qt's Japanese catalogue from folder (empty: Qt's own
// translations folder) into app for the rest of the process. False when no
// catalogue could be loaded.
bool installQtTranslation(QCoreApplication* app, const QString& folder = QString());
