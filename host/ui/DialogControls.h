#pragma once

#include "Dialog.h"

#include <QString>
#include <QWidget>

namespace host::ui {

// Puts a control where its dialog template has it, in dialog units, under its
// id as object name, so Dialog::control(id) finds it.
template <class Control>
Control* placeControl(Control* control, int id, int x, int y, int width, int height) {
    control->setObjectName(QString::number(id));
    control->setGeometry(dialogUnitsToPixels(x, y, width, height));
    return control;
}

} // namespace host::ui
