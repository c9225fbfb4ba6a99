#include "CCreateAlbumDlg.h"

#include "AlbumPages.h"
#include "CAppFolders.h"
#include "CRecentFolders.h"
#include "CTextOptionsDlg.h"
#include "CWebBrowser2.h"
#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "MessagePages.h"
#include "PageGuard.h"
#include "PageTables.h"
#include "PathParts.h"
#include "PictureNames.h"
#include "PicturePathList.h"
#include "ShownNames.h"
#include "StorableNames.h"
#include "TextOptions.h"
#include "WaitCursor.h"
#include "WindowsVersionName.h"
#include "files/Files.h"
#include "gfx/PictureFile.h"
#include "ui/DialogControls.h"
#include "ui/MessageBox.h"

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

constexpr int kLongestDroppedName = 260;
constexpr int kFewestSeconds = 3;
constexpr int kMostSeconds = 10;

// The push buttons of template 136 and what each runs.
struct ButtonRow {
    int id;
    const char* text;
    int x, y, width, height;
    void (CCreateAlbumDlg::*handler)();
};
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
    QCheckBox* CCreateAlbumDlg::*member;
    void (CCreateAlbumDlg::*handler)();
};

// Which widget each entry of the control-state table stands for.
struct ControlWidget {
    AlbumControl control;
    int id;
};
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

QString workFolder() {
    return CAppFolders().GetWorkFolder();
}

QString musicFolderFor(const QString& version) {
    const host::system::WindowsVersionRow* row = WindowsVersionRowOf(version);
    if (!row || !*row->windowsFolder)
        return QString();
    return QLatin1String(row->windowsFolder) + QStringLiteral("Media\\");
}

QSize measure(const QString& path) {
    return host::gfx::pictureSize(path);
}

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
    setFixedSize(size());
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    createControls();
}

CCreateAlbumDlg::~CCreateAlbumDlg() = default;

void CCreateAlbumDlg::createControls() {
    placeControl(new QLabel(QStringLiteral("Title:"), this), -1, 7, 9, 20, 10);
    titleEdit_ = placeControl(new QLineEdit(this), IDC_TITLE, 30, 7, 170, 14);
    titleEdit_->setMaxLength(kLongestTitle);
    placeControl(new QLabel(QStringLiteral("Size:"), this), -1, 210, 9, 20, 10);
    sizeEdit_ = placeControl(new QLineEdit(this), IDC_SIZE, 232, 7, 83, 14);
    sizeEdit_->setReadOnly(true);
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
    pictureList_->installEventFilter(this);
    // The items keep the paths the builder works with; the user reads the
    // names' real characters.
    ShowRealNames(pictureList_);
    connect(pictureList_, &QTreeWidget::itemClicked, this, [this] { OnListClick(); });
    connect(pictureList_, &QTreeWidget::itemDoubleClicked, this, [this] { OnListDblClk(); });

    for (const ButtonRow& row : kButtons) {
        auto* button = placeControl(new QPushButton(QString::fromLatin1(row.text), this), row.id,
                                    row.x, row.y, row.width, row.height);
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
    connect(colorBox_, &QComboBox::activated, this, [this] { OnColorChange(); });
    connect(effectBox_, &QComboBox::activated, this, [this] { OnEffectChange(); });
    connect(kindBox_, &QComboBox::activated, this, [this] { OnKindChange(); });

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
        this->*row.member = tick;
        connect(tick, &QCheckBox::clicked, this,
                [this, handler = row.handler] { (this->*handler)(); });
    }

    descriptionEdit_ = placeControl(new QLineEdit(this), IDC_DESCRIPTION, 155, 232, 334, 14);
    descriptionEdit_->setMaxLength(kLongestCaption);
    musicEdit_ = placeControl(new QLineEdit(this), IDC_MUSIC, 155, 266, 398, 14);
    musicEdit_->setReadOnly(true);
    musicEdit_->setMaxLength(500);
    durationBox_ = placeControl(new QComboBox(this), IDC_DURATION, 7, 302, 35, 14);
    connect(durationBox_, &QComboBox::activated, this, [this] { OnDurationChange(); });
    durationNote_ = placeControl(new QLineEdit(this), IDC_DURATION_NOTE, 46, 302, 160, 14);
    durationNote_->setReadOnly(true);
    durationNote_->setFrame(false);
    durationNote_->setMaxLength(45);
    QPalette plain = durationNote_->palette();
    plain.setColor(QPalette::Base, Qt::transparent);
    durationNote_->setPalette(plain);

    preview_ = placeControl(new CWebBrowser2(this), IDC_PREVIEW, 321, 7, 232, 177);
    connect(preview_, &CWebBrowser2::BeforeNavigate2, this, [](const QString& url, bool* cancel) {
        if (PageGuardCancels(PageOwner::AlbumBuilder, url))
            *cancel = true;
    });
    connect(preview_, &CWebBrowser2::DownloadComplete, this, [this] { OnDownloadComplete(); });
    setAcceptDrops(true);
}

int CCreateAlbumDlg::SetPictures(const QStringList& paths) {
    if (paths.isEmpty())
        return 0;
    for (const QString& path : paths)
        project_.pictures.append(AlbumPicture{path, path, QString(), false});
    return 1;
}

bool CCreateAlbumDlg::OnInitDialog() {
    kindBox_->addItems({QStringLiteral("create album"), QStringLiteral("create screensaver")});
    kindBox_->setCurrentIndex(0);
    FillPictureList();
    if (!project_.pictures.isEmpty()) {
        currentIndex_ = 0;
        SelectCurrentItem();
        modified_ = true;
    } else {
        currentIndex_ = -1;
    }
    LoadTextOptions();
    FillEffectBox();
    FillColorBox();
    ShowValues();
    UpdateSizeText();
    if (currentIndex_ >= 0)
        ShowPreview();
    else
        ShowBlankPreview();
    return true;
}

AlbumViewState CCreateAlbumDlg::viewState() const {
    AlbumViewState state;
    state.screensaverKind = kindBox_->currentIndex() == 1;
    state.descriptionMode = descriptionMode_;
    state.musicOption = musicOption_;
    state.autoPlay = project_.autoPlay;
    state.hasMusic = !project_.musicPath.isEmpty();
    state.pictureCount = int(project_.pictures.size());
    state.currentIndex = currentIndex_;
    if (currentIndex_ >= 0 && currentIndex_ < state.pictureCount) {
        const AlbumPicture& picture = project_.pictures[currentIndex_];
        state.currentPath = picture.currentPath;
        state.currentCaptionEmpty = picture.caption.isEmpty();
    }
    state.allPictureEndings = std::all_of(
        project_.pictures.begin(), project_.pictures.end(),
        [](const AlbumPicture& picture) { return IsPictureFileName(picture.currentPath); });
    state.projectDeletable = projectDeletable_;
    return state;
}

void CCreateAlbumDlg::ApplyControlStates() {
    const AlbumViewState state = viewState();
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

void CCreateAlbumDlg::TakeValues() {
    // Titles and captions are lines of the project file: a line break or
    // another control character typed or pasted into them is dropped.
    project_.title = WithoutControlCharacters(titleEdit_->text());
    descriptionText_ = WithoutControlCharacters(descriptionEdit_->text());
    if (project_.autoPlay)
        project_.durationIndex = durationBox_->currentIndex();
}

void CCreateAlbumDlg::ShowValues() {
    titleEdit_->setText(project_.title);
    descriptionEdit_->setText(descriptionText_);
    musicEdit_->setText(ShownName(project_.musicPath));
    sizeEdit_->setText(sizeText_);
    durationNote_->setText(durationNoteText_);
    descriptionTick_->setChecked(descriptionMode_);
    musicTick_->setChecked(musicOption_);
    autoPlayTick_->setChecked(project_.autoPlay);
    passwordTick_->setChecked(passwordOption_);
    emailTick_->setChecked(emailOption_);
    burnTick_->setChecked(burnOption_);
    ApplyControlStates();
}

void CCreateAlbumDlg::FillPictureList() {
    pictureList_->clear();
    for (const AlbumPicture& picture : project_.pictures)
        pictureList_->addTopLevelItem(new QTreeWidgetItem(QStringList{picture.currentPath}));
}

void CCreateAlbumDlg::SelectCurrentItem() {
    if (currentIndex_ >= 0 && currentIndex_ < pictureList_->topLevelItemCount())
        pictureList_->setCurrentItem(pictureList_->topLevelItem(currentIndex_));
    else
        pictureList_->clearSelection();
}

void CCreateAlbumDlg::FillDurationBox() {
    durationBox_->clear();
    for (int seconds = kFewestSeconds; seconds <= kMostSeconds; ++seconds)
        durationBox_->addItem(QString::number(seconds));
}

void CCreateAlbumDlg::FillEffectBox() {
    effectBox_->clear();
    effectBox_->addItems(EffectNames());
    project_.effectName = EffectNameFromNumber(project_.effectNumber);
    effectBox_->setCurrentIndex(EffectNumberFromName(project_.effectName));
}

void CCreateAlbumDlg::FillColorBox() {
    colorBox_->clear();
    colorBox_->addItems(ColorNames());
    colorBox_->setCurrentIndex(ColorIndexFromName(project_.color));
}

QString CCreateAlbumDlg::GetFileNamePart(const QString& path) {
    return ::GetFileNamePart(path);
}

bool CCreateAlbumDlg::IsTitleValid() const {
    return ::IsTitleValid(project_.title);
}

bool CCreateAlbumDlg::ValidateAlbum() {
    if (const auto failure = CheckAlbum(project_.title, int(project_.pictures.size()))) {
        ReportMessage(*failure);
        return false;
    }
    return true;
}

bool CCreateAlbumDlg::IsPictureInAlbum(const QString& fileName) const {
    for (const AlbumPicture& picture : project_.pictures) {
        if (GetFileNamePart(picture.sourcePath) == fileName)
            return true;
    }
    return false;
}

void CCreateAlbumDlg::UpdateSizeText() {
    sizeText_ = AlbumSizeText(project_, fileLength);
    sizeEdit_->setText(sizeText_);
}

void CCreateAlbumDlg::Report(const QString& html, const QString& plain,
                             host::ui::MessageIcon icon) {
    ReportMessage(html, plain, icon);
}

void CCreateAlbumDlg::ReportSame(const QString& text) {
    ReportMessage(HtmlEscape(text), ShownName(text));
}

// ---- Selection ------------------------------------------------------------

void CCreateAlbumDlg::OnListClick() {
    QTreeWidgetItem* item = pictureList_->currentItem();
    if (item && item->isSelected()) {
        currentIndex_ = pictureList_->indexOfTopLevelItem(item);
        ShowPreview();
    }
    ApplyControlStates();
}

void CCreateAlbumDlg::OnListKeyDown(int key) {
    const int count = int(project_.pictures.size());
    if (key == Qt::Key_Down && currentIndex_ + 1 < count) {
        ++currentIndex_;
    } else if (key == Qt::Key_Up && currentIndex_ > 0) {
        --currentIndex_;
    } else if (key == Qt::Key_Delete) {
        OnRemove();
        return;
    } else {
        return;
    }
    SelectCurrentItem();
    ApplyControlStates();
    ShowPreview();
}

void CCreateAlbumDlg::FollowListSelection() {
    QTreeWidgetItem* item = pictureList_->currentItem();
    if (!item || !item->isSelected())
        return;
    const int index = pictureList_->indexOfTopLevelItem(item);
    if (index == currentIndex_)
        return;
    currentIndex_ = index;
    ApplyControlStates();
    ShowPreview();
}

bool CCreateAlbumDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pictureList_ && event->type() == QEvent::KeyPress && !forwardingListKey_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Delete) {
            OnListKeyDown(key);
            return true;
        }
        // Every other key the list moves its selection by (Home, End, the
        // page keys, a typed letter) moves the album's current picture with
        // it, so the highlight and the picture the buttons act on stay one.
        forwardingListKey_ = true;
        QCoreApplication::sendEvent(pictureList_, event);
        forwardingListKey_ = false;
        FollowListSelection();
        return true;
    }
    return CWatchingDialog::eventFilter(watched, event);
}

// ---- Adding pictures ------------------------------------------------------

void CCreateAlbumDlg::AppendPicture(const QString& path) {
    project_.pictures.append(AlbumPicture{path, path, QString(), false});
    pictureList_->addTopLevelItem(new QTreeWidgetItem(QStringList{path}));
}

void CCreateAlbumDlg::OnAdd() {
    TakeValues();
    CRecentFolders recent;
    const QStringList chosen = host::ui::pickOpenFiles(
        QStringLiteral("Select Picture"), PicturePickerFilter(), recent.GetPictureFolder(), false);
    if (!chosen.isEmpty()) {
        const QString path = chosen.first();
        recent.SetPictureFolderFromPath(path);
        const QString name = GetFileNamePart(path);
        if (IsPictureInAlbum(name)) {
            ReportSame(name + QStringLiteral(" is already in this album."));
        } else {
            AppendPicture(path);
            modified_ = true;
        }
    }
    recent.Save().ignore(host::Because::BestEffort);
    files::setCurrentDirectory(workFolder()).ignore(host::Because::BestEffort);
    const int count = int(project_.pictures.size());
    if (count == 1) {
        currentIndex_ = 0;
        SelectCurrentItem();
        ShowPreview();
    }
    UpdateSizeText();
    ShowValues();
}

void CCreateAlbumDlg::OnDropFiles(const QStringList& paths) {
    TakeValues();
    bool added = false;
    for (const QString& path : paths) {
        if (path.isEmpty() || path.size() > kLongestDroppedName)
            continue;
        const QString name = GetFileNamePart(path);
        if (IsPictureInAlbum(name)) {
            ReportSame(name + QStringLiteral(" is already in this album."));
            continue;
        }
        if (!IsPictureFileName(path)) {
            ReportSame(name + QStringLiteral(" - file format is not supported."));
            continue;
        }
        AppendPicture(path);
        added = true;
    }
    // Dropped pictures change the album as much as added ones do.
    if (added)
        modified_ = true;
    if (project_.pictures.size() == 1) {
        currentIndex_ = 0;
        SelectCurrentItem();
        ShowPreview();
    }
    UpdateSizeText();
    ShowValues();
}

void CCreateAlbumDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CCreateAlbumDlg::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    OnDropFiles(DroppedFilePaths(*event->mimeData()));
}

// ---- Removing, moving, resizing ---------------------------------------------

void CCreateAlbumDlg::DeleteBuilderCopy(const AlbumPicture& picture) {
    // Only a copy this builder made; a user's own picture named "_T_..." stays.
    if (!picture.builderCopy)
        return;
    files::makeWritable(picture.currentPath).ignore(host::Because::NextStepReports);
    files::deleteFile(picture.currentPath).ignore(host::Because::CleanUp);
}

void CCreateAlbumDlg::DeleteBuilderCopies() {
    for (const AlbumPicture& picture : project_.pictures)
        DeleteBuilderCopy(picture);
}

void CCreateAlbumDlg::OnRemove() {
    TakeValues();
    if (project_.pictures.size() < 3) {
        const QString text =
            QStringLiteral("You need to have at least 2 pictures to create an album.");
        Report(text, text + QStringLiteral("    "));
        return;
    }
    if (currentIndex_ < 0 || currentIndex_ >= project_.pictures.size())
        return;
    DeleteBuilderCopy(project_.pictures[currentIndex_]);
    project_.pictures.removeAt(currentIndex_);
    delete pictureList_->takeTopLevelItem(currentIndex_);
    currentIndex_ = std::max(0, currentIndex_ - 1);
    SelectCurrentItem();
    modified_ = true;
    ShowPreview();
    UpdateSizeText();
    ShowValues();
}

void CCreateAlbumDlg::OnMoveUp() {
    TakeValues();
    if (currentIndex_ <= 0 || currentIndex_ >= project_.pictures.size())
        return;
    project_.pictures.swapItemsAt(currentIndex_, currentIndex_ - 1);
    --currentIndex_;
    FillPictureList();
    SelectCurrentItem();
    // The order is part of the album: a move is a change to save.
    modified_ = true;
    ShowValues();
}

void CCreateAlbumDlg::OnMoveDown() {
    TakeValues();
    if (currentIndex_ < 0 || currentIndex_ + 1 >= project_.pictures.size())
        return;
    project_.pictures.swapItemsAt(currentIndex_, currentIndex_ + 1);
    ++currentIndex_;
    FillPictureList();
    SelectCurrentItem();
    modified_ = true;
    ShowValues();
}

void CCreateAlbumDlg::OnEdit() {
    TakeValues();
    if (currentIndex_ < 0 || currentIndex_ >= project_.pictures.size() || !quickResize)
        return;
    AlbumPicture& picture = project_.pictures[currentIndex_];
    QString result;
    {
        WaitCursor wait;
        result = quickResize(picture.currentPath);
    }
    if (result.isEmpty())
        return;
    const QString name = GetFileNamePart(result);
    if (name.size() > 6 && !name.startsWith(QLatin1String("_T__T_"))) {
        if (picture.builderCopy && picture.currentPath != result)
            DeleteBuilderCopy(picture);
        picture.currentPath = result;
        picture.builderCopy = true;
        pictureList_->topLevelItem(currentIndex_)->setText(0, result);
        modified_ = true;
    } else if (result != picture.currentPath) {
        // A copy the resizer has just made and the album does not take: no
        // one else would ever remove it.
        DeleteBuilderCopy(AlbumPicture{result, picture.sourcePath, QString(), true});
    }
    UpdateSizeText();
    ShowPreview();
    ShowValues();
}

void CCreateAlbumDlg::OnListDblClk() {
    QTreeWidgetItem* item = pictureList_->currentItem();
    if (!item)
        return;
    currentIndex_ = pictureList_->indexOfTopLevelItem(item);
    ApplyControlStates();
    if (project_.pictures[currentIndex_].currentPath.right(4).toLower() == QLatin1String(".jpg"))
        OnEdit();
    else
        Report(QStringLiteral("Only JPG files can be edited."),
               QStringLiteral("Only JPG files can be edited.    "));
}

void CCreateAlbumDlg::OnResizeAll() {
    TakeValues();
    if (!resizeAll || project_.pictures.isEmpty())
        return;
    QStringList currentPaths;
    for (const AlbumPicture& picture : project_.pictures)
        currentPaths.append(picture.currentPath);
    const int current = std::clamp(currentIndex_, 0, int(currentPaths.size()) - 1);
    QStringList resized, failed;
    if (!resizeAll(watchedFolder_, currentPaths[current], currentPaths, &resized, &failed))
        return;
    // The resized pictures first, in their order, each as its copy; then those
    // that failed, as they were. Source paths and captions move along.
    QList<AlbumPicture> reordered;
    QList<AlbumPicture> failures;
    qsizetype next = 0;
    for (const AlbumPicture& picture : project_.pictures) {
        if (failed.contains(picture.currentPath) || next >= resized.size()) {
            failures.append(picture);
            continue;
        }
        AlbumPicture moved = picture;
        if (moved.builderCopy && moved.currentPath != resized[next])
            DeleteBuilderCopy(moved);
        moved.currentPath = resized[next++];
        moved.builderCopy = true;
        reordered.append(moved);
    }
    project_.pictures = reordered + failures;
    FillPictureList();
    if (!failed.isEmpty())
        ShowResizeFailures(failed);
    modified_ = true;
    SelectCurrentItem();
    UpdateSizeText();
    ShowPreview();
    ShowValues();
}

// ---- Captions and text options ----------------------------------------------

void CCreateAlbumDlg::OnDescriptionTick() {
    TakeValues();
    descriptionMode_ = descriptionTick_->isChecked();
    if (!descriptionMode_) {
        descriptionText_.clear();
        for (AlbumPicture& picture : project_.pictures)
            picture.caption.clear();
    }
    ShowValues();
}

void CCreateAlbumDlg::OnAddDescription() {
    TakeValues();
    if (currentIndex_ < 0 || currentIndex_ >= project_.pictures.size()) {
        Report(QStringLiteral("Please select a picture first."),
               QStringLiteral("Please select a picture first.    "));
        return;
    }
    if (std::all_of(descriptionText_.begin(), descriptionText_.end(),
                    [](QChar c) { return c == u' '; })) {
        Report(QStringLiteral("Please enter picture description or title first."),
               QStringLiteral("Please enter picture description or title first.    "));
        return;
    }
    if (descriptionText_.size() > kLongestCaption) {
        Report(QStringLiteral("Picture Title is too long. Max size is 50 characters."),
               QStringLiteral("Picture Title is too long. Max size is 50 characters.    "));
        return;
    }
    project_.pictures[currentIndex_].caption = descriptionText_;
    modified_ = true;
    ShowPreview();
    ShowValues();
}

void CCreateAlbumDlg::OnDeleteDescription() {
    TakeValues();
    if (currentIndex_ < 0 || currentIndex_ >= project_.pictures.size()) {
        Report(QStringLiteral("Please select a picture first."),
               QStringLiteral("Please select a picture first.    "));
        return;
    }
    descriptionText_.clear();
    project_.pictures[currentIndex_].caption.clear();
    modified_ = true;
    ShowValues();
    ShowPreview();
}

bool CCreateAlbumDlg::LoadTextOptions() {
    project_.style = CaptionStyle();
    CaptionStyle read = project_.style;
    const bool opened = ReadTextOptions(workFolder() + kTextOptionsFileName, &read);
    // Only the colours of options.ini start a new album.
    project_.style.color = read.color;
    project_.style.background = read.background;
    return opened;
}

void CCreateAlbumDlg::OnTextOptions() {
    TakeValues();
    CTextOptionsDlg options;
    options.SetWatchedFolder(watchedFolder_);
    options.albumNote = 1;
    if (options.DoModal() == host::ui::IDOK) {
        project_.style = options.style();
        ShowPreview();
        modified_ = true;
    }
    ShowValues();
}

// ---- Music, kind, auto play, options -------------------------------------------

void CCreateAlbumDlg::OnMusicTick() {
    TakeValues();
    musicOption_ = musicTick_->isChecked();
    if (!musicOption_)
        project_.musicPath.clear();
    modified_ = true;
    UpdateSizeText();
    ShowValues();
}

void CCreateAlbumDlg::OnAddMusic() {
    TakeValues();
    const QStringList chosen = host::ui::pickOpenFiles(
        QStringLiteral("Select Music"),
        QStringLiteral("Music (*.mid)|*.mid|Music (*.wav)|*.wav|Music (*.au)|*.au||"),
        musicFolderFor(windowsVersion_), false);
    if (!chosen.isEmpty()) {
        project_.musicPath = chosen.first();
        UpdateSizeText();
    }
    modified_ = true;
    files::setCurrentDirectory(workFolder()).ignore(host::Because::BestEffort);
    ShowValues();
}

void CCreateAlbumDlg::OnDeleteMusic() {
    TakeValues();
    project_.musicPath.clear();
    modified_ = true;
    UpdateSizeText();
    ShowValues();
}

void CCreateAlbumDlg::OnKindChange() {
    TakeValues();
    modified_ = true;
    if (kindBox_->currentIndex() == 1) {
        if (!project_.musicPath.isEmpty()) {
            Report(QStringLiteral("Music is not available for screensavers."),
                   QStringLiteral("Music is not available for screensavers.    "));
            project_.musicPath.clear();
        }
        if (passwordOption_)
            Report(QStringLiteral("Password protection is not available for screensavers."),
                   QStringLiteral("Password protection is not available for screensavers.    "));
        passwordOption_ = false;
        if (project_.autoPlay)
            Report(QStringLiteral("Auto Play Album is not available for screensavers."),
                   QStringLiteral("Auto Play Album is not available for screensavers.    "));
        project_.autoPlay = false;
        project_.durationIndex = -1;
        musicOption_ = false;
    } else {
        // The music goes with its option: kept hidden, it would still be
        // packed into the album.
        musicOption_ = false;
        project_.musicPath.clear();
        passwordOption_ = false;
        project_.autoPlay = false;
        project_.durationIndex = -1;
    }
    UpdateSizeText();
    ShowValues();
}

void CCreateAlbumDlg::OnAutoPlayTick() {
    TakeValues();
    project_.autoPlay = autoPlayTick_->isChecked();
    if (project_.autoPlay) {
        FillDurationBox();
        durationBox_->setCurrentIndex(0);
        project_.durationIndex = 0;
        durationNoteText_ = QStringLiteral("seconds to display each picture.");
    } else {
        project_.durationIndex = -1;
    }
    modified_ = true;
    ShowValues();
}

void CCreateAlbumDlg::OnDurationChange() {
    TakeValues();
    modified_ = true;
}

void CCreateAlbumDlg::OnPasswordTick() {
    TakeValues();
    passwordOption_ = passwordTick_->isChecked();
    modified_ = true;
}

void CCreateAlbumDlg::OnEmailTick() {
    TakeValues();
    emailOption_ = emailTick_->isChecked();
}

void CCreateAlbumDlg::OnBurnTick() {
    TakeValues();
    burnOption_ = burnTick_->isChecked();
}

// ---- Look and the preview pages ------------------------------------------------

void CCreateAlbumDlg::OnEffectChange() {
    TakeValues();
    const int index = effectBox_->currentIndex();
    project_.effectNumber = index < 0 ? kNoEffectNumber : index;
    project_.effectName = EffectNameFromNumber(project_.effectNumber);
    if (currentIndex_ < 0 || currentIndex_ >= project_.pictures.size())
        return;
    modified_ = true;
    const QString infoPage = workFolder() + kPictureInfoPageName;
    WritePictureInfoPage(infoPage, project_.pictures[currentIndex_].currentPath);
    preview_->Navigate(infoPage);
    ShowPreview();
    WriteEffectsPage();
}

void CCreateAlbumDlg::OnColorChange() {
    TakeValues();
    const int index = colorBox_->currentIndex();
    project_.color = index < 0 ? QStringLiteral("white") : ColorName(index);
    if (currentIndex_ < 0 || currentIndex_ >= project_.pictures.size())
        return;
    modified_ = true;
    const QString page = workFolder() + kPreviewPageName;
    WritePictureInfoPage(page, project_.pictures[currentIndex_].currentPath);
    preview_->Navigate(page);
    ShowPreview();
}

void CCreateAlbumDlg::ShowCurrentCaption() {
    if (currentIndex_ < 0 || currentIndex_ >= project_.pictures.size())
        return;
    descriptionText_ = project_.pictures[currentIndex_].caption;
    descriptionEdit_->setText(descriptionText_);
    ApplyControlStates();
}

void CCreateAlbumDlg::ShowPreview() {
    if (currentIndex_ < 0 || currentIndex_ >= project_.pictures.size()) {
        Report(QStringLiteral("Please select a picture first."),
               QStringLiteral("Please select a picture first.    "));
        return;
    }
    ShowCurrentCaption();
    const AlbumPicture& picture = project_.pictures[currentIndex_];
    PreviewPicture shown;
    shown.path = picture.currentPath;
    shown.opens = files::opensForReading(picture.currentPath);
    if (shown.opens)
        shown.size = measure(picture.currentPath);
    const QString page = workFolder() + kPreviewPageName;
    if (!WriteGeneratedPage(page, PreviewPageText(project_, shown, descriptionText_))) {
        Report(QStringLiteral("Please free some space on your hard drive first."),
               QStringLiteral("Please free some space on your hard drive first.    "));
        return;
    }
    preview_->Navigate(page);
}

void CCreateAlbumDlg::ShowBlankPreview() {
    const QString page = workFolder() + kPreviewPageName;
    if (WriteGeneratedPage(page, BlankPreviewText()))
        preview_->Navigate(page);
}

void CCreateAlbumDlg::WritePictureInfoPage(const QString& pagePath, const QString& picturePath) {
    WriteGeneratedPage(pagePath,
                       PictureInfoPageText(picturePath, project_.color, project_.effectName));
}

void CCreateAlbumDlg::WriteEffectsPage() {
    const QString page = workFolder() + kEffectsPageName;
    if (WriteGeneratedPage(page, EffectsPageText(workFolder() + kPreviewPageName, project_.color)))
        preview_->Navigate(page);
}

void CCreateAlbumDlg::ShowResizeFailures(const QStringList& failedPaths) {
    QStringList names;
    for (const QString& path : failedPaths)
        names.append(GetFileNamePart(path));
    ShowFailedResizeList(names);
}
