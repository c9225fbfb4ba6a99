#pragma once

#include "files/HashSlots.h"
#include "files/Status.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

// The keyword the user attached to each picture, as keywords.ini holds it.
// Each entry is one string: the path's length as four digits, the path, then
// the keyword. Paths are compared exactly as stored; when a path has several
// entries only the first counts, and all of them are written back.
class CKeywordStore {
public:
    // Empty, then keywords.ini.
    CKeywordStore();
    // Writes keywords.ini when the owner set the dirty flag and the entries
    // changed since they were read or last saved.
    ~CKeywordStore();
    CKeywordStore(const CKeywordStore&) = delete;
    CKeywordStore& operator=(const CKeywordStore&) = delete;

    // Replaces the entries with those of keywords.ini (none when it does not
    // open). A file with a UTF-16 byte-order mark is read as UTF-16.
    void Load();
    // Rewrites keywords.ini from the entries, in the program's own form
    // (UTF-8, CR LF); a file that cannot be written is left. A file that held
    // more than the entries read from it (lines not understood, or a file that
    // could not be read) is first kept aside under a name of its own, so a
    // save never leaves less than was read but for what a change removed.
    host::Status Save();
    // True when the entries changed since they were read or last saved.
    bool HasChanges() const { return changed_; }

    // True when the path's entry has a keyword that contains the key (case-sensitive).
    bool FileHasKeyword(const QString& key, const QString& path) const;
    // The path's keyword, "" when it has none; the path becomes the current path.
    QString FindKeyword(const QString& path);
    // Gives the picture at path the keyword, or takes its entry away when the
    // keyword is empty. False when the path is too long to be given an entry,
    // or when the path or the keyword holds a line break or another control
    // character, which would break keywords.ini into forged lines.
    bool SetKeyword(const QString& path, const QString& keyword);

    // A renamed picture takes its keyword with it; whatever the new path held
    // before is dropped, so it cannot surface on the renamed picture.
    void RenameEntry(const QString& oldPath, const QString& newPath);
    // The pictures of a renamed folder, and of the folders below it, keep
    // their keywords under the new path. The new path was free on disk, so
    // what the store held below it belonged to an earlier folder of that
    // name and is dropped.
    void RenameFolder(const QString& oldFolder, const QString& newFolder);
    // A deleted picture leaves no entry behind for a later file of the same name.
    void RemoveEntry(const QString& path);

    // The entries in the file's order.
    QStringList GetEntries() const;
    QString GetCurrentPath() const { return currentPath_; }
    // The current path's entry's place in GetEntries, -1 when it has none.
    int GetCurrentIndex() const;

    static QString FilePath();
    // The entry form keeps a path's length in four digits.
    static constexpr int kLongestPath = 9999;

    // Set by the owner when its changes are to reach the file on destruction.
    bool dirty = false;

private:
    // An entry's path and keyword in one string. The entries read from the
    // file view their text where it was decoded, in the store's own blocks
    // of text, so that a whole collection loads without an allocation an
    // entry; an entry made or changed since holds a string of its own.
    struct Slot {
        QString text; // the path, then the keyword
        int pathLength = 0;
        bool removed = false;
        QStringView path() const { return QStringView(text).first(pathLength); }
        QStringView keyword() const { return QStringView(text).sliced(pathLength); }
    };
    static Slot slotOf(QStringView path, QStringView keyword);
    static std::uint32_t hashOf(QStringView path);
    // The path's first slot plus one, 0 when it has none.
    std::uint32_t firstOf(QStringView path, std::uint32_t hash) const;
    // The slot of the path's first entry, -1 when it has none.
    int indexOf(QStringView path) const;
    // The slot's entry taken away, its place kept.
    void dropSlot(int slot);
    void append(Slot slot);
    // The slot in the index, as its path's first entry or a later one;
    // every slot before it is in the index already.
    void index(int slot, std::uint32_t hash);
    // Each true when it took an entry away.
    bool removeFirst(const QString& path);
    bool removeAll(const QString& path);
    // No entries, with room for this many.
    void clear(qsizetype expectedEntries);
    void rebuild(std::vector<Slot> entries);

    // The entries in the file's order. A removed entry leaves its slot marked,
    // so that the slots the index holds stay valid and no change costs more
    // than its own path; the gaps go at the next load or folder rename, which
    // touch every entry anyway. A deque, so that an added entry never moves
    // the others.
    std::deque<Slot> slots_;
    qsizetype live_ = 0;
    // The text of the entries read from the file, which their slots view;
    // kept until the next load.
    std::vector<QString> loadedText_;
    // Every path's first slot, plus one, by the path's hash, kept current by
    // each change, so that the browser's look-up at each selection step never
    // waits for a rebuild. The paths themselves are those of the slots.
    host::files::HashSlots firstSlot_;
    // The later slots of the paths the file held more than once, in order.
    QHash<QString, QList<int>> laterSlots_;
    QString currentPath_;
    bool changed_ = false;
    // keywords.ini holds what the entries do not: it is kept aside before
    // the next save replaces it.
    bool unread_ = false;
};
