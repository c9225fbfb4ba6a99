/*
 * Composes the HTML of the builder's preview pages as strings, leaving it to the caller to store
 * or show them. PreviewPageText is the main path: it picks the head by effect, then adds the
 * picture or the words for a missing one, and wraps these in a style block and a script when there
 * is a caption. The other pages are a blank preview, a picture information page and a page that
 * forwards to the preview. Colours pass through safeColor and paths or free text through an
 * escaping helper before they reach the markup.
 */
#include "AlbumPages.h"

#include "CaptionEscape.h"
#include "HtmlEscape.h"
#include "PageTables.h"
#include "PathParts.h"

namespace {

// The largest size a picture is shown at; smaller pictures keep their own size and are not
// enlarged.
constexpr int kBoxWidth = 320;
constexpr int kBoxHeight = 240;
constexpr int kShownCaptionLength = 40;

// The white body every builder page but the preview itself has.
const QLatin1String kWhiteBody(
    "<body bgcolor=\"white\" text=\"white\" link=\"white\" vlink=\"white\" alink=\"white\" "
    "scroll=\"no\" oncontextmenu=\"return false\">");

// Height comes before width in the parameters. The three values are filled in by one arg call, so
// a percent sign in the source URL is not taken for a place marker.
QString sizedTag(const QString& source, int height, int width) {
    return QStringLiteral("<center><img src=\"%1\" height=\"%2\" width=\"%3\"></center>")
        .arg(source, QString::number(height), QString::number(width));
}

// Lowers the height one pixel at a time until the width the ratio gives fits.
QString fittedTag(const QString& source, double ratio, int height) {
    // The ratio is multiplied by the height, so it has to be width over height. For a 1000 by 400
    // picture it is 2.5: height 240 gives width 600, and the loop goes down to height 128, where
    // the width is 320.
    int width = int(ratio * height);
    while (width > kBoxWidth) {
        --height;
        width = int(ratio * height);
    }
    return sizedTag(source, height, width);
}

// Called once before and once after the caption with the same style, so that every tag opened also
// gets closed.
QString styleTags(const CaptionStyle& style, bool closing) {
    QString tags;
    if (style.bold)
        tags += closing ? QStringLiteral("</b>") : QStringLiteral("<b>");
    if (style.italic)
        tags += closing ? QStringLiteral("</i>") : QStringLiteral("<i>");
    if (style.underline)
        tags += closing ? QStringLiteral("</u>") : QStringLiteral("<u>");
    return tags;
}

// A colour, font or size from a file goes into attributes and a script only
// when it is one of the choices.
QString safeColor(const QString& name, const QString& fallback) {
    return IsColorName(name) ? name : fallback;
}

} // namespace

QString PictureNotLoadedText(const QString& textColor) {
    return QStringLiteral("<center><p><br><font color=\"%1\" size=\"5\" face=\"Verdana\"><b>"
                          "Picture<p>Not Loaded</b></font></center>")
        .arg(safeColor(textColor, QStringLiteral("black")));
}

// A size below 1 in either direction, such as the -1 of a default QSize, counts as not loaded.
// This has to be settled before the ratio is worked out, as a zero height would leave nothing to
// divide by.
QString PictureTagText(const QString& picturePath, QSize size, const QString& textColor) {
    const int width = size.width() < 1 ? 0 : size.width();
    const int height = size.height() < 1 ? 0 : size.height();
    if (width == 0 || height == 0)
        return PictureNotLoadedText(textColor);
    const QString source = PageUrlText(picturePath);
    const double ratio = CalcAspectRatio(height, width);
    // Height is tested first, so a tall picture starts at 240 and is then narrowed if still too
    // wide. A picture that fits both ways gets no size attributes. One that is only too wide
    // starts from its own height: 800 by 200 has ratio 4 and ends at height 80, width 320.
    if (height > kBoxHeight)
        return fittedTag(source, ratio, kBoxHeight);
    if (width <= kBoxWidth)
        return QStringLiteral("<center><img src=\"%1\"></center>").arg(source);
    return fittedTag(source, ratio, height);
}

// The template uses one marker throughout, and a single arg call replaces all of its occurrences
// with the checked colour.
QString CaptionStyleText(const QString& background) {
    const QString b = safeColor(background, QStringLiteral("white"));
    return QStringLiteral("<STYLE TYPE=\"text/css\">\n"
                          ".menuh\t{\n"
                          "BORDER-COLOR : %1 ;\n"
                          "cursor : hand ;\n"
                          "Border-Left : %1 ;\n"
                          "Border-Top : %1 ;\n"
                          "Padding-Left : 1px ;\n"
                          "Padding-Top : 1px ;\n"
                          "Background-Color : %1 ;\n"
                          "}\n"
                          ".menu\t{\n"
                          "Background-Color : %1 ;\n"
                          "}\n"
                          ".home\t{\n"
                          "cursor : hand ;\n"
                          "}\n"
                          ".menulinks{\n"
                          "text-decoration:none;\n"
                          "}\n"
                          "</STYLE>\n")
        .arg(b);
}

// Gives a script that writes the caption as a positioned table and keeps it in place while the
// page scrolls. The caption row is filled by one arg call, so a caption that itself contains %1 is
// left as typed.
QString CaptionScriptText(const CaptionStyle& style, const QString& caption) {
    QString shown = caption;
    // The cut comes before EscapeCaption, so it cannot split an escape sequence. A caption of 40
    // characters stays whole; one of 45 shows its first 40 and three dots.
    if (shown.size() > kShownCaptionLength)
        shown = shown.left(kShownCaptionLength) + QStringLiteral("...");
    const QString background = safeColor(style.background, QStringLiteral("white"));
    const QString color = safeColor(style.color, QStringLiteral("black"));
    const QString font = IsCaptionFont(style.font) ? style.font : QStringLiteral("Arial");
    // makeStatic sets the top of object1 to the scroll position plus offsettop and then schedules
    // itself again, which is what holds the caption in view.
    QString text = QStringLiteral("<SCRIPT Language=\"Javascript1.2\">\n"
                                  "var menuwidth=%1;\n"
                                  "var offsetleft=%2;\n"
                                  "var offsettop=%3;\n"
                                  "function makeStatic()\n"
                                  "{\n"
                                  "object1.style.pixelTop=document.body.scrollTop+offsettop;\n"
                                  "setTimeout(\"makeStatic()\",0);\n"
                                  "}\n")
                       .arg(320)
                       .arg(11)
                       .arg(258);
    // The markup sits inside single-quoted script strings, and the offsets and the width are
    // joined in when the script runs. The id object1 must stay the same as the one makeStatic
    // uses.
    text += QStringLiteral(
                "document.write('<span ALIGN=\"CENTER\" ID=\"object1\" "
                "STYLE=\"Position:absolute; Top:'+offsettop+'; Left:'+offsetleft+'; "
                "Z-Index:5;cursor:hand;background-color:%1;\"><TABLE BORDER=\"1\" "
                "width=\"'+menuwidth+'\" CELLPADDING=\"0\" CELLSPACING=\"0\" BORDERCOLOR=\"%1\" "
                "bgcolor=\"%1\">');\n")
                .arg(background);
    // The size is always the smallest: the preview is a quarter of the album's page.
    text += QStringLiteral("document.write('<TR><TD ALIGN=\"CENTER\" BGCOLOR=\"%1\"><FONT "
                           "SIZE=\"%2\" FACE=\"%3\" color=\"%4\">%5%6%7</FONT></TD></TR>');\n")
                .arg(background, QStringLiteral("1"), font, color, styleTags(style, false),
                     EscapeCaption(shown), styleTags(style, true));
    // The loop is started from onload, by which time document.write has created object1; the table
    // and span opened above are closed here first.
    text += QStringLiteral("document.write('</TABLE></span>');\n"
                           "function menu3()\n"
                           "{\n"
                           "makeStatic();\n"
                           "}\n"
                           "window.onload=menu3\n"
                           "</SCRIPT>\n");
    return text;
}

QString PreviewPageText(const AlbumProject& project, const PreviewPicture& picture,
                        const QString& caption) {
    QString text;
    // Both tests must pass for a transition: the name No Album Effects turns it off even with a
    // number from 0 to 22, and a number outside that range turns it off whatever the name.
    if (project.effectName != QLatin1String("No Album Effects") && project.effectNumber >= 0 &&
        project.effectNumber <= 22)
        text += QStringLiteral("<html><head><META http-equiv=\"Page-Enter\" "
                               "CONTENT=\"RevealTrans(Duration=3,Transition=%1)\"><title>Picture"
                               "</title></head>")
                    .arg(project.effectNumber);
    else
        text += QStringLiteral("<html><head><title>Picture</title></head>");
    text += QStringLiteral("<body bgcolor=\"%1\" text=\"white\" link=\"white\" vlink=\"white\" "
                           "alink=\"white\" scroll=\"no\" oncontextmenu=\"return false\">")
                .arg(safeColor(project.color, QStringLiteral("white")));
    // The style block goes before the picture and the script after it, both under the same
    // condition, so a page without a caption carries neither.
    if (!caption.isEmpty())
        text += CaptionStyleText(project.style.background);
    // The words that stand for a missing picture must show on the album's colour.
    const QString wordsColor = TextColorOn(project.color);
    // The size is used only when the picture opens; otherwise it is ignored and the words take its
    // place.
    text += picture.opens ? PictureTagText(picture.path, picture.size, wordsColor)
                          : PictureNotLoadedText(wordsColor);
    if (!caption.isEmpty())
        text += CaptionScriptText(project.style, caption);
    text += QStringLiteral("</body></html>");
    return text;
}

QString BlankPreviewText() {
    return QStringLiteral("<html><head><title>Picture</title></head>") + kWhiteBody +
           QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
                          "height=\"100%\" width=\"100%\"><tr>"
                          "<td align=\"center\">"
                          "<font color=\"black\" size=\"5\" face=\"Verdana\"><b>Preview<br>"
                          "Picture</b></font>"
                          "</td></tr></table>"
                          "</body></html>");
}

QString GetLastFolderName(const QString& folder) {
    // A drive root shows as its drive ("C:").
    if (folder.size() <= 3)
        return folder.endsWith(u'\\') ? folder.chopped(1) : folder;
    // The closing backslash is dropped before the search; otherwise it would be the last one found
    // and the name would be empty.
    QString trimmed = folder;
    if (trimmed.endsWith(u'\\'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(u'\\');
    return slash < 0 ? trimmed : trimmed.mid(slash + 1);
}

// Lists file, folder, background and effect, one row each. The folder row first takes the folder
// part of the path and then only its last name, so the full path is not shown.
QString PictureInfoPageText(const QString& picturePath, const QString& background,
                            const QString& effectName) {
    // Shared by the four rows. Label and value are filled in together, so a file name containing
    // %2 is not altered.
    const QLatin1String line("<font color=\"navy\" size=\"5\" face=\"Verdana\"><b>%1: <font "
                             "color=\"black\">%2</b></font>");
    QString text = QStringLiteral("<html><head><title>2005</title></head>") + kWhiteBody;
    text += QString(line).arg(QStringLiteral("File"), HtmlEscape(GetFileNamePart(picturePath))) +
            QStringLiteral("<br>");
    text += QString(line).arg(QStringLiteral("Folder"),
                              HtmlEscape(GetLastFolderName(GetFolderPart(picturePath)))) +
            QStringLiteral("<br>");
    text += QString(line).arg(QStringLiteral("Background"),
                              safeColor(background, QStringLiteral("white"))) +
            QStringLiteral("<br>");
    text += QString(line).arg(QStringLiteral("Album Effects"), HtmlEscape(effectName));
    text += QStringLiteral("</body></html>");
    return text;
}

// An empty page in the album's colour that moves on to the preview after one second. Loading the
// preview as a new page is what lets its Page-Enter transition play. Each arg call belongs to its
// own literal, so percent signs in the URL are out of reach of the colour's marker.
QString EffectsPageText(const QString& previewPagePath, const QString& background) {
    return QStringLiteral("<html><head><META HTTP-EQUIV=\"Refresh\" Content=\"1; URL=%1\">"
                          "<title>2005</title></head>")
               .arg(PageUrlText(previewPagePath)) +
           QStringLiteral("<body bgcolor=\"%1\" text=\"white\" link=\"white\" vlink=\"white\" "
                          "alink=\"white\" scroll=\"no\" oncontextmenu=\"return false\">")
               .arg(safeColor(background, QStringLiteral("white"))) +
           QStringLiteral("</body></html>");
}
