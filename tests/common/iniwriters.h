/*
 * Gives tests one uniform way to store a value in an ini file and read it back. A name from
 * iniWriterNames() goes to writerNamed(), which returns a Writer whose two closures do the work.
 * Four of the writers go through the shared Settings instance and wipe the fields concerned before
 * loading; the workgroup, key and keyword history writers read the folder anew. Storing reports
 * failure as text, and an empty text means that nothing was reported.
 */
#pragma once

// The program's writers of ini files, each driven the way the program
// drives it: "tavrin.ini" (the session's and the options dialog's
// writers), "filehistory.ini", "userscript.ini", a workgroup file,
// "tavrin.key" through the options dialog's key page and
// "keywordhistory.ini".

#include "app/workgroup.h"
#include "common/testenv.h"
#include "core/settings/cmdconfig.h"
#include "core/settings/keywordhistory.h"
#include "core/settings/settings.h"
#include "dialogs/optiondialog.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>

#include <cmath>
#include <functional>

inline QStringList iniWriterNames()
{
    // Each name must match a comparison in writerNamed() to the letter, since an unmatched name
    // yields an empty Writer.
    return {"tavrin.ini, session", "tavrin.ini, options", "filehistory.ini", "userscript.ini", "workgroup",
        "tavrin.key", "keywordhistory.ini"};
}

// Accepts the options dialog after giving command the short name through
// the key-capture dialog, as a user does on the key page.
inline void setShortName(const QString& command, const QString& shortName)
{
    // One responder serves both dialogs: the double-click emitted for the options dialog opens the
    // key-capture dialog, which comes back here while the first call is still running. The lambda
    // holds references to the arguments, so it must be removed before this function returns.
    Prompt::setDialogResponder([&](QDialog* dialog) {
        if (dialog->objectName() == QLatin1String("optionDialog")) {
            auto* table = dialog->findChild<QTableView*>("tblCmdKeys");
            QAbstractItemModel* model = table->model();
            for (int r = 0; r < model->rowCount(); ++r) {
                // When no row holds the command, no capture dialog is opened and the options
                // dialog is accepted unchanged.
                if (model->index(r, 0).data().toString() == command)
                    emit table->doubleClicked(model->index(r, 0));
            }
            return int(QDialog::Accepted);
        }
        dialog->findChild<QLineEdit*>("le_cmdname")->setText(shortName);
        return int(QDialog::Accepted);
    });
    QList<CmdKeyRecord> records;
    optionDialog::Popup(&records, nullptr);
    Prompt::setDialogResponder(nullptr);
}

// A writer of one ini file: stores a value the way the program does and
// says what went wrong; reads it back as the next start does.
struct Writer {
    // May include a subfolder, as "wkgrp/workgroup.ini" does.
    QString file;  // in the program folder
    bool utf8;     // the file's own text is UTF-8 (not QSettings' escapes)
    std::function<QString(const QVariant&)> store;
    std::function<QVariant()> readAtStart;
};

inline QString failureOf(const IniWriteResult& result)
{
    return result.ok() ? QString() : result.message();
}

inline Writer writerNamed(const QString& name, const QString& folder, PromptRecorder& prompts)
{
    Settings* s = Settings::Instance();
    // Empties the fields that the store closures fill, so that a value left in memory can't pass
    // for one read from the file.
    const auto restart = [s] {
        s->replacehist.clear();
        s->FileHistory.clear();
        s->exec_prog1.clear();
        s->cols_add = 0;
        s->Load();
    };
    if (name == "tavrin.ini, session")
        return {"tavrin.ini", true,
            [s](const QVariant& v) {
                s->replacehist = QStringList{v.toString()};
                return failureOf(s->SaveSession({}, {}));
            },
            [s, restart] {
                restart();
                return QVariant(s->replacehist.value(0));
            }};
    if (name == "tavrin.ini, options")
        return {"tavrin.ini", true,
            [s](const QVariant& v) {
                // A number goes to cols_add and anything else to exec_prog1; the other field keeps
                // what it had.
                if (v.userType() == QMetaType::Double)
                    s->cols_add = v.toDouble();
                else
                    s->exec_prog1 = v.toString();
                return failureOf(s->SaveOptions());
            },
            [s, restart] {
                restart();
                // Only a NaN comes back as a number: after storing NaN the result is cols_add,
                // while after storing "x" with a finite cols_add it is "x".
                return std::isnan(s->cols_add) ? QVariant(s->cols_add) : QVariant(s->exec_prog1);
            }};
    if (name == "filehistory.ini")
        return {"filehistory.ini", true,
            [s](const QVariant& v) {
                s->FileHistory = QStringList{v.toString()};
                return failureOf(s->SaveSession({}, {}));
            },
            [s, restart] {
                restart();
                return QVariant(s->FileHistory.value(0));
            }};
    if (name == "userscript.ini")
        return {"userscript.ini", true,
            [s](const QVariant& v) {
                s->scriptFile[0] = v.toString();
                return failureOf(s->SaveSession({}, {}));
            },
            [s, restart] {
                // restart() doesn't clear this field, so it is cleared here.
                s->scriptFile[0].clear();
                restart();
                return QVariant(s->scriptFile[0]);
            }};
    if (name == "workgroup")
        return {"wkgrp/workgroup.ini", true,
            [folder](const QVariant& v) {
                QDir(folder).mkpath("wkgrp");
                // The path is joined without a separator, so folder must end with a slash.
                return failureOf(Workgroup::write(folder + "wkgrp/workgroup.ini", {v.toString()}, 0));
            },
            [folder] { return QVariant(Workgroup::read(folder + "wkgrp/workgroup.ini").contents.files.value(0)); }};
    if (name == "tavrin.key")
        return {"tavrin.key", true,
            [&prompts](const QVariant& v) {
                setShortName("copyAct", v.toString());
                // Every message in the recorder counts as a failure, including ones from before
                // this call, so it should be empty beforehand. It is held by reference and must
                // outlive the Writer.
                QStringList shown;
                for (const Prompt::Message& m : prompts.messages)
                    shown << m.text;
                return shown.join('\n');
            },
            [folder] {
                CmdConfig keys;
                keys.Load(folder);
                return QVariant(keys.ShortNames().value("copyAct"));
            }};
    if (name == "keywordhistory.ini")
        return {"keywordhistory.ini", false,
            [folder](const QVariant& v) {
                KeywordHistory history(100, folder);
                history.Add(v.toString(), true, false, false, 0);
                return failureOf(history.Save());
            },
            [folder] {
                // A new object, so the keyword can't come from the one that stored it; with no
                // entries, value(0) gives a default entry.
                KeywordHistory history(100, folder);
                history.Load();
                return QVariant(history.entries().value(0).keyword);
            }};
    // For an unknown name both closures are empty, and calling one throws std::bad_function_call.
    return {};
}

