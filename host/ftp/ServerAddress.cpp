// The Server box's text read as the one FTP server it can name.

#include "Ftp.h"

#include <algorithm>

namespace host::ftp {

namespace {

constexpr int kDefaultPort = 21;

// QChar::isDigit() would also accept digits of other scripts, so the range is spelled out.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

std::optional<int> portOf(const QString& digits) {
    // Five digits at most keep toInt() far from overflow. Leading zeros count towards them:
    // "00021" gives 21, "000021" is refused.
    if (digits.isEmpty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), isAsciiDigit))
        return std::nullopt;
    const int port = digits.toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

bool isHostNameCharacter(QChar c) {
    if (c.unicode() < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || isAsciiDigit(c) ||
               c == u'-' || c == u'.' || c == u'_';
    // A name in another script, which libcurl hands to IDNA.
    return c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing;
}

// The dot lets through an IPv6 address with an IPv4 tail, such as ::ffff:192.0.2.1. A zone suffix
// with "%" is refused.
bool isAddressCharacter(QChar c) {
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u':' ||
           c == u'.';
}

} // namespace

std::optional<ServerAddress> parseServer(const QString& server, int defaultPort) {
    ServerAddress address;
    address.port = defaultPort > 0 ? defaultPort : kDefaultPort;
    QString rest = server;
    const auto takeScheme = [&rest](QLatin1String scheme) {
        if (!rest.startsWith(scheme, Qt::CaseInsensitive))
            return false;
        rest.remove(0, scheme.size());
        return true;
    };
    if (takeScheme(QLatin1String("ftps://")))
        address.secure = true;
    else if (!takeScheme(QLatin1String("ftp://")) && rest.contains(QLatin1String("://")))
        return std::nullopt;
    // Only one slash is forgiven. With "host/folder" or "host//" a slash stays in the text, and
    // the checks below refuse it.
    if (rest.endsWith(u'/'))
        rest.chop(1);
    QString portText;
    if (rest.startsWith(u'[')) {
        const qsizetype close = rest.indexOf(u']');
        // Covers both a missing bracket (-1) and empty brackets (1).
        if (close < 2)
            return std::nullopt;
        const QString inside = rest.mid(1, close - 1);
        if (!inside.contains(u':') ||
            !std::all_of(inside.begin(), inside.end(), isAddressCharacter))
            return std::nullopt;
        address.host = rest.left(close + 1);
        rest.remove(0, close + 1);
        if (!rest.isEmpty() && !rest.startsWith(u':'))
            return std::nullopt;
        // Here rest is empty or starts with ":". Empty leaves portText empty, so the default port
        // stands.
        portText = rest.mid(1);
        if (rest.startsWith(u':') && portText.isEmpty())
            return std::nullopt;
    } else {
        // The first colon splits the text, so an IPv6 address without brackets fails: "::1" leaves
        // an empty host, and "fe80::1" leaves ":1" as the port, which portOf() refuses.
        const qsizetype colon = rest.indexOf(u':');
        address.host = colon < 0 ? rest : rest.left(colon);
        if (colon >= 0) {
            portText = rest.mid(colon + 1);
            if (portText.isEmpty())
                return std::nullopt;
        }
        if (address.host.isEmpty() ||
            !std::all_of(address.host.begin(), address.host.end(), isHostNameCharacter))
            return std::nullopt;
    }
    if (!portText.isEmpty()) {
        const std::optional<int> port = portOf(portText);
        if (!port)
            return std::nullopt;
        address.port = *port;
    }
    return address;
}

} // namespace host::ftp
