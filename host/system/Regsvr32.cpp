/*
 * Answers a regsvr32 command line in the calling process: it reads switches and one file name,
 * makes that a full Windows path, and hands it to the scan module if it opens and bears the
 * control's name. The first check that fails decides the exit code.
 */
#include "Regsvr32.h"

#include "files/Files.h"
#include "scan/ScannerControl.h"

namespace host::system {

namespace {

enum Regsvr32Exit {
    Registered = 0,
    BadArguments = 1,
    NotLoaded = 3,
    NoEntryPoint = 4,
    RegistrationFailed = 5,
};

bool isFullPath(const QString& path) {
    return path.startsWith(u'\\') || (path.size() >= 2 && path[1] == u':');
}

} // namespace

int runRegsvr32(const QStringList& arguments, const QString& workingFolder) {
    QString file;
    for (const QString& argument : arguments) {
        if (argument.startsWith(u'/') || argument.startsWith(u'-')) {
            // mid(1) drops the slash or dash, so /s, -s and /S all pass.
            if (argument.mid(1).compare(QStringLiteral("s"), Qt::CaseInsensitive) != 0)
                return BadArguments;
        } else if (file.isEmpty()) {
            file = argument;
        } else {
            return BadArguments;
        }
    }
    if (file.isEmpty())
        return BadArguments;
    if (!isFullPath(file)) {
        const QString folder = workingFolder.isEmpty() ? files::currentDirectory() : workingFolder;
        file = (folder.endsWith(u'\\') ? folder : folder + u'\\') + file;
    }
    if (!files::opensForReading(file))
        return NotLoaded;
    // The name alone decides, whatever folder the file lies in.
    if (file.section(u'\\', -1).compare(scan::controlFileName(), Qt::CaseInsensitive) != 0)
        return NoEntryPoint;
    return scan::registerControl(file).ok() ? Registered : RegistrationFailed;
}

} // namespace host::system
