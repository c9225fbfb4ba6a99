#pragma once

#include <QSize>
#include <QString>

// The main window's two generated pages: the start page (album.htm) and the
// picture page (page.htm) with the fitting rules that size the picture to the
// screen, a zoom percentage or a custom size. Plain text in, page text out, so
// every rule is checked byte for byte without a window.

// How the picture page looks besides its picture.
struct PageStyle {
    QString colorName = QStringLiteral("black");
    QString effectName = QStringLiteral("No Album Effects");
    int effectNumber = 23;
};

enum class StartPageKind { Plain, Processing };

// album.htm; the processing row names the animation's path.
QString StartPageText(StartPageKind kind, const QString& animationPath = QString());
// The processing animation: beside the program when it is there (the current
// folder at start-up), else in the program folder.
QString StartPageAnimationPath(const QString& currentFolder);

// The picture element's size by the fitting rules.
struct FittedPicture {
    enum class Kind {
        NotLoaded, // the picture could not be measured
        Natural,   // fits as it is: no size attributes
        Fitted,    // reduced to the screen at zoom 100
        Zoomed,    // at a zoom percentage other than 100
    };
    Kind kind = Kind::NotLoaded;
    int height = 0;
    int width = 0;
    bool alignLeft = false; // a reduced landscape picture hugs the left edge

    friend bool operator==(const FittedPicture&, const FittedPicture&) = default;
};

// `fullSize` is the fitting area (the screen size read once at start).
// Sizes written are never below 1 pixel, however extreme the picture's shape.
FittedPicture FitPicture(QSize picture, QSize fullSize, int zoomPercent);

// The picture element of page.htm for a fitted picture on the page's
// background colour (the words of a picture that did not load must show on it).
QString ImageTag(const QString& picturePath, const FittedPicture& fitted,
                 const QString& backgroundName);

// Whether page.htm lets the page scroll: only a zoom above 100 that makes the
// picture larger than the screen.
bool PictureScrolls(QSize picture, QSize screen, int zoomPercent);

// page.htm for a picture of the given size at a zoom (100 = fit to the screen).
QString PicturePageText(const QString& picturePath, QSize picture, QSize fullSize, QSize screen,
                        int zoomPercent, const PageStyle& style);

// page.htm showing the picture at exactly width x height.
QString CustomSizePageText(const QString& picturePath, int width, int height, QSize screen,
                           const PageStyle& style);

// The size label: the custom size, the zoom percentage, or nothing at zoom 100.
QString SizeLabelText(bool customSizeOn, int customWidth, int customHeight, int zoomPercent);

// helps.htm: the keyboard shortcuts panel beside the viewer.
QString ShortcutsPageText();
