/*
 * Turns Windows paths into Linux ones and back, by a table of drive letters kept in one shared
 * DriveMap. reload() reads the environment and drives.ini, then refresh() gives letters to the
 * volumes found in the mount table and the listed folders. resolve() first reduces its input to a
 * letter and clean components as pure text, then finds the drive, and only then looks on disk for
 * each name, in any case. toWindows() goes the other way by choosing the longest folder that holds
 * the path. Status values carry failures, so a result's paths count only after its status was
 * checked.
 */
#include "DriveMap.h"

#include "Files.h"
#include "FolderNameIndex.h"
#include "NameMapping.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// The effective user's name completes the media folders that scanRemovable() looks under. USER is
// asked only when the password database has no entry.
QString userName() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString homeFolder() {
    QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QDir::homePath() : home;
}

// XDG_PICTURES_DIR from the environment or ~/.config/user-dirs.dirs.
QString findPicturesFolder() {
    // A value from the environment is taken without asking whether the folder exists; one from the
    // file below must be a folder.
    QString fromEnv = qEnvironmentVariable("XDG_PICTURES_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = homeFolder() + QStringLiteral("/.config");
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    if (files::detail::isRegularLinuxFile(dirs.fileName()) &&
        dirs.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!dirs.atEnd()) {
            QString line = QString::fromUtf8(dirs.readLine()).trimmed();
            if (!line.startsWith(QStringLiteral("XDG_PICTURES_DIR=")))
                continue;
            // 17 is the length of "XDG_PICTURES_DIR=".
            QString value = line.mid(17);
            // A lone quote both starts and ends with a quote, so the size must be tested before
            // two characters are cut off.
            if (value.startsWith(u'"') && value.endsWith(u'"') && value.size() >= 2)
                value = value.mid(1, value.size() - 2);
            value.replace(QStringLiteral("$HOME"), homeFolder());
            // A value that names no folder is passed over: later lines may still match, and after
            // them the fallback below applies.
            if (QFileInfo(value).isDir())
                return QDir::cleanPath(value);
        }
    }
    QString pictures = homeFolder() + QStringLiteral("/Pictures");
    return QFileInfo(pictures).isDir() ? pictures : homeFolder();
}

QString findOrvaneRoot() {
    QString root = qEnvironmentVariable("ORVANE_ROOT");
    // A relative ORVANE_ROOT is made absolute at once, so a later change of the process's
    // directory does not move the root.
    if (!root.isEmpty())
        return QDir::cleanPath(QDir(root).absolutePath());
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = homeFolder() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/orvane"));
}

// Mount points in /proc/mounts escape blanks and a few other bytes as \ooo.
QString unescapeMountField(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        // Needs three more bytes after the backslash: "My\040Disk" gives octal 040 = 32, a blank,
        // hence "My Disk". A backslash without three octal digits is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(value));
                // With the loop's own step this passes the backslash and its three digits.
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    // Decoded only once all bytes are gathered, since one UTF-8 character may span several of
    // them.
    return QString::fromUtf8(out);
}

// The upper-case drive letter of an ASCII letter, else a null character.
QChar asciiDriveLetter(QChar c) {
    if (c >= u'a' && c <= u'z')
        return QChar(c.unicode() - u'a' + u'A');
    if (c >= u'A' && c <= u'Z')
        return c;
    return QChar();
}

void warnAboutDrivesLine(int number, const QString& line, const char* why) {
    // The last arg() fills %2 and %3 in one pass, so a percent sign and digit within the user's
    // line is not taken for a placeholder.
    qWarning().noquote() << QStringLiteral("drives.ini, line %1: %2 (ignored): %3")
                                .arg(number)
                                .arg(QLatin1String(why), line);
}

// The added slash keeps "/media/annex" from counting as under "/media/ann". The root has its own
// case because "/" plus a slash would match no clean path.
bool isUnder(const QString& path, const QString& folder) {
    if (folder == QStringLiteral("/"))
        return path.startsWith(u'/');
    return path == folder || path.startsWith(folder + u'/');
}

} // namespace

// Judges one component, not a path: separators are refused. The loop has nothing against "." and
// "..", which normaliseWindowsPath() takes out before it asks.
bool isValidWindowsName(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.unicode() < 0x20)
            return false;
        // Half a surrogate pair names no character; taken as one, two
        // different names would reach one file.
        if (c.isHighSurrogate()) {
            if (i + 1 == name.size() || !name[i + 1].isLowSurrogate())
                return false;
            // Steps over the low half, which would be refused as a stray one in the next round.
            ++i;
            continue;
        }
        if (c.isLowSurrogate())
            return false;
        switch (c.unicode()) {
        case '<':
        case '>':
        case ':':
        case '"':
        case '/':
        case '\\':
        case '|':
        case '?':
        case '*':
            return false;
        default:
            break;
        }
    }
    // Stand-ins of bytes that spell a character the name could hold itself
    // are a second spelling of another file's name.
    return files::isListedForm(name);
}

// A drive root keeps its backslash ("C:\"), anything deeper ends without one ("C:\a\b").
QString NormalisedPath::text() const {
    QString out = QString(letter) + QStringLiteral(":\\");
    out += components.join(u'\\');
    return out;
}

NormalisedPath normaliseWindowsPath(const QString& input, const QString& currentDirectory) {
    NormalisedPath result;
    QString path = input;
    path.replace(u'/', u'\\');
    if (path.isEmpty()) {
        result.status = Status(ERROR_PATH_NOT_FOUND);
        return result;
    }
    // Slashes were turned round above, so "//server/share" is refused here too.
    if (path.startsWith(QStringLiteral("\\\\"))) {
        result.status = Status(ERROR_BAD_PATHNAME);
        return result;
    }
    NormalisedPath base;
    auto useCurrent = [&](bool rootOnly) {
        // The recursion ends: a relative current directory is itself taken against "C:\", which is
        // absolute and needs no current directory. One that cannot be normalised is replaced by
        // the root of C:.
        NormalisedPath current = normaliseWindowsPath(currentDirectory, QStringLiteral("C:\\"));
        if (!current.status.ok())
            current = normaliseWindowsPath(QStringLiteral("C:\\"), QStringLiteral("C:\\"));
        if (rootOnly)
            current.components.clear();
        return current;
    };
    QString rest;
    if (path.size() >= 2 && path[1] == u':') {
        // Only the ASCII letters name drives ("\u0131:" must not become I:).
        const QChar letter = asciiDriveLetter(path[0]);
        if (letter.isNull()) {
            result.status = Status(ERROR_INVALID_NAME);
            return result;
        }
        rest = path.mid(2);
        if (rest.startsWith(u'\\')) {
            base.letter = letter;
        } else {
            // "D:x" is relative to the current directory only if that lies on D:. With "D:\a" it
            // gives "D:\a\x", with "C:\a" it gives "D:\x", as no directory is remembered for each
            // drive.
            base = useCurrent(false);
            if (base.letter != letter) {
                base.letter = letter;
                base.components.clear();
            }
        }
    } else if (path.startsWith(u'\\')) {
        base = useCurrent(true);
        rest = path;
    } else {
        base = useCurrent(false);
        rest = path;
    }
    result.letter = base.letter;
    result.components = base.components;
    // Skipping empty parts drops doubled and trailing backslashes: "\a\\b\" gives a and b.
    const QStringList parts = rest.split(u'\\', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QStringLiteral("."))
            continue;
        if (part == QStringLiteral("..")) {
            // Windows stops at the drive root; so do we, which also keeps every
            // path inside the folder that stands for its drive.
            if (!result.components.isEmpty())
                result.components.removeLast();
            continue;
        }
        if (!isValidWindowsName(part)) {
            result.status = Status(ERROR_INVALID_NAME);
            return result;
        }
        result.components.append(part);
    }
    // The length of text(), without making it: "C:\" and the components
    // with a backslash between each two.
    qsizetype length = 3 + std::max<qsizetype>(0, result.components.size() - 1);
    // For "C:\My\Pics" this is 3 + 1 for the one inner backslash + 2 + 4 = 10.
    for (const QString& component : result.components)
        length += component.size();
    // Measured after "." and ".." are folded and with the current directory's part included, so a
    // long input may pass and a short relative one may fail.
    if (length >= kMaxPath) {
        result.status = Status(ERROR_FILENAME_EXCED_RANGE);
        return result;
    }
    return result;
}

// Built at the first call, which already reads the environment and the disk; later changes to the
// environment need reload().
DriveMap& DriveMap::instance() {
    static DriveMap map;
    return map;
}

DriveMap::DriveMap() {
    reload();
}

// Forgets all letters given so far, so volumes may get others than before. The mount table's path
// stays as set, and refresh() must come last because it reads the pinned and listed folders.
void DriveMap::reload() {
    root_ = findOrvaneRoot();
    pictures_ = findPicturesFolder();
    driveCReady_ = false;
    pinned_.clear();
    listedFolders_.clear();
    removable_.clear();
    QFile ini(root_ + QStringLiteral("/drives.ini"));
    if (files::detail::isRegularLinuxFile(ini.fileName()) &&
        ini.open(QIODevice::ReadOnly | QIODevice::Text)) {
        int number = 0;
        while (!ini.atEnd()) {
            ++number;
            QString line = QString::fromUtf8(ini.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#') ||
                line.startsWith(u'['))
                continue;
            // "E=/data/photos" pins a letter; a line without "=" in second place is a folder that
            // gets whichever letter is free.
            const bool pin = line.size() >= 2 && line[1] == u'=';
            const QString folder = pin ? line.mid(2).trimmed() : line;
            if (!folder.startsWith(u'/')) {
                warnAboutDrivesLine(number, line, "not an absolute folder");
                continue;
            }
            if (!pin) {
                listedFolders_.push_back(QDir::cleanPath(folder));
                continue;
            }
            const QChar letter = asciiDriveLetter(line[0]);
            if (letter.isNull()) {
                warnAboutDrivesLine(number, line, "drive letters are A to Z");
                continue;
            }
            // drives() adds these two itself, so a pin would put the same letter in the list
            // twice.
            if (letter == u'C' || letter == u'Z') {
                warnAboutDrivesLine(number, line, "C: and Z: cannot be moved");
                continue;
            }
            // The first line wins. Letters are already upper case here, so "e=" and "E=" clash.
            if (std::any_of(pinned_.begin(), pinned_.end(),
                            [&](const Drive& d) { return d.letter == letter; })) {
                warnAboutDrivesLine(number, line, "the letter is given twice");
                continue;
            }
            pinned_.push_back({letter, QDir::cleanPath(folder), DriveType::Fixed});
        }
    }
    refresh();
}

void DriveMap::setMountTableForTests(const QString& path) {
    mountTable_ = path.isEmpty() ? QStringLiteral("/proc/self/mounts") : path;
    refresh();
}

// The entries come without letters, and one folder may appear twice, as a mount and as a listed
// folder; refresh() settles both.
std::vector<Drive> DriveMap::scanRemovable() const {
    std::vector<Drive> found;
    const QString user = userName();
    const QStringList mediaFolders = {QStringLiteral("/media/") + user,
                                      QStringLiteral("/run/media/") + user};
    QFile table(mountTable_);
    if (table.open(QIODevice::ReadOnly)) {
        // Files under /proc report a size of 0, so reading stops when no more data comes rather
        // than at a known end.
        const QList<QByteArray> lines = table.readAll().split('\n');
        for (const QByteArray& line : lines) {
            // Blanks inside a field are escaped, so each blank separates. The empty piece after
            // the last newline has too few fields and is dropped.
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() < 3)
                continue;
            const QString mountPoint = unescapeMountField(fields[1]);
            const QString type = QString::fromLatin1(fields[2]);
            for (const QString& media : mediaFolders) {
                if (mountPoint.startsWith(media + u'/')) {
                    DriveType kind =
                        (type == QStringLiteral("iso9660") || type == QStringLiteral("udf"))
                            ? DriveType::CdRom
                            : DriveType::Removable;
                    found.push_back({QChar(), QDir::cleanPath(mountPoint), kind});
                }
            }
        }
    }
    for (const QString& folder : listedFolders_) {
        // A listed folder that is missing counts as an unplugged volume and loses its letter until
        // it is back.
        if (QFileInfo(folder).isDir())
            found.push_back({QChar(), folder, DriveType::Removable});
    }
    return found;
}

void DriveMap::refresh() {
    std::vector<Drive> present = scanRemovable();
    std::vector<Drive> kept;
    for (const Drive& old : removable_) {
        // The folder identifies a volume, and the old entry is kept whole, letter included.
        // Erasing its match leaves only newcomers in `present`.
        auto it = std::find_if(present.begin(), present.end(),
                               [&](const Drive& d) { return d.linuxPath == old.linuxPath; });
        if (it != present.end()) {
            kept.push_back(old);
            present.erase(it);
        }
    }
    // Sorted so that newcomers' letters depend on their paths and not on the order of the mount
    // table.
    std::sort(present.begin(), present.end(),
              [](const Drive& a, const Drive& b) { return a.linuxPath < b.linuxPath; });
    for (Drive& fresh : present) {
        if (std::any_of(kept.begin(), kept.end(),
                        [&](const Drive& d) { return d.linuxPath == fresh.linuxPath; }))
            continue;
        // With D: kept and E: pinned, the next volume gets F:. When D to Y are all taken, it is
        // left out of the map.
        for (char c = 'D'; c <= 'Y'; ++c) {
            QChar letter(c);
            auto taken = [&](const std::vector<Drive>& list) {
                return std::any_of(list.begin(), list.end(),
                                   [&](const Drive& d) { return d.letter == letter; });
            };
            if (!taken(kept) && !taken(pinned_)) {
                fresh.letter = letter;
                kept.push_back(fresh);
                break;
            }
        }
    }
    removable_ = kept;
}

void DriveMap::ensureDriveC() const {
    if (driveCReady_)
        return;
    const QString driveC = root_ + QStringLiteral("/drive_c");
    QDir().mkpath(driveC);
    const QString myDocuments = driveC + QStringLiteral("/My Documents");
    QFileInfo link(myDocuments);
    // exists() follows links and is false for a dangling one; isSymLink() finds that too, so an
    // existing link is left alone.
    if (!link.exists() && !link.isSymLink())
        QFile::link(pictures_, myDocuments);
    driveCReady_ = true;
}

std::vector<Drive> DriveMap::drives() const {
    std::vector<Drive> all;
    all.push_back({u'C', root_ + QStringLiteral("/drive_c"), DriveType::Fixed});
    all.insert(all.end(), pinned_.begin(), pinned_.end());
    all.insert(all.end(), removable_.begin(), removable_.end());
    all.push_back({u'Z', QStringLiteral("/"), DriveType::Fixed});
    std::sort(all.begin(), all.end(),
              [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
    return all;
}

// A character that is no ASCII letter becomes null, which matches no drive, as volumes enter the
// map only with a letter.
std::optional<Drive> DriveMap::drive(QChar letter) const {
    letter = asciiDriveLetter(letter);
    for (const Drive& d : drives()) {
        if (d.letter == letter)
            return d;
    }
    return std::nullopt;
}

// Success means the path could be mapped, not that the file exists: a missing name is returned as
// the caller spelt it. Though const, this may refresh the letters and create the folder behind C:.
ResolvedPath DriveMap::resolve(const QString& windowsPath, Expect expect) const {
    ResolvedPath out;
    NormalisedPath normal = normaliseWindowsPath(windowsPath, files::currentDirectory());
    out.status = normal.status;
    if (!normal.status.ok())
        return out;
    out.windowsPath = normal.text();
    std::optional<Drive> d = drive(normal.letter);
    if (!d) {
        // A letter may belong to a volume that was mounted a moment ago.
        const_cast<DriveMap*>(this)->refresh();
        d = drive(normal.letter);
    }
    if (!d) {
        out.status = Status(ERROR_PATH_NOT_FOUND);
        return out;
    }
    if (d->letter == u'C')
        ensureDriveC();
    out.drive = d;
    // Empty for the root, so that joining gives "/etc" and not "//etc".
    QString linux = d->linuxPath == QStringLiteral("/") ? QString() : d->linuxPath;
    if (normal.components.isEmpty()) {
        out.linuxPath = d->linuxPath;
        return out;
    }
    // The drive map alone splits a path: a component is one Linux name,
    // whatever stand-ins of forbidden characters it holds.
    QStringList names;
    names.reserve(normal.components.size());
    for (const QString& component : normal.components)
        names.append(files::linuxNameFromWindows(component));
    const QString direct = linux + u'/' + names.join(u'/');
    // Empty when the path has one component, which then goes through the general search below.
    const QString parent =
        names.size() > 1 ? direct.left(direct.size() - names.last().size() - 1) : QString();
    struct stat folder;
    // Also fills `folder`, which the name lookups below take, so it must run before them. stat()
    // follows links, so a linked folder such as "My Documents" counts.
    auto parentIsFolder = [&] {
        return ::stat(files::encodeLinuxName(parent).constData(), &folder) == 0 &&
               S_ISDIR(folder.st_mode);
    };
    // A file about to be made: the folder's kept names tell whether the name,
    // or the name in another case, is there, without a lookup of the name
    // that the file's creation would make again.
    if (expect == Expect::New && !parent.isEmpty() && parentIsFolder()) {
        const QString match = files::findEntry(parent, names.last(), folder);
        out.linuxPath = parent + u'/' + (match.isEmpty() ? names.last() : match);
        // Set only on this way out; elsewhere false means "not known", not "present".
        out.absent = match.isEmpty();
        return out;
    }
    struct stat st;
    // lstat() accepts a dangling link as an existing entry.
    if (::lstat(files::encodeLinuxName(direct).constData(), &st) == 0) {
        out.linuxPath = direct;
        return out;
    }
    // Most often only the last name is missing (a file about to be made):
    // its folder then needs no walk.
    int first = 0;
    // A non-empty parent means at least two names, so `first` becomes 1 or more; above 0 it tells
    // the loop that the folder was found.
    if (!parent.isEmpty() && parentIsFolder()) {
        linux = parent;
        first = int(names.size()) - 1;
    }
    // Windows names ignore case: take, component by component, the entry that
    // matches when the exact one does not exist.
    for (int i = first; i < names.size(); ++i) {
        const QString& part = names[i];
        const QString exact = linux + u'/' + part;
        // The whole path was tried first: with its folder found, its last
        // name is known to be missing.
        const bool knownMissing = first > 0 && i == first;
        if (!knownMissing && ::lstat(files::encodeLinuxName(exact).constData(), &st) == 0) {
            linux = exact;
            continue;
        }
        // `folder` describes the parent only, so it is passed for the last name alone and null for
        // any other.
        const QString match = files::findIgnoringCase(linux.isEmpty() ? QStringLiteral("/") : linux,
                                                      part, knownMissing ? &folder : nullptr);
        linux += u'/' + (match.isEmpty() ? part : match);
        // Below a missing name nothing can exist, so the rest is appended unasked.
        if (match.isEmpty()) {
            for (int j = i + 1; j < names.size(); ++j)
                linux += u'/' + names[j];
            break;
        }
    }
    out.linuxPath = linux;
    return out;
}

QString DriveMap::toWindows(const QString& linuxPath) const {
    QString path = QDir::cleanPath(QDir(linuxPath).absolutePath());
    struct Candidate {
        QString linux;
        QString windows;
    };
    std::vector<Candidate> candidates;
    for (const Drive& d : drives())
        candidates.push_back({d.linuxPath, d.root()});
    // The pictures are reachable through the link in drive_c and at their real place; both lead to
    // the same Windows folder.
    candidates.push_back(
        {root_ + QStringLiteral("/drive_c/My Documents"), QStringLiteral("C:\\My Documents\\")});
    candidates.push_back({pictures_, QStringLiteral("C:\\My Documents\\")});
    const Candidate* best = nullptr;
    for (const Candidate& c : candidates) {
        // For "/home/u/Pictures/a.jpg" the pictures folder (16 characters) beats "/" (1), giving
        // "C:\My Documents\a.jpg". At equal length the earlier candidate stays, so a drive set on
        // the pictures folder itself wins.
        if (isUnder(path, c.linux) && (!best || c.linux.size() > best->linux.size()))
            best = &c;
    }
    if (!best)
        return QString();
    QString rest =
        best->linux == QStringLiteral("/") ? path.mid(1) : path.mid(best->linux.size() + 1);
    QStringList names = rest.split(u'/', Qt::SkipEmptyParts);
    for (QString& name : names)
        name = files::windowsNameFromLinux(files::decodeLinuxName(QFile::encodeName(name)));
    QString out = best->windows + names.join(u'\\');
    // Without names left, a folder's prefix loses its backslash, while the three characters of
    // "C:\" stay whole.
    if (out.endsWith(u'\\') && out.size() > 3)
        out.chop(1);
    return out;
}

} // namespace host
