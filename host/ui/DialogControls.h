#pragma once

#include "Dialog.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QString>
#include <QWidget>
#include <array>
#include <cstddef>

namespace host::ui {

// The controls of a window are placed in their template's order. As the
// platform does, a control without a caption of its own (an edit box, a
// drop-down list, a slider, a progress bar) placed just after a static text
// of its parent is known by that text: a screen reader names it so, and a
// mnemonic of the text moves the focus to it.
void takeTemplateLabel(QWidget* control);

// Puts a control where its dialog template has it, in dialog units, under its
// id as object name, so Dialog::control(id) finds it.
template <class Control>
Control* placeControl(Control* control, int id, int x, int y, int width, int height) {
    control->setObjectName(QString::number(id));
    control->setGeometry(dialogUnitsToPixels(x, y, width, height));
    takeTemplateLabel(control);
    return control;
}

// A group box with its title where the template has it, beneath the
// controls placed over it.
inline QGroupBox* placeGroupBox(QWidget* dialog, const QString& title, int x, int y, int width,
                                int height) {
    auto* group = new QGroupBox(title, dialog);
    group->setGeometry(dialogUnitsToPixels(x, y, width, height));
    group->lower();
    return group;
}

// Widens a control to the width its text needs in its font, where the
// template's width would cut it (a face wider than the template's), and its
// window with it, keeping the control's left margin on the right too.
inline void widenToText(QWidget* control) {
    const int needed = control->sizeHint().width();
    if (needed <= control->width())
        return;
    control->resize(needed, control->height());
    QWidget* window = control->window();
    const int width = control->x() * 2 + needed;
    if (window != control && window->width() < width)
        window->setFixedSize(width, window->height());
}

// One push button of a row along a dialog's edge: its text, its id and where
// it starts, in dialog units.
struct RowButton {
    QString text;
    int id;
    int x;
    int width = 50;
};

// Places a row of push buttons at one height, each 14 dialog units high, in
// the order given, which the keyboard's order follows. The row's IDOK button
// is the dialog's default button, as the platform's templates made it.
template <std::size_t N>
std::array<QPushButton*, N> placeButtonRow(QWidget* dialog, int y, const RowButton (&buttons)[N]) {
    std::array<QPushButton*, N> placed{};
    for (std::size_t i = 0; i < N; ++i) {
        const RowButton& button = buttons[i];
        placed[i] = placeControl(new QPushButton(button.text, dialog), button.id, button.x, y,
                                 button.width, 14);
        if (button.id == IDOK)
            placed[i]->setDefault(true);
    }
    return placed;
}

// A check box's own handler follows its state however it changes (a click,
// the Space key, a screen reader's toggle): it listens to toggled. The
// window's own setChecked, which shows what the window holds already, goes
// through here so that it does not run that handler again.
inline void setCheckedQuietly(QAbstractButton* box, bool checked) {
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

} // namespace host::ui
