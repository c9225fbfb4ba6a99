/*
 * Builds the picture browser window and keeps its folder box, picture list, painted picture area
 * and information page in step. A change of folder runs through OnSelchangeFolder and ShowFolder,
 * which list the pictures and set the buttons; a change of picture runs through ShowCurrentRow.
 * The current row in pictures_ is the shared state that painting, the page and the commands
 * follow, while the list's highlight is moved separately. Buttons, function keys and the Delete
 * key all reach their commands through RunCommand. SetViewerSettings has to come before the dialog
 * is shown, because OnInitDialog already works from the settings.
 */
#include "CPictureBrowserDlg.h"

#include "BrowserButtons.h"
#include "BrowserLayout.h"
#include "BrowserPictureArea.h"
#include "CAppFolders.h"
#include "CWebBrowser2.h"
#include "MessagePages.h"
#include "PageGuard.h"
#include "PageTables.h"
#include "PathParts.h"
#include "PictureInfoPage.h"
#include "PictureListWidget.h"
#include "PictureRows.h"
#include "ShownNames.h"
#include "ui/QueuedCalls.h"
#include "ui/WindowEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace layout = browserlayout;
using host::ui::dialogUnitsToPixels;

namespace {

// A push button of template 131, in dialog units.
struct ButtonPlace {
    // Also becomes the button's object name, and kCommands refers to the button by it.
    int id;
    const char* text;
    int x, y, width, height;
};

constexpr int kRowY = 435;
// A button is 38 units wide with a gap of 3. The eleventh starts at 212 + 10 * 41 = 622 and ends
// at 660, flush with the right edge of the picture frame at 212 + 448.
constexpr int kRowStep = 41;
constexpr ButtonPlace kButtons[] = {
    {CPictureBrowserDlg::IDC_EDIT, "Edit", 212 + 0 * kRowStep, kRowY, 38, 15},
    {CPictureBrowserDlg::IDC_COPY, "Copy", 212 + 1 * kRowStep, kRowY, 38, 15},
    {CPictureBrowserDlg::IDC_RENAME, "Rename", 212 + 2 * kRowStep, kRowY, 38, 15},
    {CPictureBrowserDlg::IDC_DELETE, "Delete", 212 + 3 * kRowStep, kRowY, 38, 15},
    {CPictureBrowserDlg::IDC_KEYWORD, "Keyword", 212 + 4 * kRowStep, kRowY, 38, 15},
    {CPictureBrowserDlg::IDC_EMAIL, "Email", 212 + 5 * kRowStep, kRowY, 38, 15},
    {CPictureBrowserDlg::IDC_UPLOAD, "Upload", 212 + 6 * kRowStep, kRowY, 38, 15},
    {CPictureBrowserDlg::IDC_VIEW, "View", 212 + 7 * kRowStep, kRowY, 38, 15},
    {CPictureBrowserDlg::IDC_PRINT, "Print", 212 + 8 * kRowStep, kRowY, 38, 15},
    {CPictureBrowserDlg::IDC_SHARE, "Share", 212 + 9 * kRowStep, kRowY, 38, 15},
    {CPictureBrowserDlg::IDC_MANAGE, "Manage", 212 + 10 * kRowStep, kRowY, 38, 15},
    {CPictureBrowserDlg::IDC_MAGNIFY, "+", 219, 34, 15, 14},
    {CPictureBrowserDlg::IDC_HELP_WIZARD, "?", 219, 411, 15, 14},
    {CPictureBrowserDlg::IDC_DONATE, "$", 638, 411, 15, 14},
};

// What each button does.
struct CommandRow {
    int id;
    void (CPictureBrowserDlg::*command)();
};
// Each id here needs a row in kButtons as well, since createControls looks the button up before
// connecting it.
const CommandRow kCommands[] = {
    {CPictureBrowserDlg::IDC_VIEW, &CPictureBrowserDlg::OnOK},
    {CPictureBrowserDlg::IDC_EDIT, &CPictureBrowserDlg::OnEdit},
    {CPictureBrowserDlg::IDC_COPY, &CPictureBrowserDlg::OnCopy},
    {CPictureBrowserDlg::IDC_RENAME, &CPictureBrowserDlg::OnRename},
    {CPictureBrowserDlg::IDC_DELETE, &CPictureBrowserDlg::OnDelete},
    {CPictureBrowserDlg::IDC_KEYWORD, &CPictureBrowserDlg::OnKeyword},
    {CPictureBrowserDlg::IDC_MAGNIFY, &CPictureBrowserDlg::OnMagnify},
    {CPictureBrowserDlg::IDC_HELP_WIZARD, &CPictureBrowserDlg::OnHelpWizard},
    {CPictureBrowserDlg::IDC_DONATE, &CPictureBrowserDlg::OnDonate},
    {CPictureBrowserDlg::IDC_MANAGE, &CPictureBrowserDlg::OnManage},
    {CPictureBrowserDlg::IDC_PRINT, &CPictureBrowserDlg::OnPrint},
    {CPictureBrowserDlg::IDC_SHARE, &CPictureBrowserDlg::OnShare},
    {CPictureBrowserDlg::IDC_EMAIL, &CPictureBrowserDlg::OnEmail},
    {CPictureBrowserDlg::IDC_UPLOAD, &CPictureBrowserDlg::OnUpload},
};

// The function keys, taken wherever the focus is in the window.
struct KeyRow {
    int key;
    void (CPictureBrowserDlg::*command)();
};
// A key listed here is consumed, so the control with the focus does not see it.
const KeyRow kKeys[] = {
    {Qt::Key_F1, &CPictureBrowserDlg::OnHelpWizard},
    {Qt::Key_F2, &CPictureBrowserDlg::OnAbout},
    {Qt::Key_F4, &CPictureBrowserDlg::ResizeAllPictures},
    {Qt::Key_F5, &CPictureBrowserDlg::OnExtendedPictureInfo},
};

struct ColumnRow {
    const char* title;
    int width;
};
// The order must match the texts FillPictureList gives each item: name, date, size.
constexpr ColumnRow kColumns[] = {{"File Name", 132}, {"Date", 77}, {"Size", 67}};

// The object name is the id in decimal, so 255 becomes "255".
QString objectNameOf(int id) {
    return QString::number(id);
}

// How soon a paint that left out a picture still decoding looks again.
constexpr std::chrono::milliseconds kRepaintWhileDecoding(40);

} // namespace

// The information page is a single file that is rewritten for each picture. Its name is appended
// without a separator, so the work folder has to end with one.
CPictureBrowserDlg::CPictureBrowserDlg(ViewerSettingsStore& storedSettings,
                                       KnownDrives& knownDrives, QWidget* parent)
    : host::ui::Dialog(parent),
      pagePath_(CAppFolders().GetWorkFolder() + QStringLiteral("picture.htm")),
      storedSettings_(storedSettings), knownDrives_(knownDrives), pictureFilter_(storedSettings) {
    // Until the main window hands its settings in, only the view choice has
    // a value.
    settings_.color.clear();
    settings_.effects.clear();
    settings_.folder.clear();
    settings_.filter.clear();
    setTemplateSize(667, 453);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The font comes before the controls, because the folder box's height and its number of
    // visible rows are measured from it.
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    createControls();
    // The function keys are taken wherever the focus is in the window.
    host::ui::filterWindowEvents(this, this);
}

CPictureBrowserDlg::~CPictureBrowserDlg() = default;

void CPictureBrowserDlg::SetViewerSettings(const ViewerSettings& settings) {
    settings_ = settings;
    // The number is derived from the name here. OnInitDialog later writes the name back from the
    // number, so effectIndex is the one that counts at opening.
    effectIndex = EffectNumberFromName(settings.effects);
}

// Creates the child controls once, from the constructor, and connects them. Their contents come
// later, in OnInitDialog.
void CPictureBrowserDlg::createControls() {
    folderBox_ = new ShownNameComboBox(this);
    folderBox_->setObjectName(objectNameOf(IDC_FOLDER));
    const QRect folderRect = dialogUnitsToPixels(7, 7, 653, 340);
    folderBox_->setGeometry(folderRect.x(), folderRect.y(), folderRect.width(),
                            folderBox_->sizeHint().height());
    // The template's height is that of the dropped-down list.
    folderBox_->setMaxVisibleItems((folderRect.height() - folderBox_->sizeHint().height()) /
                                   std::max(1, folderBox_->fontMetrics().height() + 4));
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex. Code that
    // changes the selection therefore calls OnSelchangeFolder itself.
    connect(folderBox_, &QComboBox::activated, this, [this] { OnSelchangeFolder(); });

    pictureList_ = new PictureListWidget(this);
    pictureList_->setObjectName(objectNameOf(IDC_PICTURES));
    pictureList_->setGeometry(dialogUnitsToPixels(7, 27, 202, 271));
    connect(pictureList_, &PictureListWidget::clickedAnywhere, this, [this] { OnClickList(); });
    connect(pictureList_, &PictureListWidget::keyDown, this,
            [this](int key) { OnKeydownList(key); });

    informationPane_ = new CWebBrowser2(this);
    informationPane_->setObjectName(objectNameOf(IDC_BROWSER));
    informationPane_->setGeometry(dialogUnitsToPixels(7, 362, 202, 87));
    connect(informationPane_, &CWebBrowser2::BeforeNavigate2, this,
            [this](const QString& url, bool* cancel) { OnBeforeNavigate2(url, cancel); });

    // The frame lets mouse clicks through, so they reach the window's mousePressEvent, which looks
    // for a thumbnail under them.
    auto* group = new QGroupBox(QStringLiteral("Picture"), this);
    group->setGeometry(dialogUnitsToPixels(212, 23, 448, 409));
    // The picture is painted by the window itself, inside the group's frame.
    group->setAttribute(Qt::WA_TransparentForMouseEvents);

    for (const ButtonPlace& place : kButtons) {
        auto* button = new QPushButton(QString::fromLatin1(place.text), this);
        button->setObjectName(objectNameOf(place.id));
        button->setGeometry(dialogUnitsToPixels(place.x, place.y, place.width, place.height));
        // Only View reacts to Enter. In a Qt dialog an auto-default button takes over Enter when
        // it gets the focus, so this is turned off for the others.
        button->setAutoDefault(place.id == IDC_VIEW);
        button->setDefault(place.id == IDC_VIEW);
    }
    for (const CommandRow& row : kCommands) {
        auto* button = control<QPushButton>(row.id);
        connect(button, &QPushButton::clicked, this,
                [this, command = row.command] { RunCommand(command); });
    }
}

// Fills the folder box first, then sets up the list's columns and shows the bookmark's folder, or
// the first one if there is no bookmark.
bool CPictureBrowserDlg::OnInitDialog() {
    busy_ = false;
    settings_.effects = EffectName(effectIndex);

    OpenCollection();

    // OpenCollection can already have listed a folder by way of SearchDrive. The list starts again
    // from empty here, and ShowFolder fills it below.
    pictureList_->clear();
    pictureList_->setColumnCount(int(std::size(kColumns)));
    QStringList titles;
    for (const ColumnRow& column : kColumns)
        titles << QString::fromLatin1(column.title);
    pictureList_->setHeaderLabels(titles);
    for (int c = 0; c < int(std::size(kColumns)); ++c)
        pictureList_->header()->resizeSection(c, kColumns[c].width);
    pictures_.clear();

    if (folders_.isEmpty()) {
        ShowListState(BrowserShows::NoFolder);
        WritePreviewPage(pagePath_, QString());
    } else {
        if (!settings_.bookmark.isEmpty())
            SelectBookmarkFolder();
        else
            folderBox_->setCurrentIndex(0);
        const QString entry = folderBox_->currentText();
        if (!entry.isEmpty()) {
            ShowFolder(entry);
            WritePreviewPage(pagePath_, pictures_.currentPath());
        }
    }
    informationPane_->Navigate(pagePath_);
    UpdateEditButton();
    SetTitle();

    // Queued so that started is emitted from the event loop, after this method has returned.
    host::ui::queueCall(this, [this] { Q_EMIT started(); });
    return false; // the focus stays where it was put
}

// The filter is copied into the caption, so this has to be called again after each change of
// settings_.filter.
void CPictureBrowserDlg::SetTitle() {
    setWindowTitle(QStringLiteral("All Pictures - current filter: ") + settings_.filter +
                   QStringLiteral("     F1 - help    F2 - release info    F4 - resize all "
                                  "pictures    F5 - get digital camera information"));
}

// Applies the button states and current row that belong to a situation. ShowFolder calls
// UpdateEditButton afterwards, because Edit also depends on the picture's type, which is not known
// here.
void CPictureBrowserDlg::ShowListState(BrowserShows shows) {
    const BrowserButtonStates states = ButtonStatesFor(shows);
    if (states.currentRow >= 0)
        SelectListRow(states.currentRow);
    applyEnabling(folderBox_, states.folderBox);
    for (int id : kPictureButtons)
        applyEnabling(control(id), states.pictureButtons);
    applyEnabling(control(IDC_EDIT), states.edit);
    pictures_.setCurrent(states.currentRow);
}

QString CPictureBrowserDlg::EffectName(int index) {
    return EffectNameFromNumber(index);
}

QString CPictureBrowserDlg::FolderOf(const QString& path) {
    return GetFolderPart(path);
}

QString CPictureBrowserDlg::LastFolderNameOf(const QString& path) {
    // The leading colons reach the free function; without them the method would call itself
    // without end.
    return ::LastFolderNameOf(path);
}

// The matcher reads the filter at each call, so it follows later changes, but it captures the
// browser and must not outlive it.
PictureMatcher CPictureBrowserDlg::pictureMatcher() {
    return [this](const QString& path, const host::files::FolderEntry& entry) {
        return IsCollectionPicture(pictureFilter_, settings_.filter, path, entry);
    };
}

// Brings the window in line with the box's selection. Whoever refills the box or selects a row in
// code calls this last.
void CPictureBrowserDlg::OnSelchangeFolder() {
    pictureList_->clear();
    pictures_.clear();
    const int index = folderBox_->currentIndex();
    if (index < 0) {
        ShowListState(BrowserShows::NoFolder);
        RedrawPictureArea();
        ShowPreviewPage(QString());
        return;
    }
    const QString entry = folderBox_->itemText(index);
    if (entry.isEmpty()) {
        // An empty line of view.ini names no folder. The list is empty now, so
        // nothing may still act on a row of the folder shown before.
        ShowListState(BrowserShows::NoPicture);
        RedrawPictureArea();
        return;
    }
    ShowFolder(entry);
    // Without pictures the page tells of the folder itself.
    ShowPreviewPage(pictures_.isEmpty() ? entry : pictures_.pathOf(0));
}

// Makes the folder the bookmark, lists it and shows its first picture if there is one. The
// information page is left to the callers, since OnInitDialog and OnSelchangeFolder load it at
// different moments.
void CPictureBrowserDlg::ShowFolder(const QString& folder) {
    settings_.bookmark = folder;
    FillPictureList(folder);
    if (!pictures_.isEmpty()) {
        ShowListState(BrowserShows::FirstPicture);
        pictureList_->setFocus();
    } else {
        ShowListState(BrowserShows::NoPicture);
    }
    UpdateEditButton();
    RedrawPictureArea();
}

// The items are added in the order of pictures_.rows(), so a row number means the same picture in
// both. Sorting the widget alone would break that.
bool CPictureBrowserDlg::FillPictureList(const QString& folder) {
    pictureList_->clear();
    const bool listed = pictures_.list(folder, pictureMatcher());
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(pictures_.count()));
    for (const PictureRow& row : pictures_.rows())
        items << new QTreeWidgetItem(QStringList{row.fileName, row.date, row.size});
    pictureList_->addTopLevelItems(items);
    return listed;
}

void CPictureBrowserDlg::SelectListRow(int row) {
    QTreeWidgetItem* item = pictureList_->topLevelItem(row);
    // There is no item for -1 or a row past the end, and then the selection is cleared.
    if (!item) {
        pictureList_->clearSelection();
        return;
    }
    pictureList_->setCurrentItem(item);
    item->setSelected(true);
    pictureList_->scrollToItem(item);
}

void CPictureBrowserDlg::ShowPreviewPage(const QString& picturePath) {
    // The page must be written before Navigate, which loads that same file.
    WritePreviewPage(pagePath_, picturePath);
    informationPane_->Navigate(pagePath_);
}

void CPictureBrowserDlg::ShowCurrentRow() {
    RedrawPictureArea();
    ShowPreviewPage(pictures_.currentPath());
    UpdateEditButton();
}

// A click on a row makes it the current picture. A click that leaves no row selected puts the
// highlight back on the current picture, as long as there are pictures.
void CPictureBrowserDlg::OnClickList() {
    const int row = pictureList_->selectedRow();
    if (row < 0) {
        if (pictures_.isEmpty()) {
            pictures_.setCurrent(-1);
            RedrawPictureArea();
            ShowPreviewPage(QString());
        } else {
            SelectListRow(pictures_.current());
        }
        return;
    }
    pictures_.setCurrent(row);
    ShowCurrentRow();
}

void CPictureBrowserDlg::OnKeydownList(int key) {
    if (key == Qt::Key_Down)
        SelectNext(RowStep::One);
    else if (key == Qt::Key_Up)
        SelectPrevious(RowStep::One);
    else if (key == Qt::Key_Delete)
        RunCommand(&CPictureBrowserDlg::OnDelete);
}

void CPictureBrowserDlg::SelectNext(RowStep step) {
    // When no step is possible nothing is redrawn and the page is not loaded again.
    if (pictures_.stepForward(int(step)))
        ShowCurrentRow();
}

void CPictureBrowserDlg::SelectPrevious(RowStep step) {
    if (pictures_.stepBack(int(step)))
        ShowCurrentRow();
}

void CPictureBrowserDlg::mousePressEvent(QMouseEvent* event) {
    // The sign gives the direction and the size the distance: 2 is two pictures forward, -1 one
    // back, and 0 means that no thumbnail was hit.
    const int step = layout::thumbnailClickStep(pictures_.count(), pictures_.current(),
                                                event->position().toPoint());
    if (step > 0)
        SelectNext(step == 2 ? RowStep::Two : RowStep::One);
    else if (step < 0)
        SelectPrevious(step == -2 ? RowStep::Two : RowStep::One);
    // SelectNext and SelectPrevious move only the current picture, so the list's highlight is
    // brought along here.
    if (step != 0)
        SelectListRow(pictures_.current());
    host::ui::Dialog::mousePressEvent(event);
}

void CPictureBrowserDlg::UpdateEditButton() {
    const QString path = pictures_.currentPath();
    // Five characters is the shortest name with a three-letter extension, as in a.jpg.
    control(IDC_EDIT)->setEnabled(pictures_.current() >= 0 && path.size() >= 5 &&
                                  IsPictureFileName(path));
}

void CPictureBrowserDlg::OnBeforeNavigate2(const QString& url, bool* cancel) {
    // cancel is only ever set to true here, so a refusal made elsewhere stays in force.
    if (PageGuardCancels(PageOwner::PictureBrowser, url))
        *cancel = true;
}

bool CPictureBrowserDlg::eventFilter(QObject* watched, QEvent* event) {
    // The window test leaves keys typed in another window, such as an open dialog, to that window.
    // The widget test has to come first because it makes the cast valid.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        if (PreTranslateMessage(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return host::ui::Dialog::eventFilter(watched, event);
}

// Returns true for a listed key even if its command did nothing, for instance without a current
// picture.
bool CPictureBrowserDlg::PreTranslateMessage(QKeyEvent* key) {
    for (const KeyRow& row : kKeys) {
        if (key->key() == row.key) {
            RunCommand(row.command);
            return true;
        }
    }
    return false;
}

void CPictureBrowserDlg::RedrawPictureArea() {
    // The pictures start decoding now, so the paint that follows finds
    // them under way (at start-up, while the window is still being shown).
    pictureArea_.prepare(pictures_);
    update(layout::kPictureArea);
    update(layout::kThumbnailArea);
}

// Gathers name, folder, keyword and size of a picture into the information page. The path may also
// be empty or name a folder without pictures; the size is then left out.
void CPictureBrowserDlg::WritePreviewPage(const QString& pagePath, const QString& picturePath) {
    PictureInfo info;
    info.fileName = GetFileNamePart(picturePath);
    info.folderName = LastFolderNameOf(FolderOf(picturePath));
    // This also makes the picture the keyword store's current path.
    info.keyword = pictureFilter_.keywordStore.FindKeyword(picturePath);
    if (picturePath.size() > 3 && IsPictureFileName(picturePath)) {
        const QSize size = pictureArea_.pictureSize(picturePath);
        // An image whose size cannot be found keeps the resolution unset, so no 0 by 0 is passed
        // on.
        if (size.width() > 0 && size.height() > 0)
            info.resolution = size;
    }
    info.color = settings_.color;
    info.effects = settings_.effects;
    WriteGeneratedPage(pagePath, PictureInfoPageText(info)).ignore(host::Because::PageOnlyShown);
}

void CPictureBrowserDlg::paintEvent(QPaintEvent* event) {
    host::ui::Dialog::paintEvent(event);
    if (pictures_.current() < 0)
        return;
    QPainter painter(this);
    // While a picture is still decoding, paint returns false and another round follows after 40
    // ms, until all of them could be drawn. The timer is bound to the window, so a destroyed
    // browser gets no late call.
    if (!pictureArea_.paint(painter, pictures_))
        QTimer::singleShot(kRepaintWhileDecoding, this, [this] { RedrawPictureArea(); });
}
