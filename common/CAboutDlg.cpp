/*
 * Builds a fixed-size box from an icon and one or two centred text lines, then colours it and
 * centres it when it opens. Both constructors run placeContents, which sets the size, before
 * addLine puts text beside the icon. Colours and position wait for OnInitDialog, which works from
 * the finished width and height.
 */
#include "CAboutDlg.h"

#include "ProgramIcon.h"
#include "system/System.h"
#include "ui/DialogControls.h"

#include <QLabel>

using host::ui::placeControl;

namespace {

// The lowest byte is red and the third is blue, the reverse of the usual RGB order: 0x800000 gives
// red 0, green 0, blue 128.
QColor fromColorRef(quint32 value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : CWatchingDialog(RemovalTest::Root, parent) {
    setWindowTitle(QStringLiteral("About Orvane 2005"));
    placeContents();
    addLine(QStringLiteral("Orvane 2005 Edition, released July 2005"), IDC_PRODUCT, 44, 14, 210);
    addLine(QStringLiteral("Copyright (C) 2005 the Orvane developers"), IDC_NOTICE, 43, 28, 211);
}

CAboutDlg::CAboutDlg(const QString& caption, const QString& line, QWidget* parent)
    : CWatchingDialog(RemovalTest::Root, parent) {
    setWindowTitle(caption);
    placeContents();
    addLine(line, IDC_PRODUCT, 44, 21, 210);
}

void CAboutDlg::placeContents() {
    setTemplateSize(268, 55);
    // Pins the size the window has now, so it has to follow setTemplateSize.
    setFixedSize(size());
    auto* icon = placeControl(new QLabel(this), IDC_ICON, 11, 18, 21, 20);
    icon->setPixmap(LoadResourceIcon(IDR_MAINFRAME, QSize(32, 32)));
}

void CAboutDlg::addLine(const QString& text, int id, int x, int y, int width) {
    placeControl(new QLabel(text, this), id, x, y, width, 12)->setAlignment(Qt::AlignCenter);
}

bool CAboutDlg::OnInitDialog() {
    backgroundColor_ = 0x800000;
    textColor_ = 0xFFFFFF;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, fromColorRef(backgroundColor_));
    colours.setColor(QPalette::WindowText, fromColorRef(textColor_));
    setPalette(colours);
    setAutoFillBackground(true);
    // Centred on the screen, as its template asks.
    const host::system::Screen screen = host::system::screen();
    move((screen.width - width()) / 2, (screen.height - height()) / 2);
    return true;
}
