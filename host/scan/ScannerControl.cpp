/*
 * Registers the scanner control in the emulated registry and reads the registration back.
 * Registering first tries whether SANE starts, then creates the class's key and then writes the
 * file's path into it. The lookup builds its key with the same function, so both use the same
 * place.
 */
#include "ScannerControl.h"

#include "registry/Registry.h"

#include <dlfcn.h>
#include <sane/sane.h>

namespace host::scan {

namespace {

QString& scannerLibrary() {
    static QString soname;
    return soname;
}

QString inprocServerKey() {
    return QStringLiteral("CLSID\\") + controlClassId() + QStringLiteral("\\InprocServer32");
}

} // namespace

QString controlFileName() {
    return QStringLiteral("TwainControlX.ocx");
}

QString controlClassId() {
    return QStringLiteral("{C46A890E-8107-11D8-8671-00C1261173F0}");
}

void setScannerLibraryForTests(const QString& soname) {
    scannerLibrary() = soname;
}

bool scannerLibraryStarts() {
    // Loaded by name rather than linked, so that a machine without SANE
    // still runs the program and only the scanner control's registration
    // fails, as it would where the control's own libraries are missing.
    const QByteArray soname =
        scannerLibrary().isEmpty() ? QByteArrayLiteral("libsane.so.1") : scannerLibrary().toUtf8();
    // RTLD_NOW makes a library with unresolved symbols fail here rather than at a later call, and
    // RTLD_LOCAL keeps its symbols out of other libraries' lookups.
    void* library = ::dlopen(soname.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    using Init = SANE_Status (*)(SANE_Int*, SANE_Auth_Callback);
    using Exit = void (*)();
    auto init = reinterpret_cast<Init>(::dlsym(library, "sane_init"));
    auto exit = reinterpret_cast<Exit>(::dlsym(library, "sane_exit"));
    bool started = false;
    // Both functions must be there before either is called, since a SANE that was started has to
    // be ended before it is unloaded.
    if (init && exit) {
        SANE_Int version = 0;
        started = init(&version, nullptr) == SANE_STATUS_GOOD;
        if (started)
            exit();
    }
    ::dlclose(library);
    return started;
}

Status registerControl(const QString& windowsPath) {
    if (!scannerLibraryStarts())
        return Status(ERROR_GEN_FAILURE);
    const QString key = inprocServerKey();
    if (Status created = registry::createKey(registry::Hive::ClassesRoot, key); !created.ok())
        return created;
    return registry::setString(registry::Hive::ClassesRoot, key, QString(), windowsPath);
}

QString registeredControl() {
    const auto value = registry::queryValue(registry::Hive::ClassesRoot, inprocServerKey(), {});
    return value ? value->text() : QString();
}

} // namespace host::scan
