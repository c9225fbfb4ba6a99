#pragma once

#include "ui/Dialog.h"

#include <QString>
#include <QStringList>

// The one window each setup program shows: a caption, the program icon and a
// group box of static lines, no buttons; it ends with its close box.
class CSetupWindow : public host::ui::Dialog {
    Q_OBJECT
public:
    static constexpr int IDC_GROUP = 1000;
    static constexpr int IDC_FIRST_LINE = 1001; // the lines follow in order

    // The group box's title, its lines and how they lie, and the template's
    // width in dialog units; the height follows from the lines.
    CSetupWindow(const QString& caption, const QString& groupTitle, const QStringList& lines,
                 Qt::Alignment alignment, int widthUnits, QWidget* parent = nullptr);
};
