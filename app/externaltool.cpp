/*
 * Turns one of the external tool settings into a program, its parameter template, a working folder
 * and a save-first flag, and works out the folder and placeholder values for a given document. The
 * "%n" value depends on where the tool will run, so fileMacros looks at the same folder setting as
 * workFolderFor.
 */
#include "app/externaltool.h"

#include "core/settings/settings.h"

#include <QFileInfo>

ExternalTool ExternalTool::fromSettings(int n)
{
    const Settings* s = Settings::Instance();
    ExternalTool tool;
    switch (n) {
    case 1:
        tool = {programPath(s->exec_prog1), s->exec_para1, s->exec_curpath1, s->exec_save1};
        break;
    case 2:
        tool = {programPath(s->exec_prog2), s->exec_para2, s->exec_curpath2, s->exec_save2};
        break;
    case 3:
        tool = {programPath(s->exec_prog3), s->exec_para3, s->exec_curpath3, s->exec_save3};
        break;
    default:
        break;
    }
    return tool;
}

QString ExternalTool::programPath(const QString& progSetting)
{
    if (progSetting.startsWith(QLatin1Char(';')))
        return progSetting;
    // For "make ;Build" the first section is "make ", trimmed to "make"; without a ";" the whole
    // setting is the path.
    return progSetting.section(QLatin1Char(';'), 0, 0).trimmed();
}

QString ExternalTool::workFolderFor(const QString& documentPath) const
{
    if (!folder.isEmpty())
        return folder;
    return documentPath.isEmpty() ? QStringLiteral(".") : QFileInfo(documentPath).path();
}

Platform::Placeholders ExternalTool::fileMacros(const QString& documentPath) const
{
    QString name = documentPath.isEmpty() ? QString() : QFileInfo(documentPath).fileName();
    if (name.startsWith(QLatin1Char('-')))
        name = folder.isEmpty() ? QStringLiteral("./") + name : QFileInfo(documentPath).absoluteFilePath();
    return {{QStringLiteral("%n"), name}, {QStringLiteral("%f"), documentPath}};
}
