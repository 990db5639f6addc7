#pragma once

// Sets environment variables for the life of a scope, and puts back what
// they were (or unsets them) when it ends. An empty value unsets.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QtGlobal>

#include <initializer_list>

class EnvironmentSet
{
public:
    EnvironmentSet(std::initializer_list<QPair<QByteArray, QByteArray>> values)
    {
        for (const auto& value : values) {
            m_before.append({value.first, {qEnvironmentVariableIsSet(value.first.constData()), qgetenv(value.first.constData())}});
            if (value.second.isEmpty())
                qunsetenv(value.first.constData());
            else
                qputenv(value.first.constData(), value.second);
        }
    }
    ~EnvironmentSet()
    {
        for (const auto& before : m_before) {
            if (before.second.first)
                qputenv(before.first.constData(), before.second.second);
            else
                qunsetenv(before.first.constData());
        }
    }

    EnvironmentSet(const EnvironmentSet&) = delete;
    EnvironmentSet& operator=(const EnvironmentSet&) = delete;

private:
    QList<QPair<QByteArray, QPair<bool, QByteArray>>> m_before;
};
