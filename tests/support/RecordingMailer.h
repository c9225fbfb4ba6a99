#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

// A mail command that only records what it was given: ORVANE_MAILER names it
// while the object lives. Each run writes its arguments, one run to a file,
// and exits with the code the test chose (0 unless told).
class RecordingMailer {
public:
    RecordingMailer() {
        const QString script = folder_.path() + QStringLiteral("/record-mail");
        QFile file(script);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("#!/bin/sh\n"
                       "dir=$(dirname \"$0\")\n"
                       "n=$(cat \"$dir/count\" 2>/dev/null || echo 0)\n"
                       "n=$((n + 1))\n"
                       "echo $n > \"$dir/count\"\n"
                       "printf '%s\\0' \"$@\" > \"$dir/run$n\"\n"
                       "exit $(cat \"$dir/exit-code\" 2>/dev/null || echo 0)\n");
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("ORVANE_MAILER", QFile::encodeName(u'"' + script + u'"'));
    }
    ~RecordingMailer() { qunsetenv("ORVANE_MAILER"); }
    RecordingMailer(const RecordingMailer&) = delete;
    RecordingMailer& operator=(const RecordingMailer&) = delete;

    void setExitCode(int code) {
        QFile file(folder_.path() + QStringLiteral("/exit-code"));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::number(code));
    }

    // The argument lists of every run, in order.
    QList<QStringList> runs() const {
        QList<QStringList> all;
        for (int n = 1;; ++n) {
            QFile run(folder_.path() + QStringLiteral("/run%1").arg(n));
            if (!run.open(QIODevice::ReadOnly))
                return all;
            QStringList arguments;
            for (const QByteArray& argument : run.readAll().split('\0'))
                arguments << QString::fromUtf8(argument);
            arguments.removeLast(); // after the last terminator
            all << arguments;
        }
    }

private:
    QTemporaryDir folder_;
};
