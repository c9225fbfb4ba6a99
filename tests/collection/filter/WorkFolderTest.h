#pragma once

#include "CAppFolders.h"
#include "TestMachine.h"
#include "system/System.h"

#include <QDate>

// A fresh machine with the work folder made and the clock on a fixed day, so
// that "today" in the default date window is known.
class WorkFolderTest : public MachineTest {
protected:
    static inline const QDate kToday = QDate(2005, 3, 14);

    void SetUp() override {
        MachineTest::SetUp();
        CAppFolders make;
        host::system::setClockForTests(QDateTime(kToday, QTime(10, 30)));
    }

    static QString workFile(const QString& name) { return CAppFolders().GetWorkFolder() + name; }
    void writeWorkFile(const QString& name, const QByteArray& bytes) const {
        writeFile(workFile(name), bytes);
    }
    QByteArray readWorkFile(const QString& name) const { return readFile(workFile(name)); }
};
