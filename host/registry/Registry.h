#pragma once

#include "files/Status.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The emulated registry: a text file $ORVANE_ROOT/registry.reg with typed
// values in the form of the platform's .reg files, rewritten atomically after
// every change that changes something. Key names ignore case as they do on
// Windows. Every value type is kept, and whatever the program did not change
// (comments, continued lines, values of any type, bytes that are not UTF-8)
// is written back as it was read.
namespace host::registry {

enum class Hive { ClassesRoot, LocalMachine, CurrentUser };

// Any number is a type; these are the ones the platform names.
enum ValueType : std::uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_DWORD_BIG_ENDIAN = 5,
    REG_LINK = 6,
    REG_MULTI_SZ = 7,
    REG_RESOURCE_LIST = 8,
    REG_FULL_RESOURCE_DESCRIPTOR = 9,
    REG_RESOURCE_REQUIREMENTS_LIST = 10,
    REG_QWORD = 11,
};

struct Value {
    ValueType type = REG_SZ;
    QByteArray data; // as stored; a REG_SZ set by the program counts its NUL

    QString text() const; // REG_SZ without the terminating NUL
    std::uint32_t dword() const;

    friend bool operator==(const Value&, const Value&) = default;
};

bool keyExists(Hive hive, const QString& key);
// RegCreateKeyEx: opens the key, creating it and the keys above it.
Status createKey(Hive hive, const QString& key);
// RegSetValueEx on an existing key; an empty name is the key's default value.
Status setValue(Hive hive, const QString& key, const QString& name, ValueType type,
                const QByteArray& data);
// A REG_SZ whose stored size counts the terminating NUL, as the program writes them.
Status setString(Hive hive, const QString& key, const QString& name, const QString& value);
Status setDword(Hive hive, const QString& key, const QString& name, std::uint32_t value);
std::optional<Value> queryValue(Hive hive, const QString& key, const QString& name);
// RegDeleteKey: a key with subkeys is refused, as on Windows NT.
Status deleteKey(Hive hive, const QString& key);
QStringList subkeys(Hive hive, const QString& key);

// Reads registry.reg again (after a test moved ORVANE_ROOT). A file that
// cannot be read at all (not a regular file, unreadable, larger than any
// registry, holding NUL bytes as a UTF-16 export does) is kept aside under a
// name of its own with a warning, and the machine starts fresh; when it
// cannot be moved, no change is ever written over it.
void reload();

} // namespace host::registry
