#pragma once

// A folder where the user "nobody" may not make files: owned by root, mode
// 755, inside a temporary folder that everyone may enter. The files put in
// it belong to nobody, who may write them. Only root can set this up; the
// tests that use it skip otherwise, and act as nobody (ActingAsNobody) to
// meet the folder as that user does.

#include "common/files.h"
#include "common/nobody.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

class ClosedFolder
{
public:
    static constexpr uid_t User = Nobody::User;

    ClosedFolder()
        : m_open(QDir::tempPath() + QStringLiteral("/tavrin-closed-XXXXXX"))
        , m_folder(m_open.path() + QStringLiteral("/d"))
    {
        m_made = ::geteuid() == 0 && m_open.isValid()
            && QFile::setPermissions(m_open.path(), QFileDevice::Permissions(0x7777)) && QDir().mkdir(m_folder)
            && ::chmod(QFile::encodeName(m_folder).constData(), 0755) == 0;
    }

    bool made() const { return m_made; }
    const QString& path() const { return m_folder; }

    // A file of nobody's in the folder, with the given mode.
    [[nodiscard]] bool addUsersFile(const QString& name, const QByteArray& bytes, mode_t mode = 0644) const
    {
        const QByteArray native = QFile::encodeName(m_folder + QLatin1Char('/') + name);
        return writeFile(QFile::decodeName(native), bytes) && ::chown(native.constData(), User, User) == 0
            && ::chmod(native.constData(), mode) == 0;
    }

    // A folder of nobody's in the folder, where nobody may make files.
    [[nodiscard]] bool addUsersFolder(const QString& name) const
    {
        const QByteArray native = QFile::encodeName(m_folder + QLatin1Char('/') + name);
        return QDir().mkdir(QFile::decodeName(native)) && ::chown(native.constData(), User, User) == 0;
    }

private:
    QTemporaryDir m_open;
    QString m_folder;
    bool m_made = false;
};
