/*
 * Hands the platform layer, in one call, three executable file names, each paired with a name
 * without an extension.
 */
#include "ProgramExecutables.h"

#include "system/System.h"

void RegisterProgramExecutables() {
    host::system::setProgramExecutables({
        {QStringLiteral("varn.exe"), QStringLiteral("Varn")},
        {QStringLiteral("installer.exe"), QStringLiteral("installer")},
        {QStringLiteral("uninstall.exe"), QStringLiteral("uninstall")},
    });
}
