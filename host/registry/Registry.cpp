#include "Registry.h"

#include "RegistryText.h"
#include "files/DriveMap.h"
#include "files/Files.h"

#include <QFile>
#include <QSet>
#include <cstdio>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <vector>

namespace host::registry {

namespace {

struct StoredValue {
    QString name; // as first written
    Value value;
    // The piece of the file it was read from (the last, when the file gives
    // it twice), -1 for a value the file does not hold yet.
    int piece = -1;
    // Set by the program since it was read: its piece is written anew.
    bool changed = false;
};

struct Key {
    QString name;                          // full path with the hive, as first written
    std::map<QString, StoredValue> values; // lower-cased name -> value
};

// registry.reg as it was read, piece by piece in the file's order: a key's
// header, a value (its lines), or any other line (the file's first line,
// comments, blank lines, lines not understood, keys left out with all their
// lines). A save walks these, writing each as it was unless the program
// changed what it stands for, so nothing the program does not know is lost.
struct Piece {
    enum Kind { Other, Header, ValueEntry };
    Kind kind = Other;
    QByteArray text; // as read, line ends included
    QString key;     // lower-cased path of the key it lies in; empty before the first key
    QString value;   // lower-cased value name (ValueEntry)
};

// Only the keys that were created are stored; the keys above them exist
// because something below them does. Storing every ancestor of a deep key
// would cost the square of its length.
struct Store {
    bool loaded = false;
    std::map<QString, Key> keys; // lower-cased full path -> key
    std::vector<Piece> file;
    QByteArray lineEnd = "\n"; // of lines the program adds: the file's own
    // A file that could not be read and could not be moved aside either: the
    // program works on, and never writes over it.
    bool keepOff = false;
};

// Larger than any registry.reg the program could make by far.
constexpr qint64 largestRegistryFile = qint64(64) << 20;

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

QString windowsRegistryFile() {
    return files::windowsPath(registryFile());
}

// The file's bytes; nothing when they cannot be read as a registry, after
// the file was kept aside (or, when it cannot be moved, the store was told
// to keep off it).
std::optional<QByteArray> readRegistryFile(Store& s) {
    const QByteArray linux = QFile::encodeName(registryFile());
    struct stat st;
    if (::lstat(linux.constData(), &st) != 0)
        return QByteArray(); // a fresh machine
    // A registry never holds a NUL; a UTF-16 export, or any file that is
    // not text, does.
    if (::stat(linux.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_size <= largestRegistryFile) {
        Result<QByteArray> bytes = files::readFile(windowsRegistryFile(), largestRegistryFile + 1);
        if (bytes && bytes->size() <= largestRegistryFile && !bytes->contains('\0'))
            return *std::move(bytes);
    }
    std::fprintf(stderr, "Orvane: %s cannot be read as a registry\n", linux.constData());
    if (!files::keepAside(windowsRegistryFile()).ok()) {
        std::fprintf(stderr, "Orvane: it cannot be moved aside either, so no change to the "
                             "registry is saved in this run\n");
        s.keepOff = true;
    }
    return std::nullopt;
}

QByteArrayView withoutLineEnd(QByteArrayView line) {
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

struct Entry {
    QByteArray text;    // its lines as they stand, line ends included
    QByteArray logical; // the one line they make, line ends removed
    int firstLine = 0;  // for warnings
};

// The file's lines, each with its line end; a value's continued lines make
// one entry.
std::vector<Entry> splitEntries(const QByteArray& bytes) {
    std::vector<Entry> entries;
    qsizetype start = 0;
    int number = 0;
    auto nextLine = [&] {
        const qsizetype lf = bytes.indexOf('\n', start);
        const qsizetype end = lf < 0 ? bytes.size() : lf + 1;
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, end - start);
        start = end;
        ++number;
        return line;
    };
    while (start < bytes.size()) {
        Entry entry;
        QByteArrayView line = nextLine();
        entry.firstLine = number;
        entry.text = line.toByteArray();
        entry.logical = withoutLineEnd(line).toByteArray();
        while (text::continues(entry.logical) && start < bytes.size()) {
            const qsizetype lf = bytes.indexOf('\n', start);
            const QByteArrayView next = withoutLineEnd(
                QByteArrayView(bytes).sliced(start, (lf < 0 ? bytes.size() : lf) - start));
            if (next.trimmed().startsWith('['))
                break; // a key, never part of a value
            entry.logical = text::joinContinued(entry.logical, next);
            entry.text += nextLine();
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void load(Store& s) {
    s.keys.clear();
    s.file.clear();
    s.lineEnd = "\n";
    s.keepOff = false;
    s.loaded = true;
    const std::optional<QByteArray> bytes = readRegistryFile(s);
    if (!bytes || bytes->isEmpty()) {
        seedFreshMachine(s);
        return;
    }
    if (const qsizetype lf = bytes->indexOf('\n'); lf > 0 && bytes->at(lf - 1) == '\r')
        s.lineEnd = "\r\n";
    Key* current = nullptr;
    QString currentPath;
    for (Entry& entry : splitEntries(*bytes)) {
        Piece piece{Piece::Other, std::move(entry.text), currentPath, QString()};
        const QByteArray& line = entry.logical;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString path = QString::fromUtf8(line.mid(1, line.size() - 2));
            if (allowedKeyPath(path)) {
                addKey(s, path);
                current = storedKey(s, path);
                currentPath = path.toLower();
                piece.kind = Piece::Header;
            } else {
                // Kept as it stands with its values; the rest of the file still counts.
                std::fprintf(stderr,
                             "Orvane: registry.reg line %d: a key deeper or with a longer name "
                             "than Windows allows is left out\n",
                             entry.firstLine);
                current = nullptr;
                currentPath.clear();
            }
            piece.key = currentPath;
        } else if (current) {
            if (std::optional<text::ValueLine> value = text::parseValueLine(line)) {
                piece.kind = Piece::ValueEntry;
                piece.value = value->name.toLower();
                current->values[piece.value] = {value->name, std::move(value->value),
                                                int(s.file.size()), false};
            }
        }
        s.file.push_back(std::move(piece));
    }
}

Store& loaded() {
    Store& s = store();
    if (!s.loaded)
        load(s);
    return s;
}

Status save(const Store& s) {
    if (s.keepOff)
        return Status(ERROR_ACCESS_DENIED);
    const QByteArray& end = s.lineEnd;
    QByteArray out;
    if (s.file.empty())
        out = "ORVANE REGISTRY 1" + end;
    // Where the values a key gains go: after the last value of its last
    // section in the file, or after that section's header.
    std::map<QString, std::size_t> gainedAfter;
    for (std::size_t i = 0; i < s.file.size(); ++i) {
        const Piece& piece = s.file[i];
        if (piece.kind == Piece::Header || piece.kind == Piece::ValueEntry)
            gainedAfter[piece.key] = i;
    }
    auto writeGained = [&](const Key& key) {
        for (const auto& [lower, stored] : key.values) {
            if (stored.piece < 0)
                out += text::formatValueLine(stored.name, stored.value) + end;
        }
    };
    auto endLine = [&] {
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += end;
    };
    for (std::size_t i = 0; i < s.file.size(); ++i) {
        const Piece& piece = s.file[i];
        const auto key = piece.key.isEmpty() ? s.keys.end() : s.keys.find(piece.key);
        // A deleted key goes with all its lines; lines outside any key stay.
        if (!piece.key.isEmpty() && key == s.keys.end())
            continue;
        if (piece.kind == Piece::ValueEntry) {
            const auto value = key->second.values.find(piece.value);
            if (value == key->second.values.end())
                continue;
            // A value the file gives twice is its later one; the earlier
            // line stays as it was.
            const StoredValue& stored = value->second;
            endLine();
            if (stored.piece == int(i) && stored.changed)
                out += text::formatValueLine(stored.name, stored.value) + end;
            else
                out += piece.text;
        } else {
            endLine();
            out += piece.text;
        }
        if (key != s.keys.end() && gainedAfter[piece.key] == i) {
            endLine();
            writeGained(key->second);
        }
    }
    for (const auto& [lower, key] : s.keys) {
        if (gainedAfter.count(lower))
            continue;
        endLine();
        out += end + '[' + key.name.toUtf8() + ']' + end;
        writeGained(key);
    }
    return files::replaceFile(windowsRegistryFile(), out);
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
    const Value value{type, data};
    const auto [it, added] = stored->values.try_emplace(name.toLower());
    StoredValue& entry = it->second;
    // The same value again changes nothing, and the file is left alone.
    if (!added && entry.value == value)
        return Status();
    if (added)
        entry.name = name;
    entry.value = value;
    entry.changed = true;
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
    return v->second.value;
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
