/*
 * Runs the window in which the user addresses an e-mail with an attachment, picks recipients from
 * saved contacts and may edit the attached picture first. The values live in members;
 * ControlsToMembers and MembersToControls carry them to and from the controls, so a handler that
 * writes members back reads the controls first or typed text would be lost. selectedRow_ indexes
 * both the contacts and the list's rows, which is why the list is refilled after a contact
 * changes. Email checks the fields, saves and ends with IDOK, leaving the values in the members;
 * Close empties the text fields.
 */
#include "CEmailDlg.h"

#include "CContactInfoDlg.h"
#include "EmailRules.h"
#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "ShownNames.h"
#include "gfx/PictureFile.h"
#include "ui/DialogControls.h"
#include "ui/TypedTextLimit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using host::ui::placeControl;

namespace {

constexpr int kNameColumnWidth = 110;
constexpr int kAddressColumnWidth = 180;

// The read-only boxes of the attachment: blue on the window's own face.
QLineEdit* attachmentBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    QPalette colours = box->palette();
    // The transparent base lets the window's own face show through the box.
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, QColor(0, 0, 255));
    box->setPalette(colours);
    return box;
}

QLabel* label(const char* text, QWidget* parent) {
    return new QLabel(QString::fromLatin1(text), parent);
}

// The refusals that name an address: the address comes from the user's
// contacts, so the page gets it escaped.
void reportAddress(const QString& text) {
    ReportMessage(HtmlEscape(text), text);
}

} // namespace

// The controls made here get the dialog as parent, so Qt deletes them with it. Positions are laid
// out against the 452 by 234 template: the rightmost buttons start at 395 and are 50 wide, ending
// at 445, which leaves the same margin of 7 as on the left.
CEmailDlg::CEmailDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::File, parent), editCopyBox_(new QCheckBox(this)),
      contactList_(new QTreeWidget(this)), messageEdit_(new QPlainTextEdit(this)),
      subjectEdit_(new QLineEdit(this)), toEdit_(new QLineEdit(this)),
      nameBox_(attachmentBox(this)), sizeBox_(attachmentBox(this)),
      resolutionBox_(attachmentBox(this)) {
    setWindowTitle(QStringLiteral("Email"));
    setTemplateSize(452, 234);
    // Fixes the window at the size it has at this moment, so the template size must be set before.
    setFixedSize(size());

    placeControl(label("Email To (Email Address):", this), -1, 7, 7, 200, 8);
    placeControl(toEdit_, IDC_TO, 7, 17, 200, 14);
    placeControl(label("Email Subject:", this), -1, 7, 36, 200, 8);
    placeControl(subjectEdit_, IDC_SUBJECT, 7, 46, 200, 14);
    placeControl(label("Email Message:", this), -1, 7, 65, 200, 8);
    placeControl(messageEdit_, IDC_MESSAGE, 7, 75, 200, 52);
    // Tab moves on to the next control instead of typing a tab into the message.
    messageEdit_->setTabChangesFocus(true);
    // Typing stops at each box's limit; a To the window puts there itself
    // (remembered, or built with "<<----") stays whole and Email refuses it.
    host::ui::limitTypedText(toEdit_, kLongestRecipients);
    host::ui::limitTypedText(subjectEdit_, kLongestSubject);
    host::ui::limitTypedText(messageEdit_, kLongestMessage);

    auto* group = placeControl(new QGroupBox(QStringLiteral("Email Attachment Information"), this),
                               -1, 7, 133, 200, 74);
    // Takes positions measured from the dialog and turns them into positions inside the group,
    // whose corner is at 7, 133: the file name box at 62, 146 lands at 55, 13. The control becomes
    // the group's child first, because a child is placed relative to its parent.
    const auto inGroup = [group](QWidget* control, int id, int x, int y, int width, int height) {
        control->setParent(group);
        placeControl(control, id, x - 7, y - 133, width, height);
    };
    inGroup(label("Filename:", this), -1, 14, 148, 46, 8);
    inGroup(nameBox_, IDC_FILENAME, 62, 146, 138, 12);
    inGroup(label("Size:", this), -1, 14, 163, 46, 8);
    inGroup(sizeBox_, IDC_SIZE, 62, 161, 138, 12);
    inGroup(label("Resolution:", this), -1, 14, 178, 46, 8);
    inGroup(resolutionBox_, IDC_RESOLUTION, 62, 176, 138, 12);
    editCopyBox_->setText(QStringLiteral("Edit picture and email a copy"));
    inGroup(editCopyBox_, IDC_EDIT_COPY, 14, 192, 130, 10);
    // Made without a parent; inGroup gives it one on the next line.
    editPictureButton_ = new QPushButton(QStringLiteral("Edit"));
    inGroup(editPictureButton_, IDC_EDIT_PICTURE, 150, 190, 50, 14);

    auto* toRecipients = placeControl(new QPushButton(QStringLiteral("<<----"), this),
                                      IDC_ADD_TO_RECIPIENTS, 213, 100, 28, 14);
    placeControl(label("My Contacts:", this), -1, 247, 7, 60, 8);
    auto* addContact = placeControl(new QPushButton(QStringLiteral("Add"), this), IDC_ADD_CONTACT,
                                    287, 17, 50, 14);
    auto* editContact = placeControl(new QPushButton(QStringLiteral("Edit"), this),
                                     IDC_EDIT_CONTACT, 341, 17, 50, 14);
    auto* deleteContact = placeControl(new QPushButton(QStringLiteral("Delete"), this),
                                       IDC_DELETE_CONTACT, 395, 17, 50, 14);
    placeControl(contactList_, IDC_CONTACTS, 247, 36, 198, 171);
    contactList_->setColumnCount(2);
    contactList_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Email Address")});
    contactList_->setRootIsDecorated(false);
    contactList_->setSelectionMode(QAbstractItemView::SingleSelection);
    // With stretching on, the last column would fill the header and not keep the width set for it
    // below.
    contactList_->header()->setStretchLastSection(false);
    contactList_->header()->resizeSection(0, kNameColumnWidth);
    contactList_->header()->resizeSection(1, kAddressColumnWidth);
    QPalette colours = contactList_->palette();
    const QColor face = palette().color(QPalette::Window);
    colours.setColor(QPalette::Base, face);
    colours.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    contactList_->setPalette(colours);

    // The three names are bound in the order of the rows, so a row that is added or moved needs
    // the same change in the names.
    const auto [email, clear, close] =
        host::ui::placeButtonRow(this, 213,
                                 {{QStringLiteral("Email"), host::ui::IDOK, 7},
                                  {QStringLiteral("Clear"), IDC_CLEAR, 61},
                                  {QStringLiteral("Close"), host::ui::IDCANCEL, 395}});
    // The keys move through the window as it reads, whatever order the members keep.
    QWidget* const order[] = {
        toEdit_,      subjectEdit_, messageEdit_, editCopyBox_,  editPictureButton_,
        toRecipients, addContact,   editContact,  deleteContact, contactList_,
        email,        clear,        close};
    // Each call links one control to the one before it, so the loop starts at 1: thirteen controls
    // take twelve calls. The pairs must be linked from first to last to form one chain.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    connect(email, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(editCopyBox_, &QCheckBox::toggled, this, [this] { OnEditCopyToggled(); });
    connect(editPictureButton_, &QPushButton::clicked, this, [this] { OnEditPicture(); });
    connect(toRecipients, &QPushButton::clicked, this, [this] { OnAddToRecipients(); });
    connect(addContact, &QPushButton::clicked, this, [this] { OnAddContact(); });
    connect(editContact, &QPushButton::clicked, this, [this] { OnEditContact(); });
    connect(deleteContact, &QPushButton::clicked, this, [this] { OnDeleteContact(); });
    // Keys move the selection as clicks do, so the row the buttons act on
    // is always the one shown selected.
    connect(contactList_, &QTreeWidget::itemSelectionChanged, this, [this] {
        // SelectContact changes the selection itself and so raises this same signal. The flag
        // keeps that from calling OnContactClick, which would call SelectContact again.
        if (!selecting_)
            OnContactClick();
    });
    connect(contactList_, &QTreeWidget::itemDoubleClicked, this, [this] { OnEditContact(); });
}

void CEmailDlg::ControlsToMembers() {
    recipients_ = toEdit_->text();
    subject_ = subjectEdit_->text();
    messageText_ = messageEdit_->toPlainText();
    editCopy_ = editCopyBox_->isChecked() ? 1 : 0;
}

void CEmailDlg::MembersToControls() {
    toEdit_->setText(recipients_);
    subjectEdit_->setText(subject_);
    // setPlainText resets the cursor and the undo history, so it is called only when the text
    // really differs.
    if (messageEdit_->toPlainText() != messageText_)
        messageEdit_->setPlainText(messageText_);
    nameBox_->setText(ShownName(attachmentName_));
    // Puts the cursor at the start, so a name longer than the box shows its beginning and not its
    // end.
    nameBox_->setCursorPosition(0);
    sizeBox_->setText(sizeText_);
    resolutionBox_->setText(resolutionText_);
    // When this changes the tick, the toggled signal runs OnEditCopyToggled, which shows or hides
    // the Edit button to match.
    editCopyBox_->setChecked(editCopy_ != 0);
}

// Loads the settings and contacts, then fills the list and selects its first row, and copies the
// members to the controls last, once the size and resolution texts are ready.
bool CEmailDlg::OnInitDialog() {
    contactList_->clear();
    LoadEmailSettings();
    LoadContacts();
    FillContactList();
    if (contacts_.count() == 0) {
        EnableContactButtons(false);
        // -1 stands for no contact; the handlers that use the row test for it.
        selectedRow_ = -1;
    } else {
        EnableContactButtons(true);
        selectedRow_ = 0;
        SelectContact(0);
    }
    // Starts hidden. If editCopy_ is already set, MembersToControls below ticks the box and the
    // button appears again.
    editPictureButton_->hide();
    ShowAttachmentSize();
    const bool editable = CanEditAttachment();
    editCopyBox_->setEnabled(editable);
    // The resolution is read only for an attachment that can be edited; any other shows n/a and
    // leaves pictureSize_ untouched.
    if (editable)
        ShowAttachmentResolution();
    else
        resolutionText_ = QStringLiteral("n/a");
    MembersToControls();
    return true;
}

void CEmailDlg::LoadEmailSettings() {
    // The settings file object is kept in a member because SaveEmailSettings later writes through
    // it. The loaded recipients and subject replace what the members held; the message is not
    // loaded.
    emailSettings_ = EmailSettingsFile(EmailSettingsPath());
    const EmailSettings settings = emailSettings_.Load();
    recipients_ = settings.recipients;
    subject_ = settings.subject;
}

void CEmailDlg::LoadContacts() {
    contacts_.Load(ContactsPath());
}

// A save that did not happen is said, and the dialog goes on: the e-mail
// does not depend on it.
void CEmailDlg::SaveEmailSettings() {
    if (const host::Status saved = emailSettings_.Save({recipients_, subject_}); !saved.ok())
        ReportUnsavedSettings(QStringLiteral("email settings"), emailSettings_.file(), saved);
}

void CEmailDlg::SaveContacts() {
    if (const host::Status saved = contacts_.Save(); !saved.ok())
        ReportUnsavedSettings(QStringLiteral("contacts"), contacts_.file(), saved);
}

void CEmailDlg::ShowAttachmentSize() {
    sizeText_ = AttachmentSizeText(attachmentPath_);
}

bool CEmailDlg::CanEditAttachment() const {
    // The leading colons pick the free function. Without them the name would mean this member,
    // which takes no argument.
    return ::CanEditAttachment(attachmentPath_);
}

void CEmailDlg::ShowAttachmentResolution() {
    const QSize size = host::gfx::pictureSize(attachmentPath_);
    // An invalid QSize is -1 by -1; it is stored as 0 by 0, so no negative size reaches the text
    // or the resize offer.
    pictureSize_ = QSize(std::max(0, size.width()), std::max(0, size.height()));
    resolutionText_ = ResolutionText(pictureSize_);
}

void CEmailDlg::OnOK() {
    ControlsToMembers();
    // A refusal leaves the window open with nothing saved, so the user can correct the field.
    if (const auto refusal = CheckEmailFields(recipients_, subject_, messageText_)) {
        ReportMessage(*refusal);
        return;
    }
    // The offer comes after the check, so it is made only for an e-mail that passed. OnEditPicture
    // swaps the attachment path before the window closes, and if it yields no picture the e-mail
    // goes on with the old one.
    if (OffersResize(attachmentPath_, attachmentName_, pictureSize_) &&
        AskQuestion(QString::fromLatin1(kResizeQuestion)))
        OnEditPicture();
    SaveEmailSettings();
    SaveContacts();
    contactList_->clear();
    MembersToControls();
    EndDialog(host::ui::IDOK);
}

// Leaves the text members empty for the caller. The contacts are saved, because changes made to
// them in this window are kept on Close as well. The email settings are not, so the emptied fields
// do not replace the remembered recipients and subject.
void CEmailDlg::OnCancel() {
    recipients_.clear();
    subject_.clear();
    messageText_.clear();
    SaveContacts();
    contactList_->clear();
    EndDialog(host::ui::IDCANCEL);
}

void CEmailDlg::OnClear() {
    ControlsToMembers();
    // Only the three text fields are emptied; the tick, the attachment and the contacts stay.
    recipients_.clear();
    subject_.clear();
    messageText_.clear();
    MembersToControls();
}

void CEmailDlg::FillContactList() {
    // Clearing a list with a selected row raises the selection signal, which would run
    // OnContactClick in the middle of the refill. The blocker lasts until the method returns.
    // Afterwards no row is selected, so callers that want one call SelectContact.
    const QSignalBlocker quiet(contactList_);
    contactList_->clear();
    for (const Contact& contact : contacts_.rows())
        contactList_->addTopLevelItem(
            new QTreeWidgetItem(QStringList{contact.name, contact.email}));
}

// Selects the row and scrolls to it. A row the list does not have, such as -1 or 0 in an empty
// list, gives no item and is passed over, and the flag is still cleared.
void CEmailDlg::SelectContact(int row) {
    selecting_ = true;
    QTreeWidgetItem* item = contactList_->topLevelItem(row);
    if (item) {
        contactList_->setCurrentItem(item);
        item->setSelected(true);
        contactList_->scrollToItem(item);
    }
    selecting_ = false;
}

void CEmailDlg::EnableContactButtons(bool enabled) {
    // These are the buttons that need a contact to act on. Add is not among them, since it must
    // work with an empty list.
    for (int id : {IDC_DELETE_CONTACT, IDC_EDIT_CONTACT, IDC_ADD_TO_RECIPIENTS})
        control(id)->setEnabled(enabled);
}

void CEmailDlg::OnContactClick() {
    const QList<QTreeWidgetItem*> selected = contactList_->selectedItems();
    // With nothing selected the buttons go grey, but selectedRow_ keeps its last value.
    if (selected.isEmpty()) {
        EnableContactButtons(false);
        return;
    }
    selectedRow_ = contactList_->indexOfTopLevelItem(selected.first());
    EnableContactButtons(contacts_.count() > 0);
    SelectContact(selectedRow_);
}

void CEmailDlg::OnAddContact() {
    CContactInfoDlg contact(this);
    // The inner dialog watches the same attachment path, set before it runs.
    contact.SetWatchedFolder(attachmentPath_);
    if (contact.DoModal() != host::ui::IDOK)
        return;
    // Add returns false for an address the contacts already hold. The user is told, and the list
    // and selection stay as they were.
    if (!contacts_.Add({contact.GetName(), contact.GetEmail()})) {
        reportAddress(AlreadyInContactsText(contact.GetEmail()));
        return;
    }
    FillContactList();
    EnableContactButtons(true);
    // The first contact becomes the selected row. Later ones leave the selection where it was:
    // with row 2 selected, a new contact is added and row 2 is selected again after the refill.
    if (contacts_.count() == 1)
        selectedRow_ = 0;
    if (selectedRow_ >= 0)
        SelectContact(selectedRow_);
}

void CEmailDlg::OnEditContact() {
    // Guards against -1 and against a row past the end, such as 0 after the last contact was
    // deleted.
    if (selectedRow_ < 0 || selectedRow_ >= contacts_.count())
        return;
    const Contact& row = contacts_.rows()[selectedRow_];
    CContactInfoDlg contact(this);
    contact.SetWatchedFolder(attachmentPath_);
    // The inner dialog starts with the contact's present values. They go back to the contacts only
    // on OK, and the list is refilled only if Replace accepts them.
    contact.SetName(row.name);
    contact.SetEmail(row.email);
    if (contact.DoModal() != host::ui::IDOK)
        return;
    if (contacts_.Replace(selectedRow_, {contact.GetName(), contact.GetEmail()})) {
        FillContactList();
        SelectContact(selectedRow_);
    }
}

void CEmailDlg::OnDeleteContact() {
    if (selectedRow_ < 0 || selectedRow_ >= contacts_.count())
        return;
    contacts_.Remove(selectedRow_);
    FillContactList();
    // The selection moves to the row above: deleting row 3 selects row 2. Deleting row 0 keeps 0,
    // which is now the contact that followed. In an emptied list it is 0 too, and SelectContact
    // then finds no item.
    selectedRow_ = std::max(0, selectedRow_ - 1);
    if (contacts_.count() == 0)
        EnableContactButtons(false);
    SelectContact(selectedRow_);
}

void CEmailDlg::OnAddToRecipients() {
    // Reads what the user has typed so far, because MembersToControls below writes all the fields
    // back and would otherwise undo it.
    ControlsToMembers();
    if (selectedRow_ < 0 || selectedRow_ >= contacts_.count())
        return;
    const QString address = contacts_.rows()[selectedRow_].email;
    // An empty result means the address is already among the recipients; the user is told and the
    // text stays the same.
    if (const auto added = RecipientsWithAddress(recipients_, address))
        recipients_ = *added;
    else
        reportAddress(AlreadyInRecipientsText(address));
    MembersToControls();
}

// Runs for a click and also when MembersToControls changes the tick, so the member and the Edit
// button agree with the box in both cases.
void CEmailDlg::OnEditCopyToggled() {
    editCopy_ = editCopyBox_->isChecked() ? 1 : 0;
    editPictureButton_->setVisible(editCopy_ != 0);
}

void CEmailDlg::OnEditPicture() {
    // The editor is a callback set from outside; without one the button does nothing.
    if (!editPicture)
        return;
    const QString edited = editPicture(attachmentPath_);
    // An empty path means no edited picture came back, and the attachment stays as it was.
    if (edited.isEmpty())
        return;
    // Typed text is taken into the members before MembersToControls writes them back. The path
    // changes before the size and resolution are read, since both come from attachmentPath_.
    ControlsToMembers();
    attachmentPath_ = edited;
    m_attachmentEdited = 1;
    ShowAttachmentSize();
    ShowAttachmentResolution();
    MembersToControls();
}
