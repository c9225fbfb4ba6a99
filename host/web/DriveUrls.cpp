#include "DriveUrls.h"

#include "files/Files.h"

namespace host::web {

namespace {

bool startsWithDriveLetter(const QString& text) {
    // Only ASCII letters: the Kelvin sign lower-cases to "k".
    return text.size() >= 2 && text.at(1) == u':' && text.at(0).unicode() < 0x80 &&
           isDriveScheme(text.left(1).toLower());
}

// The path, query and fragment of a URL as the page named them. Pages
// escape every "%" and "#" a name holds, so one decoding gives the name.
struct UrlParts {
    QString path;
    QString query;
    QString fragment;
};

UrlParts decodedParts(const QUrl& url) {
    return {url.path(QUrl::FullyDecoded), url.query(QUrl::FullyDecoded),
            url.fragment(QUrl::FullyDecoded)};
}

QString windowsForm(QChar letter, QString path) {
    path.replace(u'/', u'\\');
    if (!path.startsWith(u'\\'))
        path.prepend(u'\\');
    return QString(letter.toUpper()) + u':' + path;
}

} // namespace

bool isDriveScheme(const QString& scheme) {
    return scheme.size() == 1 && scheme.at(0) >= u'c' && scheme.at(0) <= u'z';
}

QUrl urlForWindowsPath(const QString& windowsPath) {
    if (!startsWithDriveLetter(windowsPath))
        return QUrl(windowsPath);
    QString path = windowsPath.mid(2);
    path.replace(u'\\', u'/');
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    QUrl url;
    url.setScheme(windowsPath.left(1).toLower());
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

QString pageReferenceForWindowsPath(const QString& windowsPath) {
    QString reference;
    reference.reserve(windowsPath.size() + 8);
    for (QChar c : windowsPath) {
        if (c == u'%')
            reference += QLatin1String("%25");
        else if (c == u'#')
            reference += QLatin1String("%23");
        else
            reference += c;
    }
    return reference;
}

QString windowsPathForUrl(const QUrl& url) {
    if (url.isLocalFile())
        return files::windowsPath(url.toLocalFile());
    if (!isDriveScheme(url.scheme()))
        return url.toString();
    const UrlParts parts = decodedParts(url);
    QString path = parts.path;
    if (url.hasQuery())
        path += u'?' + parts.query;
    if (url.hasFragment())
        path += u'#' + parts.fragment;
    return windowsForm(url.scheme().at(0), path);
}

QStringList servedPathsForUrl(const QUrl& url) {
    if (!isDriveScheme(url.scheme()))
        return {};
    const QChar letter = url.scheme().at(0);
    const UrlParts parts = decodedParts(url);
    QStringList paths{windowsForm(letter, parts.path)};
    // A query cannot be part of a Windows name ("?" is refused there), a
    // fragment can.
    if (url.hasFragment())
        paths.append(windowsForm(letter, parts.path + u'#' + parts.fragment));
    return paths;
}

QUrl canonicalPageUrl(const QUrl& url) {
    if (url.isLocalFile()) {
        const QString windows = files::windowsPath(url.toLocalFile());
        return startsWithDriveLetter(windows) ? urlForWindowsPath(windows) : QUrl();
    }
    if (!isDriveScheme(url.scheme()))
        return QUrl();
    // A page whose own name holds a "#" is loaded by its whole name, so that
    // what it names relative to itself is looked for in its own folder.
    const QStringList served = servedPathsForUrl(url);
    if (served.size() > 1 && !files::exists(served.first()) && files::exists(served.last())) {
        QUrl whole = urlForWindowsPath(served.last());
        if (url.hasQuery())
            whole.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
        return whole;
    }
    if (url.path().startsWith(u'/'))
        return QUrl();
    QUrl canonical = urlForWindowsPath(served.first());
    if (url.hasQuery())
        canonical.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
    if (url.hasFragment())
        canonical.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    return canonical;
}

} // namespace host::web
