#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringView>

// What the old engine gave the program's pages and a browser engine of today
// does not, put into every page before its own scripts run.
namespace host::web {

// For the page's own scripts (its main world): the style.pixelTop family,
// document.body.scrollTop in either document mode, and window.print()
// reported to the view, which prints the page as the print command does.
QString compatibilityScript();

// Kept apart from the page's scripts: body scroll="no", the looping
// background sound element, and the report of a "javascript:" link that is
// followed, which the engine carries out without a navigation request.
QString pageSupportScript();

// The console line by which the page support script reports a followed
// "javascript:" link; the link's href follows it.
inline constexpr char16_t kJavaScriptLinkReport[] = u"[orvane:javascript-link] ";
// The console line by which window.print() asks the view to print.
inline constexpr char16_t kPrintReport[] = u"[orvane:print]";

// What the engine tells of a page's largest picture in sight. It reports
// the largest element of a page once a frame holding it, loaded, has been
// presented, and the view acknowledges a frame only once it has taken it
// in: a fact, where a look at the view may find only part of a large picture
// drawn yet, or the page before still there.
enum class PictureShown {
    Untold,  // the engine tells nothing of this picture
    Awaited, // it will tell once a frame holding the picture is in the view
    Shown,   // a frame holding the whole picture is in the view
};

// Waits `frames` animation frames (one or more), then reports
// kPaintedReport followed by the token and, when a picture is in sight, the
// largest one's rectangle in the view ("x,y,width,height"), what the engine
// tells of it ("shown", "awaited" or "untold") and the colour it lies on
// ("red,green,blue", left out when nothing behind it has one).
QString paintReportScript(int token, int frames);
inline constexpr char16_t kPaintedReport[] = u"[orvane:painted] ";

struct PaintReport {
    int token = 0;
    QRect picture; // empty: no picture in sight
    QColor behind; // invalid: the page's own background
    PictureShown shown = PictureShown::Untold;
};
// What follows kPaintedReport in a console line.
PaintReport parsePaintReport(QStringView text);

} // namespace host::web
