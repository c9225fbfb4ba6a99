/*
 * Switches a stamping dialog between its Location list and a typed point. OnBoxToggled must be
 * called when the box changes; point and locationOr then report the choice.
 */
#include "CoordinatesChoice.h"

#include "options/CSpecifyCoordinatesDlg.h"
#include "ui/DialogControls.h"

#include <QCheckBox>
#include <QComboBox>

// The box and the list are borrowed: they are not deleted here and must outlive this object.
CoordinatesChoice::CoordinatesChoice(QCheckBox* box, QComboBox* list, QStringList entries,
                                     int preselected)
    : box_(box), list_(list), entries_(std::move(entries)), preselected_(preselected) {}

void CoordinatesChoice::FillLocationList() {
    list_->clear();
    list_->addItems(entries_);
    list_->setCurrentIndex(preselected_);
    list_->setEnabled(true);
}

void CoordinatesChoice::OnBoxToggled(QWidget* parent, const QString& watchedPicture,
                                     QSize picture) {
    if (box_->isChecked()) {
        on_ = true;
        list_->clear();
        list_->setEnabled(false);
        CSpecifyCoordinatesDlg coordinates(parent);
        coordinates.SetPicturePath(watchedPicture);
        coordinates.pictureWidth = picture.width();
        coordinates.pictureHeight = picture.height();
        if (coordinates.DoModal() == host::ui::IDOK) {
            point_ = QPoint(coordinates.x, coordinates.y);
            return;
        }
        // Unticked quietly, so the toggle does not lead back here; the code below then does the
        // work of switching off.
        host::ui::setCheckedQuietly(box_, false);
    }
    on_ = false;
    point_ = QPoint(0, 0);
    FillLocationList();
}

int CoordinatesChoice::locationOr(int otherwise) const {
    // Tested first, because the emptied list has no selection and would give `otherwise`.
    if (on_)
        return -1;
    return list_->currentIndex() >= 0 ? list_->currentIndex() : otherwise;
}
