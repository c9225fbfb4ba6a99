#pragma once

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <cstdlib>
#include <iostream>

// What a screen test photographs: the whole screen, or the part of it that a
// window covers, saved under a name in ORVANE_SCREENSHOT_DIR (else the
// temporary folder), its path printed.
inline QImage grabWholeScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// One point of the screen: cheap enough to look at every few milliseconds.
inline QColor screenPixel(const QPoint& point) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, point.x(), point.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
}

inline QImage windowPart(const QImage& screen, const QWidget& window) {
    return screen.copy(QRect(window.mapToGlobal(QPoint(0, 0)), window.size()));
}

inline QImage grabWindowOnScreen(const QWidget& window) {
    return windowPart(grabWholeScreen(), window);
}

// The caption of the progress popup that shows (the one window whose caption
// starts with "Orvane"), empty while none does.
inline QString shownPopupCaption() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle().startsWith(QLatin1String("Orvane")))
            return window->windowTitle();
    }
    return QString();
}

inline void saveScreenshot(const QImage& shot, const QString& name) {
    QByteArray folder = qgetenv("ORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QFile::encodeName(QDir::tempPath());
    const QString path = QFile::decodeName(folder) + u'/' + name;
    shot.save(path);
    std::cout << "screenshot: " << path.toStdString() << std::endl;
}

// A colour seen on the screen is near the one drawn: scaling and the
// display's depth move it a little.
inline bool near(const QColor& seen, const QColor& expected, int tolerance = 24) {
    return std::abs(seen.red() - expected.red()) < tolerance &&
           std::abs(seen.green() - expected.green()) < tolerance &&
           std::abs(seen.blue() - expected.blue()) < tolerance;
}

// Some point of the image shows the colour: text or a picture has come.
inline bool holdsColour(const QImage& image, const QColor& colour, int tolerance = 24) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (near(image.pixelColor(x, y), colour, tolerance))
                return true;
        }
    }
    return false;
}
