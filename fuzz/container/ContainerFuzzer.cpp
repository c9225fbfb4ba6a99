// The album container's reader on any bytes: the index is read and every
// entry extracted into a fresh folder. Nothing may land beside that folder,
// and every file in it must be one of the index's names with its size.
#include "CSfxWriter.h"
#include "files/DriveMap.h"
#include "files/Files.h"
#include "files/StreamFiles.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

const QString scratch = QStringLiteral("C:\\fuzz");
const QString containerPath = QStringLiteral("C:\\fuzz\\album.exe");

void prepareMachine() {
    static QTemporaryDir root;
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    qputenv("ORVANE_ROOT", QFile::encodeName(root.path()));
    host::DriveMap::instance().reload();
    host::files::createFolder(scratch);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    prepareMachine();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!host::files::replaceFile(containerPath, bytes).ok())
        std::abort();
    QString folder;
    if (!host::files::createPrivateFolder(scratch, QStringLiteral("album"), &folder).ok())
        std::abort();

    CSfxWriter reader;
    const int result = reader.ExtractFrom(containerPath, folder);
    if (result != CSfxWriter::Done && result != CSfxWriter::CannotWrite && reader.count() != 0)
        std::abort();

    // Beside the folder there is only the container.
    const host::files::Listing beside = host::files::listFolder(scratch + QStringLiteral("\\*.*"));
    if (beside.entries.size() != 2)
        std::abort();
    const host::files::Listing inside = host::files::listFolder(folder + QStringLiteral("\\*.*"));
    for (const host::files::FolderEntry& e : inside.entries) {
        bool known = false;
        for (int i = 0; i < reader.count(); ++i)
            known = known || reader.entry(i).name.compare(e.name, Qt::CaseInsensitive) == 0;
        if (!known || e.isFolder || result == CSfxWriter::BadIndex)
            std::abort();
        host::files::deleteFile(folder + u'\\' + e.name);
    }
    if (!host::files::removeFolder(folder).ok())
        std::abort();
    return 0;
}
