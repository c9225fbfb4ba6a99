#pragma once

#include "HtmlMessage.h"
#include "StorableNames.h"

#include <QString>
#include <initializer_list>
#include <optional>

// The sharing dialogs check their text fields in one way: in the order the
// user meets them, each first for being empty, then for being too long, then,
// where the field is kept on a line of a settings file, for a control
// character, which would break that line.
struct FieldCheck {
    const QString* field;
    int longest;
    MessageText empty;
    MessageText tooLong;
    // Not set: the field may hold any character.
    MessageText notOnOneLine = {nullptr, nullptr};
};

// The message of the first check that fails, or nothing.
inline std::optional<MessageText> FirstFailingField(std::initializer_list<FieldCheck> checks) {
    for (const FieldCheck& check : checks) {
        if (check.field->isEmpty())
            return check.empty;
        if (check.field->size() > check.longest)
            return check.tooLong;
        if (check.notOnOneLine.html && !FitsOnOneLine(*check.field))
            return check.notOnOneLine;
    }
    return std::nullopt;
}
