#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QDialog;
class QFileDialog;
class QWidget;

// The one seam through which message boxes, modal dialogs and file choosers
// are shown. In the program they are the ordinary Qt windows; a test installs
// a responder and answers them without a window.
class Prompt
{
public:
    enum Kind { Critical, Warning, Information, Question };

    struct Message {
        Kind kind;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;

        // The answer of a box that no one answers: its default button, else
        // its first one.
        QMessageBox::StandardButton unanswered() const;
    };

    enum FileKind { OpenFile, OpenFiles, SaveFile, ExistingFolder };

    struct FileRequest {
        FileKind kind;
        QString caption;
        QString folder;
        QString filter;
    };

    using MessageResponder = std::function<QMessageBox::StandardButton(const Message&)>;
    using DialogResponder = std::function<int(QDialog*)>;
    using FileResponder = std::function<QStringList(const FileRequest&)>;

    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // The box that shows a message. Its text is shown as it stands: messages
    // carry file names, keywords and script strings.
    static std::unique_ptr<QMessageBox> messageBox(const Message& message, QWidget* parent);

    // Runs a modal dialog (QDialog::exec) and returns its result code.
    static int exec(QDialog* dialog);

    // The chooser that answers a file request.
    static std::unique_ptr<QFileDialog> fileChooser(const FileRequest& request, QWidget* parent);

    // File choosers; an empty result means cancelled.
    static QString openFileName(QWidget* parent, const QString& caption, const QString& folder = QString(),
        const QString& filter = QString());
    static QStringList openFileNames(QWidget* parent, const QString& caption, const QString& folder = QString(),
        const QString& filter = QString());
    static QString saveFileName(QWidget* parent, const QString& caption, const QString& folder = QString(),
        const QString& filter = QString());
    static QString existingFolder(QWidget* parent, const QString& caption, const QString& folder = QString());

    // Test hooks. An empty function restores the real windows.
    static void setMessageResponder(MessageResponder responder);
    static void setDialogResponder(DialogResponder responder);
    static void setFileResponder(FileResponder responder);
};
