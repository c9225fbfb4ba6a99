#include "ViewList.h"

#include "CAppFolders.h"
#include "files/TextFile.h"

namespace viewlist {

namespace {
constexpr int kLineBuffer = 500;
}

QString filePath() {
    return CAppFolders().GetWorkFolder() + QStringLiteral("view.ini");
}

std::optional<QStringList> read() {
    return host::files::readTextLines(filePath(), kLineBuffer);
}

host::Status write(const QStringList& folders) {
    host::files::TextFileWriter writer(filePath());
    for (const QString& folder : folders)
        writer.write(folder + u'\n');
    return writer.close();
}

QStringList addFirst(const QString& folder, host::Status* written) {
    QStringList folders{folder};
    folders += read().value_or(QStringList());
    const host::Status status = write(folders);
    if (written)
        *written = status;
    return folders;
}

} // namespace viewlist
