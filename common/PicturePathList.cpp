/*
 * Sets up the path list widget shared by the picture-gathering windows and turns a drop into
 * Windows paths.
 */
#include "PicturePathList.h"

#include "ShownNames.h"
#include "files/Files.h"

#include <QHeaderView>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>

namespace {

constexpr int kColumnWidth = 410;

} // namespace

QTreeWidget* CreatePicturePathList(QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(1);
    list->setHeaderLabels({QStringLiteral("Pictures")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // A stretched last section would fill the view, and the only column would not keep its set
    // width.
    list->header()->setStretchLastSection(false);
    list->setColumnWidth(0, kColumnWidth);
    ShowRealNames(list);
    return list;
}

QStringList DroppedFilePaths(const QMimeData& dropped) {
    QStringList paths;
    for (const QUrl& url : dropped.urls()) {
        // Links to web pages or pictures arrive as URLs too; they have no local path and are
        // skipped.
        if (url.isLocalFile())
            paths.append(host::files::windowsPath(url.toLocalFile()));
    }
    return paths;
}
