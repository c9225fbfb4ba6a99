#pragma once

#include "HtmlMessage.h"

#include <QString>
#include <initializer_list>
#include <optional>

// The sharing dialogs check their text fields in one way: in the order the
// user meets them, each first for being empty, then for being too long.
struct FieldCheck {
    const QString* field;
    int longest;
    MessageText empty;
    MessageText tooLong;
};

// The message of the first check that fails, or nothing.
inline std::optional<MessageText> FirstFailingField(std::initializer_list<FieldCheck> checks) {
    for (const FieldCheck& check : checks) {
        if (check.field->isEmpty())
            return check.empty;
        if (check.field->size() > check.longest)
            return check.tooLong;
    }
    return std::nullopt;
}
