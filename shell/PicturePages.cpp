/*
 * Builds the viewer's HTML pages as text: the start page, a picture at a fitted, zoomed or custom
 * size, and the list of shortcuts, plus the size label. For a picture, PicturePageText asks
 * PictureScrolls about scroll bars and FitPicture for the size, then joins the results of
 * headText, bodyText and ImageTag. The functions keep no state between calls and write no files;
 * they return the text to the caller.
 */
#include "PicturePages.h"

#include "HtmlEscape.h"
#include "MessagePages.h"
#include "PageTables.h"
#include "ScreenFit.h"
#include "files/Files.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const QString kBodyAttributes =
    QStringLiteral("text=\"white\" link=\"white\" vlink=\"white\" alink=\"white\"");

// A product of the fitting rules in pixels: computed in floating point and
// cut toward zero, as the rules were always computed.
int truncated(double value) {
    return int(std::trunc(value));
}

// The closing quote of the attribute before it, then the two size attributes.
QString sizeAttributes(int height, int width) {
    // Height comes before width here, the reverse of QSize; swapped arguments would compile and
    // distort the picture.
    return QStringLiteral("\" height=\"") + QString::number(height) +
           QStringLiteral("\" width=\"") + QString::number(width) + u'"';
}

int zoomed(int side, int zoomPercent) {
    // The lower limit keeps a thin picture from vanishing: a side of 3 at 10 percent is 0.3, cut
    // to 0 and raised to 1.
    return std::max(1, truncated(side * zoomPercent * 0.01));
}

QString headText(const PageStyle& style) {
    QString head = QStringLiteral("<html><head>");
    // Whether there is an effect is decided by the name, but the number is what gets written, so
    // the two fields of the style must agree.
    if (style.effectName != EffectNameFromNumber(kNoEffectNumber)) {
        head += QStringLiteral("<META http-equiv=\"Page-Enter\" "
                               "CONTENT=\"RevealTrans(Duration=3,Transition=%1)\">")
                    .arg(style.effectNumber);
    }
    return head + QStringLiteral("<title>Picture</title></head>");
}

// The colour comes from varn.ini, a file anyone can edit; the table's names
// pass through the escaping unchanged.
QString bodyText(const PageStyle& style, const char* scroll) {
    QString body =
        QStringLiteral("<body bgcolor=\"%1\" ").arg(HtmlEscape(style.colorName)) + kBodyAttributes;
    // A null `scroll` leaves the attribute out altogether, which is different from "no": the
    // browser then decides about the bars.
    if (scroll)
        body += QStringLiteral(" scroll=\"%1\"").arg(QLatin1String(scroll));
    return body + QStringLiteral(" oncontextmenu=\"return false\">");
}

} // namespace

QString StartPageText(StartPageKind kind, const QString& animationPath) {
    QString page = QStringLiteral("<html><head><title>Picture</title></head>"
                                  "<body bgcolor=\"black\" ") +
                   kBodyAttributes +
                   QStringLiteral(" scroll=\"no\" oncontextmenu=\"return false\">"
                                  "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
                                  "height=\"100%\" width=\"100%\">"
                                  "<tr><td align=\"center\"></td></tr>"
                                  "<tr><td align=\"center\"><p><br><font color=\"white\" "
                                  "size=\"7\" face=\"Verdana\"><b>Orvane</b></font></td></tr>"
                                  "<tr><td height=\"300\" align=\"center\"></td></tr>");
    // `animationPath` is used for this kind alone; other kinds end after the title rows.
    if (kind == StartPageKind::Processing) {
        page += QStringLiteral("<tr><td align=\"center\"><font color=\"green\" size=\"5\" "
                               "face=\"Verdana\"><b><i>---------- <font color=\"yellow\">"
                               "Processing </i></b></font><img src=\"%1\" align=\"absmiddle\" "
                               "border=\"0\"><font color=\"green\" size=\"5\" face=\"Verdana\">"
                               "<b><i> Pictures <font color=\"yellow\">----------</i></b></font>"
                               "</td></tr>")
                    .arg(PageUrlText(animationPath));
    }
    return page + QStringLiteral("</table></body></html>");
}

QString StartPageAnimationPath(const QString& currentFolder) {
    const QString beside = currentFolder + QStringLiteral("cat.gif");
    // The folder must end in a backslash. The fixed path below is returned without a test, so the
    // result may name a file that does not exist.
    if (host::files::opensForReading(beside))
        return beside;
    return QStringLiteral("C:\\Program Files\\Orvane\\cat.gif");
}

FittedPicture FitPicture(QSize picture, QSize fullSize, int zoomPercent) {
    // A default QSize has sides of -1; raised to 0, it takes the same early return as an empty
    // picture.
    const int W = std::max(0, picture.width());
    const int H = std::max(0, picture.height());
    FittedPicture fitted;
    if (W == 0 || H == 0)
        return fitted;
    const QSize own(W, H);
    QSize area = fullSize;

    // At a zoom, a first fit only decides whether the margins below apply;
    // the size written comes from the second fit.
    const QSize first = zoomPercent == 100 ? own : FitInsideScreen(own, area);

    // A picture that reaches an edge of the screen keeps 25 pixels clear of it.
    bool reduced = false;
    // Each side is judged by itself, and touching the edge is enough. At 100 percent in an area of
    // 1024 x 768, a 1024 x 500 picture narrows the area to 999 x 768, and an 800 x 900 one lowers
    // it to 1024 x 743.
    if (first.height() >= area.height()) {
        area.setHeight(area.height() - 25);
        reduced = true;
    }
    if (first.width() >= area.width()) {
        area.setWidth(area.width() - 25);
        reduced = true;
    }

    // Starts again from the picture's own size, not from `first`, because the area may have shrunk
    // since.
    const QSize fit = FitInsideScreen(own, area);
    if (zoomPercent == 100) {
        fitted.kind = fit == own ? FittedPicture::Kind::Natural : FittedPicture::Kind::Fitted;
        fitted.height = fit.height();
        fitted.width = fit.width();
        // Left alignment needs all three: a size changed by the fit, a margin taken off the area,
        // and a picture wider than it is tall. A square one is centred.
        fitted.alignLeft =
            fitted.kind == FittedPicture::Kind::Fitted && reduced && fit.width() > fit.height();
        return fitted;
    }
    fitted.kind = FittedPicture::Kind::Zoomed;
    // The zoom multiplies the fitted size, not the picture's own: a fit of 800 x 600 at 150
    // percent is written as 1200 x 900.
    fitted.height = zoomed(fit.height(), zoomPercent);
    fitted.width = zoomed(fit.width(), zoomPercent);
    return fitted;
}

QString ImageTag(const QString& picturePath, const FittedPicture& fitted,
                 const QString& backgroundName) {
    const QString src = PageUrlText(picturePath);
    switch (fitted.kind) {
    case FittedPicture::Kind::NotLoaded:
        // Black words alone were invisible on the default black page.
        return QStringLiteral("<center><p><br><font color=\"") + TextColorOn(backgroundName) +
               QStringLiteral("\" size=\"5\" face=\"Verdana\">"
                              "<b>Picture<p>Not Loaded</b></font></center>");
    case FittedPicture::Kind::Natural:
        // Without size attributes the browser shows the picture at its own size.
        return QStringLiteral("<center><img src=\"") + src + QStringLiteral("\"></center>");
    // Both kinds carry explicit sizes and share the tag below, where the quote that closes the
    // align value comes from sizeAttributes.
    case FittedPicture::Kind::Fitted:
    case FittedPicture::Kind::Zoomed:
        break;
    }
    // Joined piece by piece: a file name may hold "%1" and must stay as it is.
    return QStringLiteral("<center><img src=\"") + src + QStringLiteral("\" align=\"") +
           (fitted.alignLeft ? QStringLiteral("left") : QStringLiteral("center")) +
           sizeAttributes(fitted.height, fitted.width) + QStringLiteral("></center>");
}

bool PictureScrolls(QSize picture, QSize screen, int zoomPercent) {
    // At 100 percent or less the answer is no without comparing sizes; FitPicture deals with large
    // pictures there.
    if (zoomPercent <= 100 || picture.width() <= 0 || picture.height() <= 0)
        return false;
    // Going past the screen on one side is enough. A 1000 x 600 picture at 150 percent becomes
    // 1500 x 900 and scrolls on a 1024 x 768 screen. The picture's own size is multiplied here,
    // not the fitted one.
    return truncated(picture.height() * zoomPercent * 0.01) > screen.height() ||
           truncated(picture.width() * zoomPercent * 0.01) > screen.width();
}

QString PicturePageText(const QString& picturePath, QSize picture, QSize fullSize, QSize screen,
                        int zoomPercent, const PageStyle& style) {
    // Two areas are in play: scrolling is judged against `screen`, while the picture is fitted
    // into `fullSize`.
    const bool scrolls = PictureScrolls(picture, screen, zoomPercent);
    return headText(style) + bodyText(style, scrolls ? "yes" : "no") +
           ImageTag(picturePath, FitPicture(picture, fullSize, zoomPercent), style.colorName) +
           QStringLiteral("</body></html>");
}

QString CustomSizePageText(const QString& picturePath, int width, int height, QSize screen,
                           const PageStyle& style) {
    // A page as large as the screen leaves the scroll bars to the browser.
    const bool large = width >= screen.width() - 15 || height > screen.height() - 15;
    // On a 1024 x 768 screen the page counts as large from a width of 1009 or a height of 754,
    // since the width is compared with >= and the height with >.
    return headText(style) + bodyText(style, large ? nullptr : "no") +
           QStringLiteral("<center><img src=\"") + PageUrlText(picturePath) +
           sizeAttributes(height, width) + QStringLiteral("></center></body></html>");
}

QString SizeLabelText(bool customSizeOn, int customWidth, int customHeight, int zoomPercent) {
    // A custom size takes precedence, so a zoom set at the same time does not appear in the label.
    if (customSizeOn)
        return QStringLiteral("%1 x %2").arg(customWidth).arg(customHeight);
    // Only %1 is replaced and the last percent sign stays, so 150 gives "image size 150%"; at 100
    // the label is empty.
    if (zoomPercent != 100)
        return QStringLiteral("image size %1%").arg(zoomPercent);
    return QString();
}

QString ShortcutsPageText() {
    static const char* const kShortcuts[] = {
        "F2 = Full Screen View",    "F3 = Open From File(s)",  "Delete = Delete Picture",
        "Insert = Paste Clipboard", "F4 = Edit/Print Picture", "F5 = Set Wallpaper",
        "F6 = Slide Show",          "F7 = Find Pictures",      "F8 = Jump To Page",
    };
    QString page = PageHead() + PageBody(PageScroll::No);
    // Taken from the array, so a new shortcut needs no other change; the loop uses it to end the
    // last entry with a paragraph instead of a line break.
    const int count = int(std::size(kShortcuts));
    for (int i = 0; i < count; ++i) {
        page +=
            QStringLiteral("<font color=\"black\" size=\"2\" face=\"Arial\"><b>") +
            QLatin1String(kShortcuts[i]) +
            (i + 1 < count ? QStringLiteral("</b></font><br>") : QStringLiteral("</b></font><p>"));
    }
    return page + QStringLiteral("</body></html>");
}
