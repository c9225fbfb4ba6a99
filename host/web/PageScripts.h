#pragma once

#include <QString>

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

// Waits for a frame that draws the loaded page shown, then reports
// kPaintedReport followed by the token.
QString paintReportScript(int token);
inline constexpr char16_t kPaintedReport[] = u"[orvane:painted] ";

} // namespace host::web
