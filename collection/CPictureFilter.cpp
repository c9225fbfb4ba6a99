/*
 * Decides whether a picture file passes the type, date, size, name and keyword tests. The type
 * list is settled once, in the constructor; the other tests read searchSettings and keywordStore
 * at the moment of the call, so a change an owner makes there counts from the next file on. One
 * form of Matches looks at the file itself, the other takes the date and size from a folder entry,
 * and both judge them with the same two helpers.
 */
#include "CPictureFilter.h"

#include <tuple>

namespace files = host::files;

namespace {

// Built on the first call and kept, so the returned reference stays valid. The order matters: the
// first list is the default.
const QStringList& acceptedLists() {
    static const QStringList lists = {
        QStringLiteral("jpg,gif,bmp,png"), QStringLiteral("jpg,gif,bmp"),
        QStringLiteral("jpg,gif,png"),     QStringLiteral("jpg,bmp,png"),
        QStringLiteral("jpg,gif"),         QStringLiteral("jpg,bmp"),
        QStringLiteral("jpg,png"),         QStringLiteral("jpg"),
    };
    return lists;
}

} // namespace

QStringList AcceptedTypeLists() {
    return acceptedLists();
}

QString DefaultTypeList() {
    return acceptedLists().first();
}

bool IsAcceptedTypeList(const QString& typeList) {
    return acceptedLists().contains(typeList);
}

// "photo.JPG" gives "jpg" and passes with "jpg,gif"; "photo.jpeg" gives "peg" and does not.
bool IsListedPictureType(const QString& path, const QString& typeList) {
    return typeList.contains(path.right(3).toLower());
}

CPictureFilter::CPictureFilter(const ViewerSettingsStore& storedSettings)
    : typeList_(DefaultTypeList()) {
    ViewerSettings stored;
    if (storedSettings.Load(&stored))
        typeList_ = stored.filter.toLower();
    // The whole text is compared, so a stored "gif,jpg" falls back to the default although both
    // types are known.
    if (!IsAcceptedTypeList(typeList_))
        typeList_ = DefaultTypeList();
}

bool CPictureFilter::MatchesType(const QString& text) const {
    return typeList_.contains(text.toLower());
}

bool CPictureFilter::dateInWindow(const QDateTime& modified) const {
    if (!modified.isValid())
        return false;
    // The time of day is dropped, so a file changed at 23:59 on the To date still passes.
    const QDate date = modified.date();
    const int year = date.year();
    const int month = date.month();
    const int day = date.day();
    const CSearchSettings& s = searchSettings;
    // Compared as whole dates, both ends included; the stored numbers are
    // taken as they are, so a From after the To lets nothing through.
    return std::tie(s.fromYear, s.fromMonth, s.fromDay) <= std::tie(year, month, day) &&
           std::tie(year, month, day) <= std::tie(s.toYear, s.toMonth, s.toDay);
}

bool CPictureFilter::sizeWithinBound(qint64 bytes) const {
    // Whole kilobytes, rounded down: with a size of 1000, "at least" passes from 1024000 bytes and
    // "at most" passes up to 1025023.
    const qint64 kilobytes = bytes / 1024;
    if (searchSettings.sizePosition == 0)
        return kilobytes >= searchSettings.size;
    return kilobytes <= searchSettings.size;
}

bool CPictureFilter::MatchesDate(const QString& path) const {
    if (!searchSettings.useDate)
        return true;
    const host::Result<files::FileInfo> info = files::fileInfo(path);
    return info && dateInWindow(info->modified);
}

bool CPictureFilter::MatchesSize(const QString& path) const {
    if (!searchSettings.useSize)
        return true;
    const host::Result<files::FileInfo> info = files::fileInfo(path);
    return !info || sizeWithinBound(info->size);
}

bool CPictureFilter::MatchesName(const QString& path) const {
    const QString text = searchSettings.GetFileName();
    return !searchSettings.useName || text.isEmpty() || path.contains(text);
}

bool CPictureFilter::MatchesKeyword(const QString& path) const {
    const QString key = searchSettings.GetSearchKey();
    return !searchSettings.useKeyword || key.isEmpty() || keywordStore.FileHasKeyword(key, path);
}

bool CPictureFilter::matchesListedType(const QString& path, const QString& typeList) const {
    return typeList.isEmpty() ? MatchesType(path.right(3)) : IsListedPictureType(path, typeList);
}

bool CPictureFilter::Matches(const QString& path, const QString& typeList) const {
    if (!matchesListedType(path, typeList))
        return false;
    // Every test is free of side effects, so the two that need no look at the
    // file go first and spare it for most files a name or keyword turns away.
    if (!MatchesName(path) || !MatchesKeyword(path))
        return false;
    const CSearchSettings& s = searchSettings;
    if (!s.useDate && !s.useSize)
        return true;
    // One look at the file serves both tests. When it fails, the date test fails and the size test
    // passes, so the answer hangs on the date flag alone.
    const host::Result<files::FileInfo> info = files::fileInfo(path);
    if (!info)
        return !s.useDate;
    return (!s.useDate || dateInWindow(info->modified)) &&
           (!s.useSize || sizeWithinBound(info->size));
}

bool CPictureFilter::Matches(const QString& path, const QString& typeList,
                             const files::FolderEntry& entry) const {
    // Nothing here needs a look at the file for its date or size, so those tests come first and
    // the keyword lookup last.
    const CSearchSettings& s = searchSettings;
    return matchesListedType(path, typeList) && (!s.useDate || dateInWindow(entry.modified)) &&
           (!s.useSize || sizeWithinBound(entry.size)) && MatchesName(path) && MatchesKeyword(path);
}
