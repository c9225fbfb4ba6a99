#pragma once

#include "CKeywordStore.h"
#include "CSearchSettings.h"
#include "PictureNames.h"
#include "ViewerSettings.h"
#include "files/Files.h"

#include <QString>
#include <QStringList>

// The eight picture-type lists a type filter may hold, in the order the
// filter dialog offers them; the first is the default.
QStringList AcceptedTypeLists();
QString DefaultTypeList();
// Exact, case-sensitive: "JPG,GIF" is not accepted until it is lower-cased.
bool IsAcceptedTypeList(const QString& typeList);

// The listing test: the last three characters of the path, lower-cased, occur
// anywhere in the type list. No dot is needed, so "agif" passes with "gif".
bool IsListedPictureType(const QString& path, const QString& typeList);

// Decides which files a listing shows: the type, then the date, size, name
// and keyword tests of search.ini, each of which passes everything while it
// is off. Every owner holds its own filter, loaded when it is constructed.
class CPictureFilter {
public:
    // The keyword store, the search settings, then the stored viewer
    // settings' type list (the last "Filter:" line, lower-cased, when it is an
    // accepted list), read now and only now.
    explicit CPictureFilter(const ViewerSettingsStore& storedSettings);
    CPictureFilter(const CPictureFilter&) = delete;
    CPictureFilter& operator=(const CPictureFilter&) = delete;

    // True when the lower-cased text occurs in the filter's type list.
    bool MatchesType(const QString& text) const;
    // A file whose modification time cannot be read is not known to lie in
    // the window, so while the date test is on it does not pass.
    bool MatchesDate(const QString& path) const;
    // A file whose size cannot be read passes.
    bool MatchesSize(const QString& path) const;
    bool MatchesName(const QString& path) const;
    bool MatchesKeyword(const QString& path) const;

    // The whole chain for one plain file: the listed-type test with the
    // listing's type list (the filter's own when that is empty), then date,
    // size, name and keyword.
    bool Matches(const QString& path, const QString& typeList) const;
    // The same with what the folder listing already knows of the file, so it
    // is not looked at again.
    bool Matches(const QString& path, const QString& typeList,
                 const host::files::FolderEntry& entry) const;

    QString GetTypeList() const { return typeList_; }

    // Reached directly by their owners; the keyword store loads first.
    CKeywordStore keywordStore;
    CSearchSettings searchSettings;

private:
    bool matchesListedType(const QString& path, const QString& typeList) const;
    bool dateInWindow(const QDateTime& modified) const;
    bool sizeWithinBound(qint64 bytes) const;

    QString typeList_;
};
