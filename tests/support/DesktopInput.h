#pragma once

#include "ScreenShots.h"
#include "TestWait.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>

// Input as the desktop gives it to another program (xdotool, on the test's
// display), and what that program then shows.

// Starts a program of the test's machine, its error output passed on.
inline bool startProgram(QProcess& process, const QString& linuxPath) {
    process.setProgram(linuxPath);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    return process.waitForStarted();
}

// Runs xdotool and gives what it wrote.
inline QString xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
    return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
}

// The first window of the process whose name matches the pattern, focused;
// empty when there is none.
inline QString focusWindowOf(qint64 processId, const QString& namePattern) {
    const QString window =
        xdotool({QStringLiteral("search"), QStringLiteral("--pid"), QString::number(processId),
                 QStringLiteral("--name"), namePattern})
            .section(u'\n', 0, 0);
    if (!window.isEmpty())
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    return window;
}

// Which of the colours the screen shows at the point: waits until it is the
// one wanted (any of them, when -1) and gives the last one seen, -1 for none.
inline int shownColour(const QList<QColor>& colours, const QPoint& at, int milliseconds,
                       int wanted = -1) {
    int seen = -1;
    waitFor(
        [&] {
            const QColor c = screenPixel(at);
            seen = -1;
            for (int i = 0; i < colours.size(); ++i)
                if (near(c, colours[i], 30))
                    seen = i;
            return seen >= 0 && (wanted < 0 || seen == wanted);
        },
        milliseconds);
    return seen;
}
