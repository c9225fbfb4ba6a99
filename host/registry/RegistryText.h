#pragma once

#include "Registry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// The text form of registry.reg's values, as the platform's .reg files write
// them: a name ("name" or @ for the default value), "=", then the data:
//   "text"                  REG_SZ, with \\ and \" escaped
//   dword:0000002a          REG_DWORD
//   qword:000000000000002a  REG_QWORD (as some tools write it)
//   hex:01,02               REG_BINARY
//   hex(n):01,02            any other type n (hex(2) expandable, hex(7) multi-string,
//                           hex(b) QWORD, ...)
// A hex value may go on over several lines, each but the last ending in "\".
namespace host::registry::text {

struct ValueLine {
    QString name;
    Value value;
};

// True when a value's line goes on on the next one.
bool continues(QByteArrayView line);
// Joins a continued value's lines (line ends removed) into the one line they
// stand for.
QByteArray joinContinued(const QByteArray& joined, QByteArrayView next);

// A value line, line end removed; nothing when it is not one this form
// knows (a comment, a deletion mark, a value spelt otherwise), which the
// registry then keeps as it stands without reading it.
std::optional<ValueLine> parseValueLine(QByteArrayView line);

// The line of a value, without its line end. A string that ends in one NUL
// and holds no line break is written as text; any other string as hex(1).
QByteArray formatValueLine(const QString& name, const Value& value);

} // namespace host::registry::text
