#include "Registry.h"

#include "files/DriveMap.h"
#include "files/Files.h"

#include <QFile>
#include <cstring>
#include <map>

namespace host::registry {

namespace {

struct Key {
    QString name; // full path with the hive, as first written
    std::map<QString, std::pair<QString, Value>> values; // lower-cased name -> (name, value)
};

struct Store {
    bool loaded = false;
    std::map<QString, Key> keys; // lower-cased full path -> key
};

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

void addKey(Store& s, const QString& path) {
    QString lower = path.toLower();
    if (s.keys.count(lower))
        return;
    // Every key above it exists too.
    int cut = path.lastIndexOf(u'\\');
    if (cut > 0)
        addKey(s, path.left(cut));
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
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            QString path = line.mid(1, line.size() - 2);
            addKey(s, path);
            current = &s.keys[path.toLower()];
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
            const bool plainString = value.type == REG_SZ && value.data.endsWith('\0') &&
                                     value.data.indexOf('\0') == value.data.size() - 1;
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
    return loaded().keys.count(fullPath(hive, key).toLower()) != 0;
}

Status createKey(Hive hive, const QString& key) {
    Store& s = loaded();
    const QString path = fullPath(hive, key);
    if (s.keys.count(path.toLower()))
        return Status();
    addKey(s, path);
    return save(s);
}

Status setValue(Hive hive, const QString& key, const QString& name, ValueType type,
                const QByteArray& data) {
    Store& s = loaded();
    auto it = s.keys.find(fullPath(hive, key).toLower());
    if (it == s.keys.end())
        return Status(ERROR_FILE_NOT_FOUND);
    it->second.values[name.toLower()] = {name, Value{type, data}};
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
    Store& s = loaded();
    const QString prefix = fullPath(hive, key).toLower() + u'\\';
    QStringList out;
    for (const auto& [lower, k] : s.keys) {
        if (lower.startsWith(prefix) && !lower.mid(prefix.size()).contains(u'\\'))
            out.append(k.name.mid(prefix.size()));
    }
    return out;
}

Status deleteKey(Hive hive, const QString& key) {
    Store& s = loaded();
    const QString lower = fullPath(hive, key).toLower();
    if (!s.keys.count(lower))
        return Status(ERROR_FILE_NOT_FOUND);
    if (!subkeys(hive, key).isEmpty())
        return Status(ERROR_ACCESS_DENIED);
    s.keys.erase(lower);
    return save(s);
}

void reload() {
    store().loaded = false;
}

} // namespace host::registry
