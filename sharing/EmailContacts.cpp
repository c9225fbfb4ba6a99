#include "EmailContacts.h"

#include "CAppFolders.h"
#include "StorableNames.h"
#include "files/TextFile.h"

#include <QStringList>
#include <algorithm>

QString EmailSettingsPath() {
    return CAppFolders().GetWorkFolder() + QStringLiteral("email.ini");
}

QString ContactsPath() {
    return CAppFolders().GetWorkFolder() + QStringLiteral("contacts.ini");
}

EmailSettings LoadEmailSettings(const QString& path) {
    EmailSettings settings;
    host::files::readKeyedLines(path, {QStringLiteral("To:"), QStringLiteral("Subject:")},
                                [&](int key, const QString& value) {
                                    if (key == 0)
                                        settings.recipients = value;
                                    else
                                        settings.subject = value;
                                });
    if (settings.recipients.contains(u';'))
        settings.recipients.clear();
    return settings;
}

host::Status SaveEmailSettings(const QString& path, const EmailSettings& settings) {
    return writeLineFile(path, {QStringLiteral("To:") + settings.recipients,
                                QStringLiteral("Subject:") + settings.subject});
}

void ContactList::Load(const QString& path) {
    rows_.clear();
    QString pendingName;
    host::files::readKeyedLines(path, {QStringLiteral("Name:"), QStringLiteral("Email:")},
                                [&](int key, const QString& value) {
                                    if (key == 0)
                                        pendingName = value;
                                    else
                                        rows_.append({pendingName, value});
                                });
}

host::Status ContactList::Save(const QString& path) const {
    QStringList lines;
    for (const Contact& row : rows_)
        lines << QStringLiteral("Name:") + row.name << QStringLiteral("Email:") + row.email;
    return writeLineFile(path, lines);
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
    if (row < 0 || row >= count() || rows_[row] == contact)
        return false;
    rows_[row] = contact;
    return true;
}

void ContactList::Remove(int row) {
    if (row >= 0 && row < count())
        rows_.removeAt(row);
}
