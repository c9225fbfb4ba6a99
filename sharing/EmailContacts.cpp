/*
 * Keeps the Email dialog's last To text and subject, and its contact list, in two files of keyed
 * lines. Load fills memory and remembers the result in stored_; Save compares with that copy and
 * updates it only once a write succeeds, so a failed save is tried again by the next one. Load
 * comes before Save, since it sets what Save compares with and, for contacts, the path.
 */
#include "EmailContacts.h"

#include "CAppFolders.h"
#include "StorableNames.h"

#include <QStringList>
#include <algorithm>
#include <utility>

QString EmailSettingsPath() {
    return CAppFolders().GetWorkFolder() + QStringLiteral("email.ini");
}

QString ContactsPath() {
    return CAppFolders().GetWorkFolder() + QStringLiteral("contacts.ini");
}

EmailSettings EmailSettingsFile::Load() {
    EmailSettings settings;
    file_ = SettingsFile(file_.path());
    // A line a key: the save writes one, so a key given again would lose the
    // earlier line.
    bool given[2] = {false, false};
    file_.Read({QStringLiteral("To:"), QStringLiteral("Subject:")},
               [&](int key, const QString& value) {
                   // std::exchange hands back the old flag, so the first "To:" line passes and a
                   // second is marked, yet its value still replaces the first.
                   if (std::exchange(given[key], true))
                       file_.PassOver();
                   if (!FitsOnOneLine(value))
                       return;
                   if (key == 0)
                       settings.recipients = value;
                   else
                       settings.subject = value;
               });
    // The emptied text goes into stored_ as well: after reading "To:a;b", saving an empty To with
    // the same subject compares equal and leaves the file's line alone.
    if (settings.recipients.contains(u';'))
        settings.recipients.clear();
    stored_ = settings;
    return settings;
}

host::Status EmailSettingsFile::Save(const EmailSettings& settings) {
    if (settings == stored_)
        return host::Status();
    const host::Status written = file_.Write({QStringLiteral("To:") + settings.recipients,
                                              QStringLiteral("Subject:") + settings.subject});
    if (written.ok())
        stored_ = settings;
    return written;
}

void ContactList::Load(const QString& path) {
    rows_.clear();
    file_ = SettingsFile(path);
    QString pendingName;
    // Whether the pending name can make rows, and whether one took it yet.
    bool nameKept = true;
    // True at the start because no name is waiting yet; addresses before the first name line make
    // rows with an empty name.
    bool nameTaken = true;
    file_.Read({QStringLiteral("Name:"), QStringLiteral("Email:")},
               [&](int key, const QString& value) {
                   if (key == 0) {
                       if (!nameTaken)
                           file_.PassOver();
                       pendingName = value;
                       // A name that fails leaves nameTaken false, since its addresses are
                       // skipped, so the next name line or the test after the read marks the loss.
                       nameKept = FitsOnOneLine(value);
                       nameTaken = false;
                   } else if (nameKept && FitsOnOneLine(value)) {
                       rows_.append({pendingName, value});
                       nameTaken = true;
                   }
               });
    if (!nameTaken)
        file_.PassOver();
    stored_ = rows_;
}

host::Status ContactList::Save() {
    if (rows_ == stored_)
        return host::Status();
    QStringList lines;
    for (const Contact& row : rows_)
        lines << QStringLiteral("Name:") + row.name << QStringLiteral("Email:") + row.email;
    const host::Status written = file_.Write(lines);
    if (written.ok())
        stored_ = rows_;
    return written;
}

bool ContactList::IsKnownContact(const QString& email) const {
    return std::any_of(rows_.begin(), rows_.end(),
                       [&](const Contact& row) { return row.email == email; });
}

bool ContactList::Add(const Contact& contact) {
    if (IsKnownContact(contact.email))
        return false;
    rows_.append(contact);
    return true;
}

bool ContactList::Replace(int row, const Contact& contact) {
    // The range tests come first, so rows_[row] is read only for a row that exists.
    if (row < 0 || row >= count() || rows_[row] == contact)
        return false;
    rows_[row] = contact;
    return true;
}

void ContactList::Remove(int row) {
    if (row >= 0 && row < count())
        rows_.removeAt(row);
}
