#pragma once

#include <QString>
#include <optional>

// The rules the small naming dialogs apply on OK. A refusal carries the
// message in both forms of the reporting convention.
struct NameRefusal {
    QString html;
    QString plain;
    friend bool operator==(const NameRefusal&, const NameRefusal&) = default;
};

// A new picture, prefix or folder name: not empty, not only blanks, at most
// 100 characters, and nothing but ASCII letters, digits and spaces (inner,
// leading and trailing blanks included). A name of blanks only is emptied.
std::optional<NameRefusal> CheckNewName(QString* name);

// A picture's keyword: at most 30 characters; an empty keyword removes it.
std::optional<NameRefusal> CheckKeyword(const QString& keyword);
