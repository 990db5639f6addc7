#include "core/settings/cmdconfig.h"

#include "core/settings/inifile.h"
#include "core/text/regularfile.h"
#include "platform/programfolder.h"

#include <QKeySequence>
#include <QSettings>

namespace {

// Window-manager and menu keys; the Alt+letters are the menu bar's mnemonics.
const char* const reservedKeyTexts[] = {"Alt+F4", "Alt+Tab", "Ctrl+F4", "Ctrl+{", "Ctrl+}", "Ctrl+Left",
    "Ctrl+Right", "Ctrl+Del", "Ctrl+/", "Ins", "Del", "Esc", "Enter", "Alt+F", "Alt+E", "Alt+W", "Alt+T", "Alt+X",
    "Alt+H"};

// Reads one "shortcuts" group into the table; true when it gave an error line.
bool loadShortcuts(CmdConfig& table, QSettings& file, QStringList& lines)
{
    bool anyError = false;
    file.beginGroup("shortcuts");
    for (const QString& command : file.childKeys()) {
        if (table.AddShortcut(file.value(command), lines, command))
            anyError = true;
    }
    file.endGroup();
    return anyError;
}

void loadShortNames(CmdConfig& table, QSettings& file)
{
    file.beginGroup("shortnames");
    for (const QString& command : file.childKeys())
        table.shortNames.insert(command, CmdConfig::valueText(file.value(command)));
    file.endGroup();
}

}  // namespace

QStringList CmdConfig::Load()
{
    return Load(Platform::programFolder());
}

QStringList CmdConfig::Load(const QString& folder)
{
    for (const char* key : reservedKeyTexts)
        reservedKeys.append(QString::fromLatin1(key));

    QStringList lines;
    lines << "ショートカットキーエラー";
    for (const char* name : {"tavrin.key", "userscript.ini"}) {
        const QString path = folder + name;
        // A file that is no regular file (a FIFO) would block the start; a
        // key file is an ini file and has the bound of one.
        const RegularFile::ReadResult checked = IniFile::check(path);
        if (checked.refused()) {
            lines << checked.message().split(QLatin1Char('\n'));
            errors = lines;
            continue;
        }
        QSettings file(path, QSettings::IniFormat);
        file.setIniCodec("UTF-8");
        if (loadShortcuts(*this, file, lines)) {
            lines << QStringLiteral("%1 を確認してください").arg(QLatin1String(name));
            errors = lines;
        }
        loadShortNames(*this, file);
    }
    return errors;
}

bool CmdConfig::AddShortcut(const QVariant& value, QStringList& errorLines, const QString& command)
{
    const Check check = CheckShortcut(value);
    QString message;
    switch (check) {
    case Accepted:
        shortcuts.insert(command, normalizedKeyText(valueText(value)));
        return false;
    case Empty:
        return false;
    case Taken:
        message = "２重定義";
        break;
    case AltFunctionKey:
        message = "Alt+ファンクションキー定義";
        break;
    case NotAKey:
        message = "タイプミス？";
        break;
    }
    errorLines << command + " " + valueText(value) + " " + message;
    return true;
}

CmdConfig::Check CmdConfig::CheckShortcut(const QVariant& value)
{
    if (!value.isValid())
        return NotAKey;
    const QString text = valueText(value);
    if (text.isEmpty())
        return Empty;
    // Compared in one spelling, so that "ctrl+s" and "Ctrl+S" are one key
    // and "alt+f4" is caught like "Alt+F4".
    const QString key = normalizedKeyText(text);
    if (key.contains("Alt+") && key.contains("+F"))
        return AltFunctionKey;
    if (key.isEmpty())
        return NotAKey;
    if (reservedKeys.contains(key) || usedKeys.contains(key))
        return Taken;
    usedKeys.insert(key);
    return Accepted;
}

QHash<QString, QAction*> CmdConfig::GetActionHash() const
{
    QHash<QString, QAction*> live;
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        if (it.value())
            live.insert(it.key(), it.value().data());
    }
    return live;
}

QString CmdConfig::valueText(const QVariant& value)
{
    // An unquoted value holding a comma ("Ctrl+K, Ctrl+S") reads back as a
    // list; it is the text the user wrote.
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(", ");
    return value.toString();
}

QString CmdConfig::normalizedKeyText(const QString& text)
{
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (sequence.isEmpty())
        return QString();
    for (int i = 0; i < sequence.count(); ++i) {
        const int key = sequence[i] & ~int(Qt::KeyboardModifierMask);
        if (key == 0 || key == Qt::Key_unknown)
            return QString();
    }
    return sequence.toString(QKeySequence::PortableText);
}
