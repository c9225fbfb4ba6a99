#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Linux names are bytes and may hold what a Windows name cannot: the
// characters < > : " | ? *, the backslash and the control characters, and
// bytes that are no UTF-8 at all. Each of them stands in the Windows form of
// a name as the private-use character U+F000 + its code: a forbidden
// character as U+F000 + the character (the convention Linux users know from
// Windows compatibility layers), a byte of a sequence that is not UTF-8 as
// U+F000 + the byte (U+F080 to U+F0FF). A name that itself holds one of those
// stand-ins is written through its bytes the same way, so every Linux name
// has exactly one Windows form and comes back from it unchanged: two files
// never reach one name, a backslash in a name is never read as a
// separator, and every name is a valid Windows name.
//
// On the way between the two the host holds a Linux path as text: the
// Linux bytes decoded, with the bytes' stand-ins kept (decodeLinuxName) and
// turned back into the bytes at the disk (encodeLinuxName). For a name that
// is UTF-8 and holds no stand-in, that text is the name as Qt reads it.
namespace host::files {

// The host's text of Linux bytes (a name or a whole path).
QString decodeLinuxName(QByteArrayView bytes);
// The Linux bytes of the host's text.
QByteArray encodeLinuxName(const QString& linuxText);
// The host's text of a path as Qt, and through it other programs, take it:
// its bytes read as UTF-8. Empty when they are no UTF-8, which no text given
// to Qt could name.
QString linuxPathForQt(const QString& linuxText);

// The Windows form of one Linux name component, as decodeLinuxName gives it.
QString windowsNameFromLinux(const QString& linuxName);
// The Linux name behind one component of a Windows path, in the host's text.
QString linuxNameFromWindows(const QString& windowsName);
// False for a Windows name whose stand-ins of bytes spell what a listing
// would give as a character: a second spelling of another file's name.
bool isListedForm(const QString& windowsName);

// A Windows name or path as the user knows it: the real characters in place
// of their stand-ins, and U+FFFD for each byte that is no UTF-8. For showing
// only (pages, lists, captions, messages); never hand the result back to the
// file layer.
QString displayName(const QString& windowsText);
// The Windows name of what displayName shows of a name: U+FFFD for each byte
// that is no UTF-8, every other character as it was. Its Linux name is
// UTF-8, so a copy under it can be handed to other programs.
QString nameAsShown(const QString& windowsName);

} // namespace host::files
