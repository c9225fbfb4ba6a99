#pragma once

#include "files/Status.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The emulated registry: a text file $ORVANE_ROOT/registry.reg with typed
// values, rewritten atomically after every change. Key names ignore case as
// they do on Windows.
namespace host::registry {

enum class Hive { ClassesRoot, LocalMachine, CurrentUser };

enum ValueType : std::uint32_t { REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4 };

struct Value {
    ValueType type = REG_SZ;
    QByteArray data; // as stored; a REG_SZ set by the program counts its NUL

    QString text() const; // REG_SZ without the terminating NUL
    std::uint32_t dword() const;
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

// Reads registry.reg again (after a test moved ORVANE_ROOT).
void reload();

} // namespace host::registry
