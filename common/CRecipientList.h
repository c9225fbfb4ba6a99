#pragma once

#include <QString>
#include <QStringList>

// A ";"-separated address list split into its pieces, empty ones included;
// nothing is trimmed or validated.
class CRecipientList {
public:
    explicit CRecipientList(const QString& text);

    const QStringList& addresses() const { return addresses_; }

private:
    QStringList addresses_;
};
