#include "core/settings/settings.h"

#include "core/text/textformat.h"
#include "core/settings/languagelist.h"
#include "core/settings/settingbounds.h"
#include "core/settings/settingskeys.h"
#include "core/text/loading.h"
#include "core/text/regularfile.h"
#include "platform/programfolder.h"

#include <QSettings>

#include <algorithm>

const QString Settings::NotDefined = QStringLiteral("not define");

namespace {

// File-history keys are list positions, "000" upward; they are ordered by
// number, so lists written with three-digit keys past 999 still read back in
// their order.
bool isPosition(const QString& key)
{
    return !key.isEmpty()
        && std::all_of(key.begin(), key.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The digits of a position without its leading zeros ("0" stays "0").
QStringRef significantDigits(const QString& key)
{
    int i = 0;
    while (i < key.size() - 1 && key.at(i) == QLatin1Char('0'))
        ++i;
    return key.midRef(i);
}

bool positionLess(const QString& a, const QString& b)
{
    const bool na = isPosition(a);
    const bool nb = isPosition(b);
    if (na != nb)
        return na;
    if (!na)
        return a < b;
    const QStringRef da = significantDigits(a);
    const QStringRef db = significantDigits(b);
    if (da.size() != db.size())
        return da.size() < db.size();
    return da < db;
}

const QSettings::Format Ini = QSettings::IniFormat;

}  // namespace

Settings* Settings::Instance()
{
    static Settings record;
    return &record;
}

Settings::Settings()
{
    // Whatever reads the record before Load() sees the defaults.
    ReadKeys([](const QString&) { return QVariant(); });
    for (const SettingsKeys::Key& key : SettingsKeys::table()) {
        if (key.historyLimit > 0)
            m_shared.mergeAsHistory(key.names.first(), key.historyLimit);
    }
    scriptFile.fill(NotDefined);
    sioriLineColor = QColor(Qt::darkYellow);
}

bool Settings::Readable(const QString& path)
{
    return Readable(IniFile::check(path));
}

bool Settings::Readable(const RegularFile::ReadResult& checked)
{
    if (!checked.refused())
        return true;
    refusedFiles.append(checked.message());
    return false;
}

void Settings::Load()
{
    appDir = Platform::programFolder();
    refusedFiles.clear();
    if (Readable(appDir + QStringLiteral("tavrin.ini"))) {
        QSettings ini(appDir + QStringLiteral("tavrin.ini"), Ini);
        ini.setIniCodec("UTF-8");
        ReadKeys([&ini](const QString& key) { return IniFile::readKey(ini, key); });

        const LanguageList languages = LanguageList::read(ini);
        langlistNames = languages.names;
        langlistValues = languages.values;
    } else {
        ReadKeys([](const QString&) { return QVariant(); });
        langlistNames.clear();
        langlistValues.clear();
    }
    // What a writer would store now is what was read.
    m_shared.remember(Stored(SettingsKeys::AnyWriter));

    keywordHistory = std::make_unique<KeywordHistory>(searchHistorymax, appDir);
    // A refused history is noted with the other refused files.
    Readable(keywordHistory->Load());

    ReadFileHistory();
    ReadUserScripts();
    sioriLineColor = QColor(Qt::darkYellow);
    autoFormat = false;
}

void Settings::ReadKeys(const IniSource& ini)
{
    for (const SettingsKeys::Key& key : SettingsKeys::table())
        key.read(*this, ini);

    if (grep_definelist.isEmpty()) {
        grep_definelist << QStringLiteral("^([A-Za-z_0-9\\*&]+)\\s[A-Za-z_0-9\\*&]+::(.+)!!!C++関数")
                        << QStringLiteral("^[\\s]*(([0-9０-９]+[\\.．]+){1,}.+)!!!章番号");
    }
    replacehist.erase(std::remove_if(replacehist.begin(), replacehist.end(),
                          [](const QString& entry) { return entry.trimmed().isEmpty(); }),
        replacehist.end());

    ClampValues();
}

// Values that later code divides by, indexes tables with or allocates by.
// A value typed by hand (or letters, which read as 0) must not crash the
// editor; every value in the range the program itself stores is kept.
void Settings::ClampValues()
{
    tabcolm = SettingBounds::tabWidth(tabcolm);
    cursorPix = SettingBounds::cursorWidth(cursorPix);
    codechksize = SettingBounds::detectionSize(codechksize);
    maxFileSize = Loading::BoundedMaxFileSize(maxFileSize);
    maxHighlightFileSize = qBound(0, maxHighlightFileSize, 1024);
    bigsize = qBound(0, bigsize, 1024);
    compression = qBound(-1, compression, 9);
    // Old numbered backups beyond this count are deleted before a save:
    // a typo must not delete them all.
    backfilemax = qMax(1, backfilemax);
    // The daily rotation walks every generation.
    backupcnt = qMin(backupcnt, 100);
    for (int* count : {&selpastemax, &maxfhist, &filehistmax, &searchHistorymax, &cursorhistmax, &macro_max,
             &newfile_detectsize})
        *count = qMax(0, *count);
    // Indexes into the codeset and line-break tables.
    if (newfile_codeset < 0 || newfile_codeset >= CodesetCount)
        newfile_codeset = 1;
    if (newfile_lb < 0 || newfile_lb >= LineBreakCount)
        newfile_lb = 2;
}

void Settings::ReadFileHistory()
{
    FileHistory.clear();
    m_fileHistorySeen.clear();
    if (!Readable(appDir + QStringLiteral("filehistory.ini")))
        return;
    QSettings ini(appDir + QStringLiteral("filehistory.ini"), Ini);
    ini.setIniCodec("UTF-8");
    FileHistory = FileHistoryFrom(ini);
    m_fileHistorySeen = FileHistory;
}

QStringList Settings::FileHistoryFrom(QSettings& ini)
{
    QStringList list;
    ini.beginGroup(QStringLiteral("FileHistory"));
    QStringList keys = ini.childKeys();
    std::stable_sort(keys.begin(), keys.end(), positionLess);
    for (const QString& key : qAsConst(keys))
        list.append(ini.value(key).toString());
    ini.endGroup();
    return list;
}

QString Settings::ScriptSlotKey(int n)
{
    return QStringLiteral("userScriptAct%1").arg(n, 2, 10, QLatin1Char('0'));
}

void Settings::ReadUserScripts()
{
    if (!Readable(appDir + QStringLiteral("userscript.ini")))
        return;
    QSettings ini(appDir + QStringLiteral("userscript.ini"), Ini);
    ini.setIniCodec("UTF-8");
    ini.beginGroup(QStringLiteral("scriptFile"));
    for (int n = 1; n <= ScriptSlots; ++n) {
        const QString file = ini.value(ScriptSlotKey(n)).toString();
        scriptFile[n - 1] = file.isEmpty() ? NotDefined : file;
    }
}
