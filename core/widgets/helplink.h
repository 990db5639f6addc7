#pragma once

// Links in help texts. A help file is plain text anyone can edit, so a link
// may only lead to a web page (http, https) or to a document of the
// program folder's "help" folder; nothing else is handed to the desktop.

#include <QString>
#include <QUrl>

class QWidget;

class HelpLink
{
public:
    enum Verdict {
        WebAddress,         // http or https address
        HelpDocument,       // a file of the help folder
        RefusedScheme,      // another scheme (file:, mailto:, javascript: ...)
        RefusedOutside,     // outside the help folder, or a network path
        RefusedMissing,     // no such file
        RefusedNotRegular,  // a folder, device or pipe
        RefusedExecutable,  // a program or script
    };

    struct Result {
        Verdict verdict = RefusedMissing;
        QUrl url;  // what is opened, when allowed
        bool allowed() const { return verdict == WebAddress || verdict == HelpDocument; }
    };

    // A link target as written in a help text: an http/https address, or a
    // path relative to the program folder ("help/grep.html#mask").
    // programFolder ends with "/".
    static Result resolve(const QString& target, const QString& programFolder);

    // Resolves against the running program's folder and opens an allowed
    // target through the desktop. A refusal, or a target the desktop cannot
    // open, is told to the user in a warning box over parent.
    static Result open(const QString& target, QWidget* parent = nullptr);

    // The short Japanese reason for a refusal.
    static QString refusalText(Verdict verdict);
};
