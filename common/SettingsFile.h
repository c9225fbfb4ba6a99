#pragma once

#include "files/Status.h"

#include <QString>
#include <QStringList>
#include <functional>

// A settings file of keyed lines that a window reads when it opens and may
// write back whole later. What the read did not take (a line of no key, a
// value no line can hold, a file refused for a line or a size past the
// caps) that write would lose, so a file not read whole is moved aside
// (host::files::keepAside) as the new one takes its place, and no write
// leaves less than the file held.
class SettingsFile {
public:
    explicit SettingsFile(QString path = QString());

    // The settings-file rule (host::files::readKeyedLines): every value in
    // file order, none when the file does not open or is refused. A value
    // that holds a control character cannot be written back on its line:
    // the file then counts as not read whole, and the reader passes the
    // value over (FitsOnOneLine).
    void Read(const QStringList& keys,
              const std::function<void(int keyIndex, const QString& value)>& onValue);
    // For a reader that had no place for something a line held.
    void PassOver() { readWhole_ = false; }
    // Also true when there was no file.
    bool IsReadWhole() const { return readWhole_; }

    // Replaces the file with the lines, as writeLineFile does: when one of
    // them cannot be kept on its line nothing is touched and the result is
    // ERROR_INVALID_NAME. A file not read whole is kept aside once the new
    // one is whole, just before that takes the name; a write that fails
    // leaves the file as it was, under its name.
    host::Status Write(const QStringList& lines);

    const QString& path() const { return path_; }

private:
    QString path_;
    bool readWhole_ = true;
};

// The message of a settings save that failed, for the window whose settings
// they are: "Unable to save your <what> in <file name>." and why.
struct UnsavedSettingsMessage {
    QString html;
    QString plain;
};
UnsavedSettingsMessage UnsavedSettingsText(const QString& what, const SettingsFile& file,
                                           const host::Status& failure);
// The same message with the caller's words for why, for a failure that is
// not the file's own.
UnsavedSettingsMessage UnsavedSettingsText(const QString& what, const SettingsFile& file,
                                           const QString& reason);
void ReportUnsavedSettings(const QString& what, const SettingsFile& file,
                           const host::Status& failure);
