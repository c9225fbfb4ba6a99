#pragma once

#include "AlbumProject.h"

#include <QSize>
#include <QString>

// The pages the album builder shows in its preview: the selected picture as
// the album will show it (preview.htm), the blank preview, the picture
// information page and the page that plays the transition once
// (effects.htm). All return the page's text; the builder writes it.

inline constexpr QLatin1String kPreviewPageName("preview.htm");
inline constexpr QLatin1String kPictureInfoPageName("picture.htm");
inline constexpr QLatin1String kEffectsPageName("effects.htm");

// The picture's img element fitted into 320 x 240 (size 0 x 0: the picture
// could not be read, and the words of PictureNotLoadedText stand for it).
QString PictureTagText(const QString& picturePath, QSize size,
                       const QString& textColor = QStringLiteral("black"));

// The "Picture / Not Loaded" element that stands for a missing picture, in a
// colour that shows on the page's.
QString PictureNotLoadedText(const QString& textColor = QStringLiteral("black"));

// The caption box's style block, in the caption background colour.
QString CaptionStyleText(const QString& background);
// The script that writes the caption box; the caption is cut to 40
// characters and escaped.
QString CaptionScriptText(const CaptionStyle& style, const QString& caption);

// What the preview shows of the picture: its size (0 x 0 when unreadable)
// and whether its file opens at all.
struct PreviewPicture {
    QString path;
    bool opens = false;
    QSize size;
};
QString PreviewPageText(const AlbumProject& project, const PreviewPicture& picture,
                        const QString& caption);
QString BlankPreviewText();

// The folder's last name for the information page ("C:" for a drive root).
QString GetLastFolderName(const QString& folder);
QString PictureInfoPageText(const QString& picturePath, const QString& background,
                            const QString& effectName);
QString EffectsPageText(const QString& previewPagePath, const QString& background);
