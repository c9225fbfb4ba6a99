/*
 * Builds a fixed-size window from a list of text lines: the height is worked out from their
 * number, then a group box is placed and one label per line laid over it.
 */
#include "SetupWindow.h"

#include "ProgramIcon.h"
#include "ui/DialogControls.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>

using host::ui::placeControl;

namespace {

constexpr int kMargin = 7;
constexpr int kFirstLineY = 20;
constexpr int kLineStep = 12;
constexpr int kLineHeight = 10;

} // namespace

CSetupWindow::CSetupWindow(const QString& caption, const QString& groupTitle,
                           const QStringList& lines, Qt::Alignment alignment, int widthUnits,
                           QWidget* parent)
    : Dialog(parent) {
    setWindowTitle(caption);
    setWindowIcon(ProgramIcon());
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // In dialog units. Two lines give 20 - 7 + 24 + 4 = 41 for the box and, with both margins, 55
    // for the window.
    const int groupHeight = kFirstLineY - kMargin + int(lines.size()) * kLineStep + 4;
    setTemplateSize(widthUnits, groupHeight + 2 * kMargin);
    setFixedSize(size());
    placeControl(new QGroupBox(groupTitle, this), IDC_GROUP, kMargin, kMargin,
                 widthUnits - 2 * kMargin, groupHeight)
        ->lower();
    for (int i = 0; i < lines.size(); ++i) {
        // Plain text keeps the lines' leading blanks, which indent them.
        auto* line = new QLabel(lines[i], this);
        line->setTextFormat(Qt::PlainText);
        line->setAlignment(alignment | Qt::AlignVCenter);
        // Each line keeps 8 units clear of the box's sides: at a width of 250 it starts at 15 and
        // is 220 wide.
        placeControl(line, IDC_FIRST_LINE + i, kMargin + 8, kFirstLineY + i * kLineStep,
                     widthUnits - 2 * kMargin - 16, kLineHeight);
    }
}
