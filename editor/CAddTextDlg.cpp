/*
 * Builds the Add Text window and keeps what the user picks for the caller to read through the
 * getters and public fields. The constructor places and wires the controls, OnInitDialog fills
 * them, and OnOK copies them into members, ending the dialog only if the message is neither empty
 * nor over 100 characters. Two things reach members before OK: an inserted prefix goes into
 * message_ at once, and toggling the coordinates box updates x and y.
 */
#include "CAddTextDlg.h"

#include "HtmlMessage.h"
#include "Stamping.h"
#include "ui/DialogControls.h"
#include "ui/TextFitting.h"
#include "ui/TypedTextLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using host::ui::placeControl;

namespace {

// Each prefix ends in one blank. The signs stay as they are all the way to
// the drawing: the message is never narrowed to a code page.
const QString kCopyrightPrefix = QStringLiteral("Copyright \u00A9 ");
const QString kRegisteredPrefix = QStringLiteral("Registered \u00AE ");

constexpr int kLongestTyped = 200;
constexpr int kLongestMessage = 100;

const QStringList kLocations{QStringLiteral("left upper corner"),
                             QStringLiteral("left lower corner")};

void report(const QString& text) {
    ReportMessage(text, text + QStringLiteral("    "));
}

QString selectedOr(const QComboBox* list, const QString& otherwise) {
    return list->currentIndex() < 0 ? otherwise : list->currentText();
}

} // namespace

// coordinates_ is given the box and the list, so it must stay declared after both in the class:
// members are initialised in declaration order.
CAddTextDlg::CAddTextDlg(QWidget* parent)
    : PictureOptionDialog(parent),
      coordinatesBox_(new QCheckBox(QStringLiteral("&Specify coordinates instead"), this)),
      locationList_(new QComboBox(this)), colorList_(new QComboBox(this)),
      sizeList_(new QComboBox(this)), fontList_(new QComboBox(this)),
      messageEdit_(new QLineEdit(this)),
      coordinates_(coordinatesBox_, locationList_, kLocations, TextLowerLeft) {
    setWindowTitle(QStringLiteral("Add Text"));
    setTemplateSize(272, 150);
    setFixedSize(size());
    placeControl(new QLabel(QStringLiteral("Message:"), this), -1, 7, 9, 40, 8);
    placeControl(messageEdit_, IDC_MESSAGE, 50, 7, 215, 14);
    // A sign inserted before a long message keeps all of it; OK refuses it.
    host::ui::limitTypedText(messageEdit_, kLongestTyped);
    auto* copyright =
        placeControl(new QPushButton(QStringLiteral("Insert Copyright \u00A9 Sign"), this),
                     IDC_COPYRIGHT, 50, 25, 106, 14);
    auto* registered =
        placeControl(new QPushButton(QStringLiteral("Insert Registered \u00AE Sign"), this),
                     IDC_REGISTERED, 159, 25, 106, 14);
    struct ListRow {
        const char* label;
        QComboBox* list;
        int id;
        int y;
    };
    const ListRow lists[] = {
        {"Font:", fontList_, IDC_FONT, 46},
        {"Size:", sizeList_, IDC_SIZE, 64},
        {"Color:", colorList_, IDC_COLOR, 82},
        {"Location:", locationList_, IDC_LOCATION, 100},
    };
    for (const ListRow& row : lists) {
        placeControl(new QLabel(QString::fromLatin1(row.label), this), -1, 7, row.y + 2, 40, 8);
        placeControl(row.list, row.id, 50, row.y, 100, 14);
    }
    placeControl(coordinatesBox_, IDC_COORDINATES, 50, 118, 130, 10);
    addEndRow(131, {{QStringLiteral("OK"), host::ui::IDOK, 161},
                    {QStringLiteral("Close"), host::ui::IDCANCEL, 215}});
    // Keeps an insert button from becoming the default button when it has the focus, so that Enter
    // does not add another prefix.
    for (QPushButton* button : {copyright, registered})
        button->setAutoDefault(false);
    connect(copyright, &QPushButton::clicked, this, [this] { OnInsertPrefix(kCopyrightPrefix); });
    connect(registered, &QPushButton::clicked, this, [this] { OnInsertPrefix(kRegisteredPrefix); });
    connect(coordinatesBox_, &QCheckBox::toggled, this, [this] { OnSpecifyCoordinates(); });
}

bool CAddTextDlg::OnInitDialog() {
    fontList_->addItems(TextFontNames());
    fontList_->setCurrentIndex(0);
    sizeList_->addItems(TextSizeWords());
    // findText gives -1 for a word missing from the list, which leaves nothing selected; OnOK then
    // falls back to the same word through selectedOr.
    sizeList_->setCurrentIndex(sizeList_->findText(QStringLiteral("medium")));
    colorList_->setMaxVisibleItems(17);
    colorList_->addItems(TextColourWords());
    colorList_->setCurrentIndex(colorList_->findText(QStringLiteral("white")));
    coordinates_.FillLocationList();
    messageEdit_->setText(message_);
    host::ui::fitControlsToTheirTexts(this);
    return true;
}

void CAddTextDlg::OnInsertPrefix(const QString& prefix) {
    message_ = prefix + messageEdit_->text();
    messageEdit_->setText(message_);
}

void CAddTextDlg::OnSpecifyCoordinates() {
    coordinates_.OnBoxToggled(this, picturePath_, QSize(pictureWidth, pictureHeight));
    x = coordinates_.point().x();
    y = coordinates_.point().y();
}

void CAddTextDlg::OnOK() {
    message_ = messageEdit_->text();
    if (message_.isEmpty()) {
        report(QStringLiteral("Please enter message first."));
        return;
    }
    // size() counts UTF-16 units, so a character outside the basic plane counts as two. Exactly
    // 100 still passes.
    if (message_.size() > kLongestMessage) {
        report(QStringLiteral("Message is too long. Max size is 100 characters."));
        return;
    }
    fontName_ = selectedOr(fontList_, QStringLiteral("Arial"));
    sizeName_ = selectedOr(sizeList_, QStringLiteral("medium"));
    colorName_ = selectedOr(colorList_, QStringLiteral("white"));
    location = coordinates_.locationOr(location);
    EndDialog(host::ui::IDOK);
}

// Puts the words, the message and the corner back to their starting values, so the getters do not
// return a message that was refused or abandoned. x and y keep their last values.
void CAddTextDlg::OnCancel() {
    fontName_ = QStringLiteral("Arial");
    sizeName_ = QStringLiteral("medium");
    colorName_ = QStringLiteral("white");
    message_.clear();
    location = TextLowerLeft;
    EndDialog(host::ui::IDCANCEL);
}
