#pragma once

#include "files/Status.h"

#include <QString>

// Which of the date, size, name and keyword tests of the picture filter are
// on, and their values, as search.ini holds them. The flags and numbers are
// read and written directly by the filter and by the filter dialog.
class CSearchSettings {
public:
    // The defaults (the date window runs from 1/1/1970 to today), then search.ini.
    CSearchSettings();

    // Reads search.ini over the values held; a missing file leaves them.
    void Load();

    QString GetFileName() const { return fileName_; }
    QString GetSearchKey() const { return searchKey_; }
    void SetFileName(const QString& text) { fileName_ = text; }
    void SetSearchKey(const QString& keyword) { searchKey_ = keyword; }

    static QString FilePath();

    bool useDate = false;
    bool useSize = false;
    bool useName = false;
    bool useKeyword = false;
    int fromMonth = 1;
    int fromDay = 1;
    int fromYear = 1970;
    int toMonth = 1;
    int toDay = 1;
    int toYear = 1970;
    int sizePosition = 0; // 0: the file must be at least the size; any other: at most
    int size = 1000;      // kilobytes

private:
    QString fileName_;
    QString searchKey_;
};

// The fourteen lines of search.ini from the settings as held, so that the
// values of a test left off are written back as they were stored.
host::Status WriteSearchSettings(const CSearchSettings& settings);
