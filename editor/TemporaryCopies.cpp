#include "TemporaryCopies.h"

#include "CAppFolders.h"
#include "PathParts.h"
#include "files/Files.h"
#include "files/NameMapping.h"

#include <QHash>

namespace {

// Copy path (folded) -> the picture it was made from (folded).
QHash<QString, QString>& madeCopies() {
    static QHash<QString, QString> copies;
    return copies;
}

bool inWorkFolder(const QString& path) {
    return TemporaryCopies::KeyOf(GetFolderPart(path)) ==
           TemporaryCopies::KeyOf(CAppFolders().GetWorkFolder());
}

// The work folder + the name, or, when that is taken, the name with a number
// before its ending.
QString freePath(const QString& picturePath, const QString& name, const QSet<QString>& taken) {
    const QString work = CAppFolders().GetWorkFolder();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString ending = dot < 0 ? QString() : name.mid(dot);
    for (int number = 1;; ++number) {
        const QString candidate =
            work + stem + (number == 1 ? QString() : QStringLiteral(" (%1)").arg(number)) + ending;
        const QString key = TemporaryCopies::KeyOf(candidate);
        if (taken.contains(key))
            continue;
        if (!host::files::exists(candidate))
            return candidate;
        const auto made = madeCopies().constFind(key);
        if (made != madeCopies().constEnd() && *made == TemporaryCopies::KeyOf(picturePath))
            return candidate;
    }
}

} // namespace

namespace TemporaryCopies {

QString KeyOf(const QString& path) {
    // The file behind the name, so that the same file under another case of
    // its name is the same copy, and a copy of an earlier machine root is not.
    const QString linux = host::files::linuxPath(path);
    if (!linux.isEmpty())
        return linux;
    QString key = path;
    key.replace(u'/', u'\\');
    return key.toCaseFolded();
}

bool IsOurs(const QString& path) {
    return inWorkFolder(path) && madeCopies().contains(KeyOf(path));
}

QString PathFor(const QString& picturePath, const QSet<QString>& taken) {
    return freePath(picturePath, QStringLiteral("_T_") + GetFileNamePart(picturePath), taken);
}

QString HandedOnPathFor(const QString& picturePath) {
    return freePath(picturePath, host::files::nameAsShown(GetFileNamePart(picturePath)), {});
}

void Record(const QString& copyPath, const QString& picturePath) {
    madeCopies().insert(KeyOf(copyPath), KeyOf(picturePath));
}

void Forget(const QString& copyPath) {
    madeCopies().remove(KeyOf(copyPath));
}

} // namespace TemporaryCopies
