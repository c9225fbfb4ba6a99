/*
 * Sets up a tree widget as a flat, read-only table with one selectable row, and wraps its key and
 * mouse handlers to emit signals. The point at which each signal is sent, before or after the base
 * class handler, decides whether a listener sees the old or the new selection.
 */
#include "PictureListWidget.h"

#include "ShownNames.h"

#include <QHeaderView>
#include <QKeyEvent>

PictureListWidget::PictureListWidget(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    // Its rows hold names and paths, which the program reads back.
    ShowRealNames(this);
}

int PictureListWidget::selectedRow() const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : indexOfTopLevelItem(items.first());
}

void PictureListWidget::keyPressEvent(QKeyEvent* event) {
    Q_EMIT keyDown(event->key());
    QTreeWidget::keyPressEvent(event);
}

void PictureListWidget::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    Q_EMIT clickedAnywhere();
}

// A double click emits the signal more than once: for the first release, here, and for the second
// release.
void PictureListWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    Q_EMIT clickedAnywhere();
}
