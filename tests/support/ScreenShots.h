#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <iostream>

// What a screen test photographs: the whole screen, saved under a name in
// ORVANE_SCREENSHOT_DIR (else the temporary folder), its path printed.
inline QImage grabWholeScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

inline void saveScreenshot(const QImage& shot, const char* name) {
    QByteArray folder = qgetenv("ORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QFile::encodeName(QDir::tempPath());
    const QString path = QFile::decodeName(folder) + u'/' + QLatin1String(name);
    shot.save(path);
    std::cout << "screenshot: " << path.toStdString() << std::endl;
}
