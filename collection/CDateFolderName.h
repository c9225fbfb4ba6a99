#pragma once

#include <QString>

// Today's date as the name of a tool's default destination folder: month,
// day and four-digit year, "07-04-2005". The date is read from the host's
// clock once, when the object is made.
class CDateFolderName {
public:
    CDateFolderName();
    QString GetText() const { return text_; }

private:
    QString text_;
};
