#pragma once

#include "files/Status.h"

#include <QList>
#include <QString>

// The two files of the Email dialog in the work folder: email.ini with the
// last To address and subject, contacts.ini with "My Contacts".

QString EmailSettingsPath();
QString ContactsPath();

struct EmailSettings {
    QString recipients;
    QString subject;
};

// email.ini's "To:" and "Subject:" lines. A To text that names several
// recipients (it holds ";") is not restored. A missing file gives both empty.
EmailSettings LoadEmailSettings(const QString& path);
host::Status SaveEmailSettings(const QString& path, const EmailSettings& settings);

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
    // its own takes the name before it. A missing file gives no rows.
    void Load(const QString& path);
    // Two lines a row, "Name:" then "Email:".
    host::Status Save(const QString& path) const;

    const QList<Contact>& rows() const { return rows_; }
    int count() const { return int(rows_.size()); }
    void clear() { rows_.clear(); }

    // Whether a row has exactly this address (letter case counts).
    bool IsKnownContact(const QString& email) const;
    // Appends the contact unless its address is known; false then.
    bool Add(const Contact& contact);
    // The row takes the contact's values when either differs from its own
    // (letter case counts; no test for a known address); false when nothing changed.
    bool Replace(int row, const Contact& contact);
    void Remove(int row);

private:
    QList<Contact> rows_;
};
