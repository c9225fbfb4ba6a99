#include "Registry.h"

#include "files/DriveMap.h"
#include "files/Files.h"

#include <QFile>
#include <QSet>
#include <cstdio>
#include <cstring>
#include <map>

namespace host::registry {

namespace {

struct Key {
    QString name; // full path with the hive, as first written
    std::map<QString, std::pair<QString, Value>> values; // lower-cased name -> (name, value)
};

// Only the keys that were created are stored; the keys above them exist
// because something below them does. Storing every ancestor of a deep key
// would cost the square of its length.
struct Store {
    bool loaded = false;
    std::map<QString, Key> keys; // lower-cased full path -> key
};

// What Windows allows: key names of at most 255 characters, at most 512
// levels below the hive.
constexpr int longestKeyName = 255;
constexpr int deepestKey = 512;

bool allowedKeyPath(const QString& path) {
    int depth = -1; // the hive's own name is not a level
    qsizetype start = 0;
    while (start <= path.size()) {
        qsizetype end = path.indexOf(u'\\', start);
        if (end < 0)
            end = path.size();
        const qsizetype length = end - start;
        if (length == 0 || length > longestKeyName || ++depth > deepestKey)
            return false;
        start = end + 1;
    }
    return true;
}

// The first stored key below the lower-cased path, or the end.
std::map<QString, Key>::const_iterator firstBelow(const Store& s, const QString& lower) {
    const QString prefix = lower + u'\\';
    auto it = s.keys.lower_bound(prefix);
    return it != s.keys.end() && it->first.startsWith(prefix) ? it : s.keys.end();
}

bool exists(const Store& s, const QString& lower) {
    return s.keys.count(lower) != 0 || firstBelow(s, lower) != s.keys.end();
}

// The stored key of a path, made from the name its descendants give it
// when it exists only through them.
Key* storedKey(Store& s, const QString& path) {
    const QString lower = path.toLower();
    if (auto it = s.keys.find(lower); it != s.keys.end())
        return &it->second;
    auto below = firstBelow(s, lower);
    if (below == s.keys.end())
        return nullptr;
    const QString name = below->second.name.left(path.size());
    Key& key = s.keys[lower];
    key.name = name;
    return &key;
}

Store& store() {
    static Store s;
    return s;
}

QString hiveName(Hive hive) {
    switch (hive) {
    case Hive::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case Hive::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Hive::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    }
    return QString();
}

QString fullPath(Hive hive, QString key) {
    key.replace(u'/', u'\\');
    while (key.startsWith(u'\\'))
        key.remove(0, 1);
    while (key.endsWith(u'\\'))
        key.chop(1);
    return key.isEmpty() ? hiveName(hive) : hiveName(hive) + u'\\' + key;
}

QString registryFile() {
    return DriveMap::instance().orvaneRoot() + QStringLiteral("/registry.reg");
}

QString quote(const QString& text) {
    QString out = text;
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u'"', QStringLiteral("\\\""));
    return u'"' + out + u'"';
}

QString unquote(const QString& text, int* end) {
    QString out;
    int i = 1;
    for (; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            out.append(text[++i]);
        } else if (text[i] == u'"') {
            break;
        } else {
            out.append(text[i]);
        }
    }
    *end = i + 1;
    return out;
}

QString hexBytes(const QByteArray& data) {
    QStringList parts;
    for (unsigned char byte : data)
        parts.append(QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')));
    return parts.join(u',');
}

QByteArray parseHex(const QString& text) {
    QByteArray out;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts))
        out.append(char(part.trimmed().toUInt(nullptr, 16)));
    return out;
}

// The path with the keys above it spelt as they were first written, as
// Windows keeps a key's name from its creation.
QString withStoredCase(const Store& s, const QString& path) {
    for (qsizetype cut = path.lastIndexOf(u'\\'); cut > 0; cut = path.lastIndexOf(u'\\', cut - 1)) {
        const QString lower = path.left(cut).toLower();
        if (auto it = s.keys.find(lower); it != s.keys.end())
            return it->second.name + path.mid(cut);
        if (auto below = firstBelow(s, lower); below != s.keys.end())
            return below->second.name.left(cut) + path.mid(cut);
    }
    return path;
}

void addKey(Store& s, const QString& path) {
    const QString lower = path.toLower();
    if (!exists(s, lower))
        s.keys[lower].name = path;
}

// What a fresh Windows holds and the program reads: the browser's font keys.
void seedFreshMachine(Store& s) {
    addKey(s, fullPath(Hive::CurrentUser,
                       QStringLiteral(
                           "SOFTWARE\\Microsoft\\Internet Explorer\\International\\Scripts\\3")));
    addKey(s, fullPath(Hive::LocalMachine, QStringLiteral("SOFTWARE\\Classes")));
    addKey(s, fullPath(Hive::LocalMachine,
                       QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall")));
}

void load(Store& s) {
    s.keys.clear();
    s.loaded = true;
    QFile file(registryFile());
    if (!files::detail::isRegularLinuxFile(file.fileName()) || !file.open(QIODevice::ReadOnly)) {
        seedFreshMachine(s);
        return;
    }
    Key* current = nullptr;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    int number = 0;
    for (QString line : lines) {
        ++number;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString path = line.mid(1, line.size() - 2);
            if (!allowedKeyPath(path)) {
                // Left out with its values; the rest of the file still counts.
                std::fprintf(stderr,
                             "Orvane: registry.reg line %d: a key deeper or with a longer name "
                             "than Windows allows is left out\n",
                             number);
                current = nullptr;
                continue;
            }
            addKey(s, path);
            current = storedKey(s, path);
            continue;
        }
        if (!current || line.isEmpty() || line.startsWith(u';'))
            continue;
        QString name;
        int pos = 0;
        if (line.startsWith(u'@')) {
            pos = 1;
        } else if (line.startsWith(u'"')) {
            name = unquote(line, &pos);
        } else {
            continue;
        }
        if (pos >= line.size() || line[pos] != u'=')
            continue;
        QString data = line.mid(pos + 1);
        Value value;
        if (data.startsWith(u'"')) {
            int end = 0;
            value.type = REG_SZ;
            value.data = unquote(data, &end).toUtf8();
            value.data.append('\0');
        } else if (data.startsWith(QStringLiteral("dword:"))) {
            value.type = REG_DWORD;
            std::uint32_t v = data.mid(6).toUInt(nullptr, 16);
            value.data = QByteArray(reinterpret_cast<const char*>(&v), 4);
        } else if (data.startsWith(QStringLiteral("hex(1):"))) {
            value.type = REG_SZ;
            value.data = parseHex(data.mid(7));
        } else if (data.startsWith(QStringLiteral("hex:"))) {
            value.type = REG_BINARY;
            value.data = parseHex(data.mid(4));
        } else {
            continue;
        }
        current->values[name.toLower()] = {name, value};
    }
}

Store& loaded() {
    Store& s = store();
    if (!s.loaded)
        load(s);
    return s;
}

Status save(const Store& s) {
    QString text = QStringLiteral("ORVANE REGISTRY 1\n");
    for (const auto& [lower, key] : s.keys) {
        text += QStringLiteral("\n[") + key.name + QStringLiteral("]\n");
        for (const auto& [lowerName, entry] : key.values) {
            const auto& [name, value] = entry;
            text += name.isEmpty() ? QStringLiteral("@") : quote(name);
            text += u'=';
            // A string with a line break in it would end its line early; it
            // is kept as bytes instead, as one without its NUL is.
            const bool plainString = value.type == REG_SZ && value.data.endsWith('\0') &&
                                     value.data.indexOf('\0') == value.data.size() - 1 &&
                                     !value.data.contains('\n') && !value.data.contains('\r');
            if (plainString) {
                text += quote(QString::fromUtf8(value.data.left(value.data.size() - 1)));
            } else if (value.type == REG_SZ) {
                text += QStringLiteral("hex(1):") + hexBytes(value.data);
            } else if (value.type == REG_DWORD && value.data.size() == 4) {
                text += QStringLiteral("dword:%1").arg(value.dword(), 8, 16, QLatin1Char('0'));
            } else {
                text += QStringLiteral("hex:") + hexBytes(value.data);
            }
            text += u'\n';
        }
    }
    return files::replaceFile(files::windowsPath(registryFile()), text.toUtf8());
}

} // namespace

QString Value::text() const {
    QByteArray bytes = data;
    if (int nul = bytes.indexOf('\0'); nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

std::uint32_t Value::dword() const {
    std::uint32_t v = 0;
    if (data.size() >= 4)
        memcpy(&v, data.constData(), 4);
    return v;
}

bool keyExists(Hive hive, const QString& key) {
    return exists(loaded(), fullPath(hive, key).toLower());
}

Status createKey(Hive hive, const QString& key) {
    Store& s = loaded();
    const QString path = fullPath(hive, key);
    if (!allowedKeyPath(path))
        return Status(ERROR_INVALID_PARAMETER);
    if (exists(s, path.toLower()))
        return Status();
    addKey(s, withStoredCase(s, path));
    return save(s);
}

Status setValue(Hive hive, const QString& key, const QString& name, ValueType type,
                const QByteArray& data) {
    Store& s = loaded();
    Key* stored = storedKey(s, fullPath(hive, key));
    if (!stored)
        return Status(ERROR_FILE_NOT_FOUND);
    stored->values[name.toLower()] = {name, Value{type, data}};
    return save(s);
}

Status setString(Hive hive, const QString& key, const QString& name, const QString& value) {
    QByteArray data = value.toUtf8();
    data.append('\0');
    return setValue(hive, key, name, REG_SZ, data);
}

Status setDword(Hive hive, const QString& key, const QString& name, std::uint32_t value) {
    return setValue(hive, key, name, REG_DWORD,
                    QByteArray(reinterpret_cast<const char*>(&value), 4));
}

std::optional<Value> queryValue(Hive hive, const QString& key, const QString& name) {
    Store& s = loaded();
    auto it = s.keys.find(fullPath(hive, key).toLower());
    if (it == s.keys.end())
        return std::nullopt;
    auto v = it->second.values.find(name.toLower());
    if (v == it->second.values.end())
        return std::nullopt;
    return v->second.second;
}

QStringList subkeys(Hive hive, const QString& key) {
    const Store& s = loaded();
    const QString prefix = fullPath(hive, key).toLower() + u'\\';
    QStringList out;
    QSet<QString> seen;
    for (auto it = firstBelow(s, prefix.chopped(1));
         it != s.keys.end() && it->first.startsWith(prefix); ++it) {
        const QString child = it->second.name.mid(prefix.size()).section(u'\\', 0, 0);
        if (!seen.contains(child.toLower())) {
            seen.insert(child.toLower());
            out.append(child);
        }
    }
    return out;
}

Status deleteKey(Hive hive, const QString& key) {
    Store& s = loaded();
    const QString lower = fullPath(hive, key).toLower();
    if (firstBelow(s, lower) != s.keys.end())
        return Status(ERROR_ACCESS_DENIED);
    auto it = s.keys.find(lower);
    if (it == s.keys.end())
        return Status(ERROR_FILE_NOT_FOUND);
    // The key above stays, as it does on Windows, though nothing below it
    // is left to make it exist.
    const QString name = it->second.name;
    s.keys.erase(it);
    if (const qsizetype cut = name.lastIndexOf(u'\\'); cut > 0)
        addKey(s, name.left(cut));
    return save(s);
}

void reload() {
    store().loaded = false;
}

} // namespace host::registry
