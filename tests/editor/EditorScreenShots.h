#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <cstdlib>
#include <iostream>

// What the editor's screen checks share: the whole screen as it shows, the
// screenshots kept for a person to look at, and colours compared loosely.

inline QImage grabScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// Into ORVANE_SCREENSHOT_DIR, else the temporary folder; the path is printed.
inline void save(const QImage& shot, const char* name) {
    QByteArray folder = qgetenv("ORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QFile::encodeName(QDir::tempPath());
    const QString path = QFile::decodeName(folder) + u'/' + QLatin1String(name);
    shot.save(path);
    std::cout << "screenshot: " << path.toStdString() << std::endl;
}

inline bool near(const QColor& seen, const QColor& expected, int tolerance = 24) {
    return std::abs(seen.red() - expected.red()) < tolerance &&
           std::abs(seen.green() - expected.green()) < tolerance &&
           std::abs(seen.blue() - expected.blue()) < tolerance;
}
