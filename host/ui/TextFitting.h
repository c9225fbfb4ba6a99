#pragma once

#include <QStringList>

class QComboBox;
class QWidget;

// Controls placed by their templates' dialog units were sized for the
// platform's narrow dialog face; in the font they really get a text may not
// fit. These widen such controls from the font's metrics, keeping the
// window's rows and columns lined up.
namespace host::ui {

// The width a control needs to show its whole text in its font: a label's
// or a button's text on one line (a rule of dashes that ends a label runs
// to its edge and needs nothing), a check box's with its box, a list's
// longest entry with its arrow. The control's own width when it has no text.
int widthForText(const QWidget* control);
// A list's width for entries it is given later.
int widthForEntries(const QComboBox* list, const QStringList& entries);

// Widens a control of the window to `width`. Where it would then run into
// a control to its right, or past the window's margin, a column is put into
// the window at its old right edge: what lies right of it moves along,
// what spans it grows, and the window grows with it.
void growControl(QWidget* window, QWidget* control, int width);

// growControl for every control of the window (the window's own children,
// shown or hidden) whose text its size would cut; a wrapped label is grown
// to hold its text on one line when its height cannot hold the lines.
void fitControlsToTheirTexts(QWidget* window);

} // namespace host::ui
