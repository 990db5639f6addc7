#pragma once

// For tests of writers that change the runtime folder from run to run: the
// staged writer keeps the records that prove its copies in the runtime
// folder of its first look, which stays for the whole test, so that only
// the work folders' place changes from row to row. Without a runtime folder
// Qt makes one in TMPDIR: the test's own.

#include "core/settings/stagedrecord.h"

#include <QTemporaryDir>
#include <QtTest>

struct KeptRecords {
    QTemporaryDir records;
    QTemporaryDir temporary;

    // From initTestCase().
    void setUp()
    {
        QVERIFY(records.isValid() && temporary.isValid());
        qputenv("TMPDIR", temporary.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", records.path().toUtf8());
        QVERIFY(!StagedRecord::folder().isEmpty());
    }
};
