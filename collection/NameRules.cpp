/*
 * Checks the text typed into the naming dialogs before it is used and returns either a refusal
 * with ready-made messages or nothing when the text is acceptable. CheckNewName runs its tests
 * from emptiness through length to the characters themselves, and the first one that fails decides
 * the message. Lengths are counted in whole characters rather than UTF-16 units.
 */
#include "NameRules.h"

#include <QList>

namespace {

constexpr int kLongestName = 100;
constexpr int kLongestKeyword = 30;

bool isAsciiLetterDigitOrSpace(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
           u == u' ';
}

// Characters as the user sees them, so a letter outside the basic plane
// counts once.
int characterCount(const QString& text) {
    // QString::size() would count an emoji as 2, because it is stored as a surrogate pair; as
    // UCS-4 it counts as 1.
    return int(text.toUcs4().size());
}

} // namespace

std::optional<NameRefusal> CheckNewName(QString* name) {
    const NameRefusal enterName{QStringLiteral("Please enter new name first."),
                                QStringLiteral("Please enter new name first.    ")};
    if (name->isEmpty())
        return enterName;
    // Only the plain space counts as a blank here; a name made of tabs goes on to the character
    // test and is refused there.
    if (name->count(u' ') == name->size()) {
        name->clear();
        return enterName;
    }
    if (characterCount(*name) > kLongestName) {
        return NameRefusal{QStringLiteral("New name is too long. Max size is 100 characters."),
                           QStringLiteral("New name is too long. Max size is 100 characters.    ")};
    }
    // The loop sees UTF-16 units, so a character outside the basic plane arrives as two
    // surrogates, and neither falls in the accepted ranges.
    for (QChar c : *name) {
        if (!isAsciiLetterDigitOrSpace(c)) {
            return NameRefusal{
                QStringLiteral("New name must include letters and numbers only.<p>No spaces or "
                               "any special characters."),
                QStringLiteral("New name must include letters and numbers only.\n    No spaces or "
                               "any special characters.")};
        }
    }
    return std::nullopt;
}

std::optional<NameRefusal> CheckKeyword(const QString& keyword) {
    if (characterCount(keyword) > kLongestKeyword) {
        return NameRefusal{QStringLiteral("Keyword is too long. Max size is 30 characters."),
                           QStringLiteral("Keyword is too long. Max size is 30 characters.    ")};
    }
    return std::nullopt;
}
