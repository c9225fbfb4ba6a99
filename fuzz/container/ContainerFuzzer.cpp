// The album container's reader on any bytes: the index is read and every
// entry extracted into a fresh folder. Nothing may land beside that folder,
// and every file in it must be one of the index's names.
#include "CSfxWriter.h"
#include "files/DriveMap.h"
#include "files/Files.h"
#include "files/StreamFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

const QString scratch = QStringLiteral("C:\\fuzz");
const QString containerPath = QStringLiteral("C:\\fuzz\\album.exe");

QString folder;

// The machine lives in memory when it can (/dev/shm), so each input costs
// the reader's work and little of the disk's.
void prepareMachine() {
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    static QTemporaryDir root(QDir(QStringLiteral("/dev/shm")).exists()
                                  ? QStringLiteral("/dev/shm/orvane-fuzz-XXXXXX")
                                  : QDir::tempPath() + QStringLiteral("/orvane-fuzz-XXXXXX"));
    qputenv("ORVANE_ROOT", QFile::encodeName(root.path()));
    host::DriveMap::instance().reload();
    if (!host::files::createFolder(scratch).ok())
        std::abort();
    host::Result<QString> created =
        host::files::createPrivateFolder(scratch, QStringLiteral("album"));
    if (!created)
        std::abort();
    folder = *std::move(created);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    prepareMachine();
    QFile file(host::files::linuxPath(containerPath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();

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
        host::files::deleteFile(folder + u'\\' + e.name).ignore(host::Because::CleanUp);
    }
    return 0;
}
