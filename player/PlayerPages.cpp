/*
 * Builds the player's HTML pages, page labels and dialog previews as strings, and leaves writing
 * and showing them to the caller. The main path is the picture page: PicturePageText writes the
 * head and body, WriteImageTag fits and zooms the image, and a captioned picture also gets the
 * style and script of a floating box sized by CaptionBoxFor. No state is kept here between calls,
 * so they can come in any order.
 */
#include "PlayerPages.h"

#include "AlbumSettings.h"
#include "CaptionEscape.h"
#include "HtmlEscape.h"
#include "MessagePages.h"
#include "ScreenFit.h"
#include "SmallDialogPages.h"

namespace {

// Begins with a blank and leaves the tag open, so that a caller can add an attribute such as
// onLoad before closing it. PicturePageText searches for the exact scroll attribute in this text;
// if its spelling changes here alone, the replacement there silently does nothing.
const QString bodyTail =
    QStringLiteral(" text=\"white\" link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"no\" "
                   "oncontextmenu=\"return false\"");

QString captionStyle(const AlbumSettings& a) {
    const QString bg = EscapeCaption(a.style.background);
    QString s = QStringLiteral("<STYLE TYPE=\"text/css\">\n.menuh\t{\n");
    // One arg call fills every %1, so the borders and the background share the album's colour.
    s += QStringLiteral("BORDER-COLOR : %1 ;\ncursor : hand ;\nBorder-Left : %1 ;\n"
                        "Border-Top : %1 ;\nPadding-Left : 1px ;\nPadding-Top : 1px ;\n"
                        "Background-Color : %1 ;\n}\n.menu\t{\nBackground-Color : %1 ;\n}\n")
             .arg(bg);
    s += QStringLiteral(
        ".home\t{\ncursor : hand ;\n}\n.menulinks{\ntext-decoration:none;\n}\n</STYLE>\n");
    return s;
}

QString captionScript(const QString& caption, const AlbumSettings& a, QSize screen) {
    const QString escaped = EscapeCaption(caption);
    // The width goes by the escaped length, so a character that escaping makes longer counts as
    // several.
    const CaptionBox box = CaptionBoxFor(int(escaped.size()), screen);
    const QString bg = EscapeCaption(a.style.background);
    QString open, close;
    if (a.style.bold) {
        open += QStringLiteral("<b>");
        close += QStringLiteral("</b>");
    }
    if (a.style.italic) {
        open += QStringLiteral("<i>");
        close += QStringLiteral("</i>");
    }
    if (a.style.underline) {
        open += QStringLiteral("<u>");
        close += QStringLiteral("</u>");
    }
    QString s = QStringLiteral("<SCRIPT Language=\"Javascript1.2\">\n");
    s += QStringLiteral("var menuwidth=%1;\nvar offsetleft=%2;\nvar offsettop=%3;\n")
             .arg(box.menuWidth)
             .arg(box.offsetLeft)
             .arg(box.offsetTop);
    // makeStatic sets its own timer again after each move, which keeps the box at the same height
    // on the screen while the page scrolls under it.
    s += QStringLiteral("function makeStatic()\n{\n"
                        "object1.style.pixelTop=document.body.scrollTop+offsettop;\n"
                        "setTimeout(\"makeStatic()\",0);\n}\n");
    s += QStringLiteral("document.write('<span ALIGN=\"CENTER\" ID=\"object1\" "
                        "STYLE=\"Position:absolute; Top:'+offsettop+'; Left:'+offsetleft+'; "
                        "Z-Index:5;cursor:hand;background-color:%1;\"><TABLE BORDER=\"1\" "
                        "width=\"'+menuwidth+'\" CELLPADDING=\"0\" CELLSPACING=\"0\" "
                        "BORDERCOLOR=\"%1\" bgcolor=\"%1\">');\n")
             .arg(bg);
    // All seven values go in with one arg call, which fills the markers in a single pass. With
    // chained calls, something like %5 inside a caption could be taken for a marker.
    s += QStringLiteral("document.write('<TR><TD ALIGN=\"CENTER\" BGCOLOR=\"%1\"><FONT "
                        "SIZE=\"%2\" FACE=\"%3\" color=\"%4\">%5%6%7</FONT></TD></TR>');\n")
             .arg(bg, EscapeCaption(a.style.size), EscapeCaption(a.style.font),
                  EscapeCaption(a.style.color), open, escaped, close);
    // The loop starts on load, when object1 is already in the document.
    s += QStringLiteral("document.write('</TABLE></span>');\nfunction menu3()\n{\n"
                        "makeStatic();\n}\nwindow.onload=menu3\n</SCRIPT>\n");
    return s;
}

// Takes the height before the width, the reverse of QSize.
QString imageElement(const QString& src, const char* align, int height, int width) {
    return QStringLiteral(
               "<center><img src=\"%1\" align=\"%2\" height=\"%3\" width=\"%4\"></center>")
        .arg(src, QLatin1String(align))
        .arg(height)
        .arg(width);
}

} // namespace

QString AlbumStartPageText() {
    return QStringLiteral("<html><head><title>Picture</title></head>") +
           QStringLiteral("<body bgcolor=\"black\"") + bodyTail + u'>' +
           QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
                          "height=\"100%\" width=\"100%\"><tr>") +
           QStringLiteral("<td align=\"center\">") +
           QStringLiteral(
               "<font color=\"white\" size=\"7\" face=\"Verdana\"><b>Orvane</b></font>") +
           QStringLiteral("</td></tr></table>") + QStringLiteral("</body></html>");
}

// Shorter captions get more pixels per character, so the width drops at a limit: 20 characters
// give 400, 21 give 357, 50 give 750, and from 51 on it stays 1020. On a 1024 by 768 screen a box
// 400 wide starts at 312, with its top at 638.
CaptionBox CaptionBoxFor(int length, QSize screen) {
    CaptionBox box;
    if (length <= 20)
        box.menuWidth = 20 * length;
    else if (length <= 40)
        box.menuWidth = 17 * length;
    else if (length <= 50)
        box.menuWidth = 15 * length;
    else
        box.menuWidth = 1020;
    box.offsetLeft = (screen.width() - box.menuWidth) / 2;
    box.offsetTop = screen.height() - 130;
    return box;
}

QString WriteImageTag(const PictureView& v, const AlbumSettings& a, QSize screen) {
    const int W = v.width, H = v.height;
    // An unknown size must not reach the fitting below; the notice is returned without a caption
    // box.
    if (W == 0 || H == 0)
        return QStringLiteral("<center><p><br><font color=\"black\" size=\"5\" face=\"Verdana\">"
                              "<b>Picture<p>Not Found</b></font></center>");
    const int SW = screen.width(), SH = screen.height();
    const QString src = PageUrlText(v.path);
    const bool withCaption = v.captionsOn && !v.caption.isEmpty();
    int h = H, w = W;
    // At any other zoom the edge tests below look at the fitted size instead of the picture's own.
    if (v.zoom != 100) {
        const QSize f = FitInsideScreen(QSize(W, H), screen);
        w = f.width();
        h = f.height();
    }
    int sw = SW, sh = SH;
    bool near = false;
    // A picture that reaches the screen's edge gets 25 pixels less room in that direction. At zoom
    // 100 on a 1024 by 768 screen, one of 800 by 768 sets sh to 743 and is then fitted into 1024
    // by 743, although it would just have filled the height.
    if (h >= SH) {
        sh = SH - 25;
        near = true;
    }
    if (w >= SW) {
        sw = SW - 25;
        near = true;
    }
    QString s;
    if (withCaption)
        s += captionStyle(a);
    if (v.zoom == 100) {
        if (H > sh || W > sw) {
            const QSize f = FitInsideScreen(QSize(W, H), QSize(sw, sh));
            // After fitting, a picture wider than tall is aligned left; a tall or square one is
            // centered.
            s += imageElement(src, near && f.width() > f.height() ? "left" : "center", f.height(),
                              f.width());
        } else {
            // Without height and width the browser shows the picture at its own size.
            s += QStringLiteral("<center><img src=\"%1\"></center>").arg(src);
        }
    } else {
        // The zoom is applied after the fitting, so a picture too big for the screen is scaled
        // from its fitted size. One of 800 by 600 at zoom 50 on a 1024 by 768 screen becomes 400
        // by 300; int drops any fraction.
        QSize f(W, H);
        if (H > sh || W > sw)
            f = FitInsideScreen(f, QSize(sw, sh));
        s += imageElement(src, "center", int(f.height() * v.zoom * 0.01),
                          int(f.width() * v.zoom * 0.01));
    }
    if (withCaption)
        s += captionScript(v.caption, a, screen);
    return s;
}

QString PicturePageText(const PictureView& v, const AlbumSettings& a, QSize screen) {
    QString s = QStringLiteral("<html><head>");
    // Either the name or the number 23 is enough to leave out the page transition.
    if (a.effectName == QStringLiteral("No Album Effects") || a.effectNumber == 23)
        s += QStringLiteral("<title>Picture</title></head>");
    else
        s += QStringLiteral("<META http-equiv=\"Page-Enter\" "
                            "CONTENT=\"RevealTrans(Duration=3,Transition=%1)\">"
                            "<title>Picture</title></head>")
                 .arg(a.effectNumber);
    // The test takes the project's size times the zoom, before any fitting: 1000 by 500 at 150 is
    // 1500 wide, so on a 1024 wide screen the page scrolls. At 100 or less the image has been kept
    // within the screen and no scrolling is needed.
    const bool scrolls = v.zoom > 100 && v.width != 0 && v.height != 0 &&
                         (int(v.width * v.zoom * 0.01) > screen.width() ||
                          int(v.height * v.zoom * 0.01) > screen.height());
    QString body =
        QStringLiteral("<body bgcolor=\"%1\"").arg(HtmlEscape(a.color)) + bodyTail + u'>';
    if (scrolls)
        body.replace(QStringLiteral("scroll=\"no\""), QStringLiteral("scroll=\"yes\""));
    s += body;
    s += WriteImageTag(v, a, screen);
    s += QStringLiteral("</body></html>");
    return s;
}

// The page starts red, and every 300 ms the script takes the next step: navy, white, yellow. Then
// pos is 4 and is reset to 0, which matches no colour, so yellow stays for a second step before
// navy returns. Only the BGSOUND part goes through arg; the script around it is plain text.
QString MusicPageText(const QString& musicPath) {
    return QStringLiteral("<html><head><SCRIPT LANGUAGE=\"JavaScript\">var pos = 1;"
                          "function start() {if (pos < 0 || pos > 3) { pos = 0; }"
                          "if (pos == 1) { document.bgColor = \"navy\"; }"
                          "if (pos == 2) { document.bgColor = \"white\"; }"
                          "if (pos == 3) { document.bgColor = \"yellow\"; }"
                          "pos++;loopID = setTimeout(\"start()\", 300); }</SCRIPT>"
                          "<title>Music</title></head><body bgcolor=\"red\"") +
           bodyTail + QStringLiteral(" onLoad=\"start()\">") +
           QStringLiteral("<BGSOUND SRC=\"%1\" LOOP=INFINITE>").arg(PageUrlText(musicPath)) +
           QStringLiteral("</body></html>");
}

// Has no script, so the background stays red, unlike the changing colours of MusicPageText.
QString NoMusicPageText() {
    return QStringLiteral("<html><head><title>Music</title></head><body bgcolor=\"red\"") +
           bodyTail + QStringLiteral("></body></html>");
}

// The lines are fixed text, so a key changed in the table of PlayerKeys.cpp must be changed here
// too.
QString PlayerShortcutsPageText() {
    static const char* const lines[] = {
        "F2 = Full Screen View", "F3 = Minimize",         "F4 = Print",       "F5 = Adjust Volume",
        "F6 = Slide Show",       "F7 = Turn Text On/Off", "F8 = Jump To Page"};
    QString s = PageHead() + PageBody(PageScroll::No);
    for (const char* line : lines)
        s += QStringLiteral("<font color=\"black\" size=\"2\" face=\"Arial\"><b>%1</b></font><br>")
                 .arg(QLatin1String(line));
    return s + QStringLiteral("</body></html>");
}

// arg fills only the link's %1; the percent signs of the 100% sizes are followed by a quote and
// stay as they are.
QString LogoPageText() {
    return QStringLiteral("<html><head><title>Orvane</title></head>"
                          "<body bgcolor=\"navy\" scroll=\"no\" oncontextmenu=\"return false\">"
                          "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" height=\"100%\" "
                          "width=\"100%\">"
                          "<tr><td align=\"center\"><a href=\"%1\" target=\"_blank\">"
                          "<font color=\"white\" size=\"2\" face=\"Arial\"><b>Orvane</b></font></a>"
                          "</td></tr></table></body></html>")
        .arg(kOrderPage);
}

// The index counts from 0 and the label from 1: index 2 of 5 reads "page 3 of 5". A single page is
// labelled 1 whatever index comes in, and no pages give an empty label.
QString PageLabelText(int index, int count) {
    if (count <= 0)
        return QString();
    if (count == 1)
        index = 0;
    return QStringLiteral("page %1 of %2").arg(index + 1).arg(count);
}

// The percent sign after the marker is literal: 150 reads "image size 150%".
QString SizeLabelText(int zoom) {
    return zoom == 100 ? QString() : QStringLiteral("image size %1%").arg(zoom);
}

// 100 is called Screen Size because WriteImageTag then only fits the picture to the screen and
// scales it no further.
QString ResizePreviewPage(int zoom) {
    if (zoom == 100)
        return PreviewPageHead() +
               QStringLiteral(
                   "<center><font color=\"black\" size=\"5\" face=\"Verdana\"><b>Size To: <font "
                   "color=\"red\">Screen Size</b></font><br></center></body></html>");
    return PreviewPageHead() +
           QStringLiteral(
               "<center><font color=\"black\" size=\"5\" face=\"Verdana\"><b>Size To: <font "
               "color=\"red\">%1 Percent</b></font><br></center></body></html>")
               .arg(zoom);
}

// Shows the number as given, without the added 1 of PageLabelText, so the caller passes a page
// counted from 1.
QString PageNavigationPreviewPage(int page) {
    return PreviewPageHead() +
           QStringLiteral(
               "<center><font color=\"black\" size=\"5\" face=\"Verdana\"><b>Go To Page: <font "
               "color=\"red\">%1</b></font><br></center></body></html>")
               .arg(page);
}
