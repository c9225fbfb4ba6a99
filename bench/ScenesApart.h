#pragma once

// The pictures of a benchmark made in a child process, so that neither
// their making nor its memory counts in the process that measures.

#include "BenchScene.h"
#include "files/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <sys/wait.h>
#include <unistd.h>

// scene(width, height, i) as a JPEG at the i-th Windows path, each folder
// made first; false when one could not be written.
inline bool writeScenesApart(const QStringList& windowsPaths, int width, int height) {
    const pid_t maker = fork();
    if (maker == 0) {
        for (int i = 0; i < windowsPaths.size(); ++i) {
            QDir().mkpath(QFileInfo(host::files::linuxPath(windowsPaths[i])).path());
            if (!writeJpeg(scene(width, height, i), windowsPaths[i]))
                _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(maker, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
