/*
 * Builds the album builder's window and carries values between its controls and the model. The
 * constructor creates the widgets, mostly from tables that pair an id with a text, a place and a
 * handler, and OnInitDialog later fills them from the model. After that TakeValues moves typed
 * text and the duration into the model, and ShowValues writes the model back and ends by setting
 * which controls are visible and enabled. A handler that relies on typed text has to call
 * TakeValues before ShowValues, or the typing is overwritten.
 */
#include "CCreateAlbumDlg.h"

#include "AlbumMessages.h"
#include "CAppFolders.h"
#include "CWebBrowser2.h"
#include "HtmlEscape.h"
#include "PageGuard.h"
#include "PageTables.h"
#include "PicturePathList.h"
#include "ShownNames.h"
#include "TextOptions.h"
#include "WaitCursor.h"
#include "files/Files.h"
#include "ui/DialogControls.h"
#include "ui/MessageBox.h"
#include "ui/TypedTextLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>

namespace files = host::files;
using host::ui::placeControl;

namespace {

// The duration box lists these bounds and the values between them, so index 0 is 3 seconds and
// index 7 is 10. The model receives the index, so a new lower bound changes what each index means.
constexpr int kFewestSeconds = 3;
constexpr int kMostSeconds = 10;

// The push buttons of template 136 and what each runs.
struct ButtonRow {
    int id;
    const char* text;
    // Template units, the same as setTemplateSize takes. Close starts at 503 and is 50 wide, so it
    // ends at 553 and leaves a margin of 7 in the 560 wide window.
    int x, y, width, height;
    // OnOK and OnCancel are virtual, and a call through a member pointer still reaches an
    // override.
    void (CCreateAlbumDlg::*handler)();
};
// The buttons are created in this order, which Qt also uses as the default tab order among them.
// The Create row must stay, because createControls looks that button up by id to make it the
// default.
const ButtonRow kButtons[] = {
    {CCreateAlbumDlg::IDC_ADD, "Add", 7, 26, 48, 14, &CCreateAlbumDlg::OnAdd},
    {CCreateAlbumDlg::IDC_EDIT, "Edit", 59, 26, 48, 14, &CCreateAlbumDlg::OnEdit},
    {CCreateAlbumDlg::IDC_REMOVE, "Remove", 111, 26, 48, 14, &CCreateAlbumDlg::OnRemove},
    {CCreateAlbumDlg::IDC_MOVE_UP, "Move Up", 163, 26, 48, 14, &CCreateAlbumDlg::OnMoveUp},
    {CCreateAlbumDlg::IDC_MOVE_DOWN, "Move Down", 215, 26, 48, 14, &CCreateAlbumDlg::OnMoveDown},
    {CCreateAlbumDlg::IDC_RESIZE_ALL, "Resize All", 267, 26, 48, 14, &CCreateAlbumDlg::OnResizeAll},
    {CCreateAlbumDlg::IDC_ADD_DESCRIPTION, "Add Description", 7, 232, 70, 14,
     &CCreateAlbumDlg::OnAddDescription},
    {CCreateAlbumDlg::IDC_DELETE_DESCRIPTION, "Delete Description", 81, 232, 70, 14,
     &CCreateAlbumDlg::OnDeleteDescription},
    {CCreateAlbumDlg::IDC_TEXT_OPTIONS, "Text Options", 493, 232, 60, 14,
     &CCreateAlbumDlg::OnTextOptions},
    {CCreateAlbumDlg::IDC_ADD_MUSIC, "Add Music", 7, 266, 70, 14, &CCreateAlbumDlg::OnAddMusic},
    {CCreateAlbumDlg::IDC_DELETE_MUSIC, "Delete Music", 81, 266, 70, 14,
     &CCreateAlbumDlg::OnDeleteMusic},
    {CCreateAlbumDlg::IDC_OPEN, "Open", 7, 367, 50, 14, &CCreateAlbumDlg::OnOpen},
    {CCreateAlbumDlg::IDC_SAVE, "Save", 61, 367, 50, 14, &CCreateAlbumDlg::OnSave},
    {CCreateAlbumDlg::IDC_DELETE, "Delete", 115, 367, 50, 14, &CCreateAlbumDlg::OnDelete},
    {CCreateAlbumDlg::IDC_CREATE, "Create", 449, 367, 50, 14, &CCreateAlbumDlg::OnOK},
    {CCreateAlbumDlg::IDC_CLOSE, "Close", 503, 367, 50, 14, &CCreateAlbumDlg::OnCancel},
};

// The tick boxes and what each runs.
struct TickRow {
    int id;
    const char* text;
    int y;
    // Points to the dialog's own field, so that createTicks can store the new box there.
    QCheckBox* CCreateAlbumDlg::*member;
    void (CCreateAlbumDlg::*handler)();
};

// Which widget each entry of the control-state table stands for.
struct ControlWidget {
    AlbumControl control;
    int id;
};
// Each id must belong to a widget that createControls makes, since ApplyControlStates uses the
// looked-up widget without a null check. Controls that are not listed, such as Add, Open, Save,
// Close and the e-mail and burn ticks, are never hidden or disabled by it.
const ControlWidget kControlWidgets[] = {
    {AlbumControl::Edit, CCreateAlbumDlg::IDC_EDIT},
    {AlbumControl::MoveUp, CCreateAlbumDlg::IDC_MOVE_UP},
    {AlbumControl::MoveDown, CCreateAlbumDlg::IDC_MOVE_DOWN},
    {AlbumControl::Remove, CCreateAlbumDlg::IDC_REMOVE},
    {AlbumControl::ResizeAll, CCreateAlbumDlg::IDC_RESIZE_ALL},
    {AlbumControl::AddDescription, CCreateAlbumDlg::IDC_ADD_DESCRIPTION},
    {AlbumControl::DeleteDescription, CCreateAlbumDlg::IDC_DELETE_DESCRIPTION},
    {AlbumControl::DescriptionBox, CCreateAlbumDlg::IDC_DESCRIPTION},
    {AlbumControl::TextOptions, CCreateAlbumDlg::IDC_TEXT_OPTIONS},
    {AlbumControl::MusicTick, CCreateAlbumDlg::IDC_MUSIC_TICK},
    {AlbumControl::AddMusic, CCreateAlbumDlg::IDC_ADD_MUSIC},
    {AlbumControl::DeleteMusic, CCreateAlbumDlg::IDC_DELETE_MUSIC},
    {AlbumControl::MusicBox, CCreateAlbumDlg::IDC_MUSIC},
    {AlbumControl::AutoPlayTick, CCreateAlbumDlg::IDC_AUTO_PLAY},
    {AlbumControl::DurationBox, CCreateAlbumDlg::IDC_DURATION},
    {AlbumControl::DurationNote, CCreateAlbumDlg::IDC_DURATION_NOTE},
    {AlbumControl::PasswordTick, CCreateAlbumDlg::IDC_PASSWORD},
    {AlbumControl::DeleteProject, CCreateAlbumDlg::IDC_DELETE},
    {AlbumControl::Create, CCreateAlbumDlg::IDC_CREATE},
};

// Gives AlbumSizeText the length of one file. A folder or a path whose information cannot be read
// gives -1, which keeps it apart from an empty file's 0.
qint64 fileLength(const QString& path) {
    const host::Result<files::FileInfo> info = files::fileInfo(path);
    if (!info || info->isFolder)
        return -1;
    return info->size;
}

} // namespace

CCreateAlbumDlg::CCreateAlbumDlg(QWidget* parent) : CWatchingDialog(RemovalTest::Root, parent) {
    setWindowTitle(QStringLiteral("Create Multimedia Picture Albums and Screensavers"));
    setTemplateSize(560, 388);
    // Has to follow setTemplateSize, because it freezes whatever size the window has at this
    // point.
    setFixedSize(size());
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    createControls();
}

CCreateAlbumDlg::~CCreateAlbumDlg() = default;

// Runs once, from the constructor; until then the control fields are null. The widgets are
// children of the dialog, so Qt deletes them with it and the fields own nothing.
void CCreateAlbumDlg::createControls() {
    placeControl(new QLabel(QStringLiteral("Title:"), this), -1, 7, 9, 20, 10);
    titleEdit_ = placeControl(new QLineEdit(this), IDC_TITLE, 30, 7, 170, 14);
    // A title or caption read from a project stays whole, and Create or Add
    // Description refuses it as too long rather than take a cut one.
    host::ui::limitTypedText(titleEdit_, kLongestTitle);
    placeControl(new QLabel(QStringLiteral("Size:"), this), -1, 210, 9, 20, 10);
    sizeEdit_ = placeControl(new QLineEdit(this), IDC_SIZE, 232, 7, 83, 14);
    sizeEdit_->setReadOnly(true);
    // QLineEdit applies this limit to setText as well, so a size text of more than 15 characters
    // would be shown cut.
    sizeEdit_->setMaxLength(15);
    sizeEdit_->setFrame(false);
    QPalette blue = sizeEdit_->palette();
    blue.setColor(QPalette::Text, QColor(0, 0, 255));
    blue.setColor(QPalette::Base, Qt::transparent);
    sizeEdit_->setPalette(blue);

    pictureList_ = placeControl(CreatePicturePathList(this), IDC_PICTURES, 7, 44, 308, 134);
    QPalette face = pictureList_->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    pictureList_->setPalette(face);
    // The dialog's eventFilter now sees the list's events, key presses among them, before the list
    // does.
    pictureList_->installEventFilter(this);
    // The items keep the paths the builder works with; the user reads the
    // names' real characters.
    ShowRealNames(pictureList_);
    // itemClicked comes from the mouse only. Moving the selection by key or by setCurrentItem does
    // not run OnListClick.
    connect(pictureList_, &QTreeWidget::itemClicked, this, [this] { OnListClick(); });
    connect(pictureList_, &QTreeWidget::itemDoubleClicked, this, [this] { OnListDblClk(); });

    for (const ButtonRow& row : kButtons) {
        auto* button = placeControl(new QPushButton(QString::fromLatin1(row.text), this), row.id,
                                    row.x, row.y, row.width, row.height);
        // Qt can make a focused auto-default button the one that Enter presses. Switching this off
        // leaves Enter to Create, which is made the default below.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
                [this, handler = row.handler] { (this->*handler)(); });
    }
    qobject_cast<QPushButton*>(control(IDC_CREATE))->setDefault(true);

    placeControl(new QLabel(QStringLiteral("Background:"), this), -1, 7, 187, 45, 10);
    colorBox_ = placeControl(new QComboBox(this), IDC_COLOR, 52, 185, 80, 14);
    placeControl(new QLabel(QStringLiteral("Effects:"), this), -1, 140, 187, 30, 10);
    effectBox_ = placeControl(new QComboBox(this), IDC_EFFECT, 170, 185, 145, 14);
    kindBox_ = placeControl(new QComboBox(this), IDC_KIND, 7, 204, 125, 14);
    colorBox_->setMaxVisibleItems(kColorCount);
    effectBox_->setMaxVisibleItems(kEffectCount);
    // activated is sent when the user picks an entry, not when code fills the box or sets its
    // index, so the Fill methods do not run these handlers.
    connect(colorBox_, &QComboBox::activated, this, [this] { OnColorChange(); });
    connect(effectBox_, &QComboBox::activated, this, [this] { OnEffectChange(); });
    connect(kindBox_, &QComboBox::activated, this, [this] { OnKindChange(); });

    createTicks();

    descriptionEdit_ = placeControl(new QLineEdit(this), IDC_DESCRIPTION, 155, 232, 334, 14);
    host::ui::limitTypedText(descriptionEdit_, kLongestCaption);
    musicEdit_ = placeControl(new QLineEdit(this), IDC_MUSIC, 155, 266, 398, 14);
    musicEdit_->setReadOnly(true);
    // A longer name is cut in the box only. The box is never read back, so the path in the model
    // stays whole.
    musicEdit_->setMaxLength(500);
    durationBox_ = placeControl(new QComboBox(this), IDC_DURATION, 7, 302, 35, 14);
    connect(durationBox_, &QComboBox::activated, this, [this] { OnDurationChange(); });
    durationNote_ = placeControl(new QLineEdit(this), IDC_DURATION_NOTE, 46, 302, 160, 14);
    durationNote_->setReadOnly(true);
    durationNote_->setFrame(false);
    // The note that ShowValues writes has 32 characters and fits.
    durationNote_->setMaxLength(45);
    QPalette plain = durationNote_->palette();
    plain.setColor(QPalette::Base, Qt::transparent);
    durationNote_->setPalette(plain);

    preview_ = placeControl(new CWebBrowser2(this), IDC_PREVIEW, 321, 7, 232, 177);
    // The flag is only ever raised here, so a navigation that the guard does not cancel keeps the
    // value it came with.
    connect(preview_, &CWebBrowser2::BeforeNavigate2, this, [](const QString& url, bool* cancel) {
        if (PageGuardCancels(PageOwner::AlbumBuilder, url))
            *cancel = true;
    });
    connect(preview_, &CWebBrowser2::DownloadComplete, this, [this] { OnDownloadComplete(); });
    setAcceptDrops(true);
}

void CCreateAlbumDlg::createTicks() {
    // The table sits inside a member function because it names private fields, which a table at
    // namespace scope could not do.
    const TickRow ticks[] = {
        {IDC_DESCRIPTION_TICK,
         "Add Description to Pictures (select any picture, enter description and click on the "
         "Add Description button)",
         220, &CCreateAlbumDlg::descriptionTick_, &CCreateAlbumDlg::OnDescriptionTick},
        {IDC_MUSIC_TICK, "Add Background Music", 254, &CCreateAlbumDlg::musicTick_,
         &CCreateAlbumDlg::OnMusicTick},
        {IDC_AUTO_PLAY,
         "Auto Play Album (play album as a slide show automatically on album's startup)", 288,
         &CCreateAlbumDlg::autoPlayTick_, &CCreateAlbumDlg::OnAutoPlayTick},
        {IDC_PASSWORD, "Password Protect Album (on album's startup the password will be required)",
         320, &CCreateAlbumDlg::passwordTick_, &CCreateAlbumDlg::OnPasswordTick},
        {IDC_EMAIL,
         "Email Album/Screensaver as a Zip File (select this option if you want to email your "
         "album/screensaver after you create it)",
         333, &CCreateAlbumDlg::emailTick_, &CCreateAlbumDlg::OnEmailTick},
        {IDC_BURN,
         "Burn Album/Screensaver to CD/DVD (select this option if you want to burn your "
         "album/screensaver to a CD/DVD after you create it)",
         346, &CCreateAlbumDlg::burnTick_, &CCreateAlbumDlg::OnBurnTick},
    };
    for (const TickRow& row : ticks) {
        auto* tick = placeControl(new QCheckBox(QString::fromLatin1(row.text), this), row.id, 7,
                                  row.y, 546, 11);
        // Reads as this->*(row.member), the dialog's field that the row points to.
        this->*row.member = tick;
        // The handler is copied into the lambda because the table is gone once this method
        // returns. toggled is also sent when code changes a tick, which is why ShowValues sets the
        // ticks through setCheckedQuietly.
        connect(tick, &QCheckBox::toggled, this,
                [this, handler = row.handler] { (this->*handler)(); });
    }
}

int CCreateAlbumDlg::SetPictures(const QStringList& paths) {
    return model_.SetPictures(paths) ? 1 : 0;
}

// The order matters: the list needs its rows and the model its start before SelectCurrentItem can
// match them, and the kind box needs its index before ShowValues, which asks screensaverKind for
// the control states.
bool CCreateAlbumDlg::OnInitDialog() {
    kindBox_->addItems({QStringLiteral("create album"), QStringLiteral("create screensaver")});
    kindBox_->setCurrentIndex(0);
    FillPictureList();
    model_.Start();
    SelectCurrentItem();
    LoadTextOptions();
    FillEffectBox();
    FillColorBox();
    ShowValues();
    UpdateSizeText();
    if (model_.current())
        ShowPreview();
    else
        ShowBlankPreview();
    return true;
}

bool CCreateAlbumDlg::screensaverKind() const {
    // Tied to the order in which OnInitDialog adds the kinds: 0 is the album, 1 the screensaver.
    // An empty box has index -1 and counts as an album.
    return kindBox_->currentIndex() == 1;
}

void CCreateAlbumDlg::ApplyControlStates() {
    // The state is worked out afresh from the model and the kind on each call, so calling this
    // again at any time does no harm.
    const AlbumViewState state = model_.ViewState(screensaverKind());
    for (const ControlWidget& row : kControlWidgets) {
        const AlbumControlState shown = AlbumControlStateOf(state, row.control);
        QWidget* widget = control(row.id);
        widget->setVisible(shown.visible);
        widget->setEnabled(shown.enabled);
    }
}

void CCreateAlbumDlg::OnDownloadComplete() {
    // The states come from the one table, which also covers the three
    // buttons a finished page refreshes.
    ApplyControlStates();
}

// Takes only the title, the caption and the duration. OnOK calls it before its checks because
// ValidateAlbum reads the model, not the boxes.
void CCreateAlbumDlg::TakeValues() {
    model_.TakeTyped(titleEdit_->text(), descriptionEdit_->text());
    // An empty duration box passes -1.
    model_.TakeDurationIndex(durationBox_->currentIndex());
}

// Leaves the rows of the picture list and the choices in the combo boxes as they are; those have
// their own Fill and Select methods.
void CCreateAlbumDlg::ShowValues() {
    const AlbumProject& project = model_.project();
    titleEdit_->setText(project.title);
    descriptionEdit_->setText(model_.descriptionText());
    musicEdit_->setText(ShownName(project.musicPath));
    // Shows the text kept from the last UpdateSizeText and measures no files, so a change to the
    // album's files needs that call first.
    sizeEdit_->setText(sizeText_);
    durationNote_->setText(QStringLiteral("seconds to display each picture."));
    host::ui::setCheckedQuietly(descriptionTick_, model_.descriptionMode());
    host::ui::setCheckedQuietly(musicTick_, model_.musicOption());
    host::ui::setCheckedQuietly(autoPlayTick_, project.autoPlay);
    host::ui::setCheckedQuietly(passwordTick_, model_.passwordOption());
    host::ui::setCheckedQuietly(emailTick_, model_.emailOption());
    host::ui::setCheckedQuietly(burnTick_, model_.burnOption());
    ApplyControlStates();
}

void CCreateAlbumDlg::FillPictureList() {
    // Item by item, so the list keeps its place where its pictures did.
    const QList<AlbumPicture>& pictures = model_.project().pictures;
    // Surplus rows go from the end. With 5 rows and 3 pictures, rows 4 and 3 are deleted and rows
    // 0 to 2 are compared below. takeTopLevelItem hands the item over, so it must be deleted here.
    while (pictureList_->topLevelItemCount() > pictures.size())
        delete pictureList_->takeTopLevelItem(pictureList_->topLevelItemCount() - 1);
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        // topLevelItem gives null past the last row. With 3 rows and 5 pictures, indexes 3 and 4
        // find none and are appended, which keeps row i matched to picture i.
        if (QTreeWidgetItem* item = pictureList_->topLevelItem(int(i))) {
            if (item->text(0) != pictures[i].currentPath)
                item->setText(0, pictures[i].currentPath);
        } else {
            pictureList_->addTopLevelItem(
                new QTreeWidgetItem(QStringList{pictures[i].currentPath}));
        }
    }
}

// An index outside the list, such as -1, clears the selection. Qt's clearSelection leaves the
// list's current item alone, so the two can differ afterwards.
void CCreateAlbumDlg::SelectCurrentItem() {
    const int index = model_.currentIndex();
    if (index >= 0 && index < pictureList_->topLevelItemCount())
        pictureList_->setCurrentItem(pictureList_->topLevelItem(index));
    else
        pictureList_->clearSelection();
}

void CCreateAlbumDlg::FillDurationBox() {
    // Clearing first lets the method run again without doubling the entries. Qt then selects the
    // first one added, 3 seconds, so another duration has to be selected after this call.
    durationBox_->clear();
    for (int seconds = kFewestSeconds; seconds <= kMostSeconds; ++seconds)
        durationBox_->addItem(QString::number(seconds));
}

void CCreateAlbumDlg::FillEffectBox() {
    effectBox_->clear();
    effectBox_->addItems(EffectNames());
    // The project's effect number is used directly as the index, so EffectNames must keep its
    // order. The colour is stored by name and is looked up instead.
    effectBox_->setCurrentIndex(model_.project().effectNumber);
}

void CCreateAlbumDlg::FillColorBox() {
    colorBox_->clear();
    colorBox_->addItems(ColorNames());
    colorBox_->setCurrentIndex(ColorIndexFromName(model_.project().color));
}

bool CCreateAlbumDlg::ValidateAlbum() {
    // A value here means a failure. It is shown at once, so the caller only has to stop on false.
    if (const auto failure = CheckAlbum(model_.project().title, model_.pictureCount())) {
        Report(*failure);
        return false;
    }
    return true;
}

void CCreateAlbumDlg::UpdateSizeText() {
    sizeText_ = AlbumSizeText(model_.project(), fileLength);
    // Also written straight to the box, so the new size appears without a full ShowValues, which
    // would overwrite typed text.
    sizeEdit_->setText(sizeText_);
}

void CCreateAlbumDlg::Report(const MessageText& text, host::ui::MessageIcon icon) {
    ReportMessage(text, icon);
}

void CCreateAlbumDlg::Report(const CreationMessage& message) {
    ReportMessage(message.html, message.plain, message.icon);
}

void CCreateAlbumDlg::ReportSame(const QString& text) {
    // One text in two forms: escaped for the HTML message, so that a character such as & in a path
    // is not read as markup, and through ShownName for the plain one.
    ReportMessage(HtmlEscape(text), ShownName(text));
}
