#include "DriveUrls.h"

#include "files/Files.h"

#include <cctype>

namespace host::web {

namespace {

bool startsWithDriveLetter(const QString& text) {
    return text.size() >= 2 && text.at(1) == u':' && isDriveScheme(text.left(1).toLower());
}

bool startsEscape(const QByteArray& bytes, qsizetype at) {
    return at + 2 < bytes.size() && std::isxdigit(static_cast<unsigned char>(bytes[at + 1])) &&
           std::isxdigit(static_cast<unsigned char>(bytes[at + 2]));
}

bool hasStrayPercent(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    for (qsizetype i = bytes.indexOf('%'); i >= 0; i = bytes.indexOf('%', i + 1)) {
        if (!startsEscape(bytes, i))
            return true;
    }
    return false;
}

// Decodes the escapes and keeps every other "%" as it is.
QString percentDecoded(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    QByteArray decoded;
    decoded.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '%' && startsEscape(bytes, i)) {
            decoded.append(char(bytes.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
        } else {
            decoded.append(bytes[i]);
        }
    }
    return QString::fromUtf8(decoded);
}

// The path, query and fragment of a URL as the page wrote them. The engine
// leaves a "%" that starts no escape as it is ("100%.jpg"); the URL then
// reaches us with every "%" of it escaped once more, so it is decoded twice.
struct UrlParts {
    QString path;
    QString query;
    QString fragment;
};

UrlParts decodedParts(const QUrl& url) {
    UrlParts parts{url.path(QUrl::FullyDecoded), url.query(QUrl::FullyDecoded),
                   url.fragment(QUrl::FullyDecoded)};
    if (hasStrayPercent(parts.path) || hasStrayPercent(parts.query) ||
        hasStrayPercent(parts.fragment)) {
        parts.path = percentDecoded(parts.path);
        parts.query = percentDecoded(parts.query);
        parts.fragment = percentDecoded(parts.fragment);
    }
    return parts;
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
