#pragma once

#include "SettingsFile.h"
#include "files/Status.h"

#include <QList>
#include <QString>

// The two files of the Email dialog in the work folder: email.ini with the
// last To address and subject, contacts.ini with "My Contacts". Each is
// written back only when what it is to hold differs from what was read
// from it, so a dialog closed without a change leaves both as they were.

QString EmailSettingsPath();
QString ContactsPath();

struct EmailSettings {
    QString recipients;
    QString subject;
    friend bool operator==(const EmailSettings&, const EmailSettings&) = default;
};

// email.ini as the dialog read it.
class EmailSettingsFile {
public:
    explicit EmailSettingsFile(const QString& path = QString()) : file_(path) {}

    // The "To:" and "Subject:" lines. A To text that names several
    // recipients (it holds ";") is not restored. A missing file gives both
    // empty. A key given twice gives its later value, and the file counts
    // as not read whole.
    EmailSettings Load();
    // Writes the two lines when the settings differ from those read.
    host::Status Save(const EmailSettings& settings);

    const SettingsFile& file() const { return file_; }

private:
    SettingsFile file_;
    EmailSettings stored_;
};

struct Contact {
    QString name;
    QString email;
    friend bool operator==(const Contact&, const Contact&) = default;
};

// The rows of "My Contacts", in list order.
class ContactList {
public:
    // contacts.ini: a "Name:" line sets the name of the rows to come, an
    // "Email:" line adds a row with it, so an address without a name line of
    // its own takes the name before it. A missing file gives no rows. A name
    // that no address takes, or a name or address that holds a control
    // character, is no row: the file then counts as not read whole.
    void Load(const QString& path);
    // Writes the file whole, two lines a row, "Name:" then "Email:", when
    // the rows differ from those read; nothing otherwise.
    host::Status Save();

    const QList<Contact>& rows() const { return rows_; }
    int count() const { return int(rows_.size()); }
    void clear() { rows_.clear(); }
    const SettingsFile& file() const { return file_; }

    // Whether a row has exactly this address (letter case counts).
    bool IsKnownContact(const QString& email) const;
    // Appends the contact unless its address is known; false then.
    bool Add(const Contact& contact);
    // The row takes the contact's values when either differs from its own
    // (letter case counts; no test for a known address); false when nothing changed.
    bool Replace(int row, const Contact& contact);
    void Remove(int row);

private:
    SettingsFile file_;
    QList<Contact> rows_;
    // The rows as the file holds them.
    QList<Contact> stored_;
};
