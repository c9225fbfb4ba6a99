#pragma once

#include <QSize>
#include <QString>

struct AlbumSettings;

// The album player's pages, as text: the start page, the picture page with
// its fitting and zoom, the floating caption, the music indicator, the
// Shortcuts panel, the screensaver preview and the dialogs' one-line
// previews. Values from the album were bounded when they were read and are
// escaped here where they enter markup or a script.

QString AlbumStartPageText();

// What a picture page shows.
struct PictureView {
    QString path;  // the picture's Windows path, for src
    int width = 0; // the picture's size from the project (0: unknown)
    int height = 0;
    QString caption;
    bool captionsOn = true;
    int zoom = 100;
};

// page.htm.
QString PicturePageText(const PictureView& view, const AlbumSettings& album, QSize screen);
// The image part of page.htm (the caption box around it included).
QString WriteImageTag(const PictureView& view, const AlbumSettings& album, QSize screen);
// The caption's width and left edge on the screen for its escaped length.
struct CaptionBox {
    int menuWidth = 0;
    int offsetLeft = 0;
    int offsetTop = 0;
};
CaptionBox CaptionBoxFor(int escapedLength, QSize screen);

QString MusicPageText(const QString& musicPath);
QString NoMusicPageText();
QString PlayerShortcutsPageText();
// logo.htm, the screensaver preview.
QString LogoPageText();

// The labels below the page.
QString PageLabelText(int index, int count);
QString SizeLabelText(int zoom);

// help.htm of Resize Picture and Page Navigation (Slide Show Settings
// shares Varn's, SlideShowPreviewPage).
QString ResizePreviewPage(int zoom);
QString PageNavigationPreviewPage(int page);
