#pragma once

// The setup of the compare widget tests: a private program folder, and the
// compare settings at their defaults without the jump to the first
// difference, installed for the shared services. A test makes one in init()
// and drops it in cleanup().

#include "common/testenv.h"
#include "compare/comparesettings.h"

class CompareTestEnv
{
public:
    CompareTestEnv()
    {
        CompareSettings* s = CompareSettings::Instance();
        s->SetDefaults();
        s->autodifftop = false;
        s->Install();
    }

    // The program folder with a trailing "/".
    QString path() const { return m_appDir.path(); }

private:
    TestAppDir m_appDir;
};
