#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The program's pages name local files by Windows paths, in their links and
// sources as in its own navigations ("C:\Program Files\Orvane\cat.gif"). The
// view loads them through one URL scheme per drive letter ("c" to "z"), so
// that a Windows path in a page is itself a URL of that scheme.
namespace host::web {

// True for the scheme of a drive letter the view serves ("c" to "z").
bool isDriveScheme(const QString& scheme);

// The URL the view loads for a Windows path: "C:\Program Files\page.htm"
// becomes c:/Program%20Files/page.htm. Any other text is taken as a URL.
QUrl urlForWindowsPath(const QString& windowsPath);

// The text by which a page names a file in a src or href attribute (before
// the page's own HTML escaping): the Windows path with every "%" and "#" of
// it escaped, so that the URL the engine makes of it is decoded back into
// exactly that path, whatever its names hold.
QString pageReferenceForWindowsPath(const QString& windowsPath);

// What a navigation to the URL is reported as: a drive URL or a local file
// as its Windows path (with what the URL parser took for a query or a
// fragment put back, since "#" may be part of a Windows name), anything
// else as its URL text.
QString windowsPathForUrl(const QUrl& url);

// The files a request for a drive URL may mean, most likely first: the
// path alone, then the path with the "fragment" as part of the name.
QStringList servedPathsForUrl(const QUrl& url);

// The URL a main-frame navigation should load instead, or an empty URL when
// it is fine as it is. A Windows path to another drive than the page's own
// parses as an opaque URL ("d:%5CPics%5Cpage.htm") against which the next
// page's relative references could not resolve, and a local file (a file
// dropped on the view) is loaded through its drive like every other page.
QUrl canonicalPageUrl(const QUrl& url);

} // namespace host::web
