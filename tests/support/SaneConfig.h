#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

// SANE's configuration for a test: a folder of the test's own with a
// dll.conf that names only SANE's test backend, and the test backend's
// test.conf. SANE reads where its configuration lies once in a process, so
// every test of a process shares the one folder and rewrites its files.
class SaneConfig {
public:
    // The test backend with this test.conf (none: the backend's defaults);
    // a dll.conf that names no backend leaves SANE without devices.
    void use(const QByteArray& testConf, const QByteArray& dllConf = "test\n") {
        ASSERT_TRUE(folder().isValid());
        QFile::remove(folder().path() + QStringLiteral("/test.conf"));
        write("dll.conf", dllConf);
        if (!testConf.isEmpty())
            write("test.conf", testConf);
    }

private:
    static QTemporaryDir& folder() {
        static QTemporaryDir made;
        static const bool named =
            ::setenv("SANE_CONFIG_DIR", made.path().toLocal8Bit().constData(), 1) == 0;
        EXPECT_TRUE(named);
        return made;
    }
    static void write(const char* name, const QByteArray& text) {
        QFile file(folder().path() + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};
