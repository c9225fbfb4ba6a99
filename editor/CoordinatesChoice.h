#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QWidget;

// The "Specify coordinates instead" box of the stamping dialogs and the
// Location list it stands in for. Turned on, the list is emptied and
// disabled and Specify Coordinates asks for the point; turned off, or when
// no point was given, the box is unchecked, the point is 0, 0 and the list
// is filled again with its preselected entry.
class CoordinatesChoice {
public:
    CoordinatesChoice(QCheckBox* box, QComboBox* list, QStringList entries, int preselected);

    void FillLocationList();
    // The box was ticked or unticked, by a click or otherwise: asks for the
    // point in a picture of this size, watching the picture as the dialog does.
    void OnBoxToggled(QWidget* parent, const QString& watchedPicture, QSize picture);

    bool isOn() const { return on_; }
    QPoint point() const { return point_; }
    // -1 for the coordinates, else the list's selected entry, or `otherwise`
    // when none is selected.
    int locationOr(int otherwise) const;

private:
    QCheckBox* box_;
    QComboBox* list_;
    QStringList entries_;
    int preselected_;
    bool on_ = false;
    QPoint point_;
};
