/*
 * Lets the user line up pictures in a list and joins them, in list order, into one panorama that
 * replaces the working copy. The list rows hold the paths, and selected_ mirrors the current row;
 * code that changes rows blocks the list's signals, then calls SelectRow and ApplyButtonRule to
 * bring preview and buttons up to date. The preview is only marked stale on a change and is
 * rendered at the next paint. Saving renders to a temp file first and swaps it in only when that
 * worked, while Cancel removes a temp file left by a failed attempt.
 */
#include "CPanoramaDlg.h"

#include "CAppFolders.h"
#include "CRecentFolders.h"
#include "CaptionText.h"
#include "EditFiles.h"
#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "Panorama.h"
#include "ShownNames.h"
#include "WaitCursor.h"
#include "files/Files.h"
#include "gfx/Bitmap.h"
#include "gfx/Graphics.h"
#include "gfx/PictureFile.h"
#include "ui/DialogControls.h"
#include "ui/MessageBox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

using host::ui::placeControl;
using namespace host::gfx;
namespace files = host::files;

namespace {

using Dlg = CPanoramaDlg;

// The preview's box, frame included, redrawn after every change.
const QRect kPreviewArea(QPoint(338, 48), QPoint(645, 365));
// What a dropped name may hold, as the platform's buffer did.
constexpr int kLongestDroppedPath = 260;

// The hint's read-only edit holds this much.
constexpr int kLongestHint = 150;

const QString kSaveFailed = QStringLiteral("Unable to save your panorama view.");

// One row describes a button completely, handler included; the constructor places and connects the
// buttons from this table.
struct ButtonRow {
    int id;
    const char* text;
    int x, y;
    void (Dlg::*handler)();
};
const ButtonRow kButtons[] = {
    {Dlg::IDC_ADD, "Add", 7, 243, &Dlg::OnAdd},
    {Dlg::IDC_DELETE, "Delete", 61, 243, &Dlg::OnDelete},
    {Dlg::IDC_MOVE_UP, "Move Up", 115, 243, &Dlg::OnMoveUp},
    {Dlg::IDC_MOVE_DOWN, "Move Down", 169, 243, &Dlg::OnMoveDown},
};

// The texts with four trailing blanks in their plain form.
void report(const QString& text) {
    ReportMessage(text, text + QStringLiteral("    "));
}
// A text built at run time from a path: escaped for the page, as it is in
// the plain box.
void reportBuilt(const QString& text) {
    ReportMessage(HtmlEscape(text), text);
}

QString lastPictureFolder() {
    const QString folder = CRecentFolders().GetPictureFolder();
    return folder.isEmpty() ? QStringLiteral("C:\\My Documents\\") : folder;
}

} // namespace

// Builds the controls and their connections; the rows, the panorama size and the temp path are set
// in OnInitDialog.
CPanoramaDlg::CPanoramaDlg(QWidget* parent)
    : PictureOptionDialog(parent), list_(new QTreeWidget(this)) {
    setWindowTitle(QStringLiteral("Panorama View From Multiple Pictures Stitched Together"));
    setTemplateSize(445, 262);
    setFixedSize(size());
    placeControl(list_, IDC_LIST, 7, 36, 205, 201);
    list_->setColumnCount(1);
    list_->setHeaderLabels({QStringLiteral("Pictures")});
    // The rows keep the paths the panorama is made of and show their names
    // with their real characters.
    ShowRealNames(list_);
    list_->header()->resizeSection(0, 280);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->installEventFilter(this);
    // Handles row changes made by the user with mouse or keys. The changes made by SelectRow,
    // OnDelete and SwapRows do not arrive here, because they block the list's signals.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
        const int row =
            list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
        if (row == selected_)
            return;
        selected_ = row;
        RedrawPreview();
        ApplyButtonRule();
    });
    for (const ButtonRow& row : kButtons) {
        auto* button = placeControl(new QPushButton(QString::fromLatin1(row.text), this), row.id,
                                    row.x, row.y, 50, 14);
        // Push buttons in a dialog are auto-default in Qt, so without this Enter could press one
        // of them.
        button->setAutoDefault(false);
        // The table row is captured by value, and its member pointer is called on this dialog.
        connect(button, &QPushButton::clicked, this, [this, row] { (this->*row.handler)(); });
    }
    addEndRow(243,
              {{QStringLiteral("Save"), IDC_SAVE, 334}, {QStringLiteral("Close"), IDC_CLOSE, 388}});
}

bool CPanoramaDlg::OnInitDialog() {
    placeControl(BlueCaptionText(this,
                                 QStringLiteral("Pictures are stitched together in the order "
                                                "specified. To change current order, use Move Up "
                                                "and Move Down buttons."),
                                 kLongestHint),
                 IDC_HINT, 7, 4, 205, 30);
    // A quality outside 1 to 100, such as 0, becomes 100 before OnOK passes it to RenderPanorama.
    if (quality < 1 || quality > 100)
        quality = 100;
    list_->clear();
    selected_ = -1;
    if (!workingCopyPath_.isEmpty()) {
        AppendRow(workingCopyPath_);
        SelectRow(0);
        if (workingCopyPath_.right(4).toLower() == QLatin1String(".jpg")) {
            // An invalid QSize is -1 by -1, so negative sides are raised to 0. This size is what
            // added pictures are checked against and what the panorama is rendered with.
            const QSize size = host::gfx::pictureSize(workingCopyPath_);
            panoramaSize_ = QSize(std::max(0, size.width()), std::max(0, size.height()));
        }
        tempPath_ = TempPathFor(workingCopyPath_);
    }
    // ApplyButtonRule changes nothing while the list is empty, so Delete is set separately here.
    control(IDC_DELETE)->setEnabled(list_->topLevelItemCount() > 0);
    ApplyButtonRule();
    setAcceptDrops(true);
    return true;
}

// Returns the paths from top to bottom, which is the order they are stitched in. The list is built
// anew on each call and so reflects the rows as they are now.
QStringList CPanoramaDlg::rows() const {
    QStringList paths;
    for (int row = 0; row < list_->topLevelItemCount(); ++row)
        paths << list_->topLevelItem(row)->text(0);
    return paths;
}

void CPanoramaDlg::AppendRow(const QString& path) {
    list_->addTopLevelItem(new QTreeWidgetItem(QStringList{path}));
}

void CPanoramaDlg::SelectRow(int row) {
    // An index outside the list gives a null item, which clears the selection and sets selected_
    // to -1. That is how an emptied list is handled after a delete.
    QTreeWidgetItem* item = list_->topLevelItem(row);
    selected_ = item ? row : -1;
    {
        const QSignalBlocker quiet(list_);
        list_->setCurrentItem(item);
    }
    // Redraws even when the row number is unchanged, because another picture may now stand in that
    // row. The buttons are left to the caller, which runs ApplyButtonRule afterwards.
    RedrawPreview();
}

void CPanoramaDlg::ApplyButtonRule() {
    const int count = list_->topLevelItemCount();
    if (count < 1)
        return;
    // Without the test for a selection, value(-1) would give an empty string, and that would match
    // an empty working copy path.
    const bool workingCopy = selected_ >= 0 && rows().value(selected_) == workingCopyPath_;
    const PanoramaButtons buttons = PanoramaButtonRule(count, selected_, workingCopy);
    control(IDC_DELETE)->setEnabled(buttons.deleteButton);
    control(IDC_ADD)->setEnabled(buttons.add);
    control(IDC_MOVE_UP)->setEnabled(buttons.moveUp);
    control(IDC_MOVE_DOWN)->setEnabled(buttons.moveDown);
}

// Adds one picked picture at the end of the list without selecting it. The button states are
// refreshed and the current directory is set to the work folder even when the picker was
// cancelled.
void CPanoramaDlg::OnAdd() {
    const QStringList chosen = host::ui::pickOpenFiles(QStringLiteral("Select Picture"),
                                                       QStringLiteral("Picture (*.jpg)|*.jpg||"),
                                                       lastPictureFolder(), false);
    if (!chosen.isEmpty()) {
        const QString path = chosen.first();
        {
            CRecentFolders recent; // written back to folder.ini as it ends
            recent.SetPictureFolderFromPath(path);
        }
        // An empty text means the picture may be added; otherwise the text is the reason shown to
        // the user.
        const QString refusal = PanoramaAddRefusal(path, rows(), host::gfx::pictureSize(path),
                                                   panoramaSize_, PanoramaSource::Picked);
        if (refusal.isEmpty())
            AppendRow(path);
        else
            reportBuilt(refusal);
    }
    control(IDC_DELETE)->setEnabled(list_->topLevelItemCount() > 0);
    ApplyButtonRule();
    files::setCurrentDirectory(CAppFolders().GetWorkFolder()).ignore(host::Because::BestEffort);
}

// Adds what it can and reports refused pictures one by one. rows() is read again for each path, so
// a check also sees the pictures this same drop has already added.
void CPanoramaDlg::OnDropFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        // Skipped without a message: a path of 260 characters is still taken, one of 261 is not.
        if (path.isEmpty() || path.size() > kLongestDroppedPath)
            continue;
        const QString refusal = PanoramaAddRefusal(path, rows(), host::gfx::pictureSize(path),
                                                   panoramaSize_, PanoramaSource::Dropped);
        if (refusal.isEmpty())
            AppendRow(path);
        else
            reportBuilt(refusal);
    }
    const int count = list_->topLevelItemCount();
    // A lone row is selected at once, so a picture dropped into an empty list shows its preview.
    if (count == 1)
        SelectRow(0);
    if (count > 1)
        control(IDC_SAVE)->setEnabled(true);
    ApplyButtonRule();
}

void CPanoramaDlg::OnDelete() {
    if (selected_ < 0 || selected_ >= list_->topLevelItemCount())
        return;
    // The working copy is recognised by its path, not its position, since it can be moved away
    // from the first row.
    if (rows().value(selected_) == workingCopyPath_) {
        report(QStringLiteral("Your original panorama picture can't be deleted."));
        return;
    }
    const int deleted = selected_;
    {
        // The list picks a row of its own for the one taken out; the row
        // before it is the one selected.
        const QSignalBlocker quiet(list_);
        // takeTopLevelItem hands the item over to the caller, so deleting it here frees it.
        delete list_->takeTopLevelItem(deleted);
    }
    if (list_->topLevelItemCount() == 0)
        control(IDC_DELETE)->setEnabled(false);
    // Deleting row 2 selects row 1, and deleting row 0 selects the new row 0. If no row is left,
    // SelectRow finds no item and clears the preview.
    SelectRow(std::max(0, deleted - 1));
    ApplyButtonRule();
}

// The two rows must be neighbours, in either order, because the rows taken out are `first` and the
// one right after it. Indexes outside the list change nothing.
void CPanoramaDlg::SwapRows(int row, int other) {
    if (row < 0 || other < 0 || row >= list_->topLevelItemCount() ||
        other >= list_->topLevelItemCount())
        return;
    // Taking items out moves the list's current row; with signals blocked, selected_ keeps its old
    // value, which OnMoveUp and OnMoveDown still need for their next step.
    const QSignalBlocker quiet(list_);
    const int first = std::min(row, other);
    // The lower row goes first so that the index of the upper one stays valid. For rows 1 and 2,
    // the old row 2 is put back at 1 and the old row 1 at 2.
    QTreeWidgetItem* lower = list_->takeTopLevelItem(first + 1);
    QTreeWidgetItem* upper = list_->takeTopLevelItem(first);
    list_->insertTopLevelItem(first, lower);
    list_->insertTopLevelItem(first + 1, upper);
}

void CPanoramaDlg::OnMoveUp() {
    // Stops both for no selection (-1) and for the top row, which has nowhere to go.
    if (selected_ < 1)
        return;
    SwapRows(selected_, selected_ - 1);
    SelectRow(selected_ - 1);
    ApplyButtonRule();
}

void CPanoramaDlg::OnMoveDown() {
    if (selected_ < 0 || selected_ >= list_->topLevelItemCount() - 1)
        return;
    SwapRows(selected_, selected_ + 1);
    // The selection follows the moved picture, so pressing the button again moves the same one
    // further.
    SelectRow(selected_ + 1);
    ApplyButtonRule();
}

bool CPanoramaDlg::eventFilter(QObject* watched, QEvent* event) {
    // The list's arrows move the selection by themselves; its Delete key
    // runs Delete.
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        OnDelete();
        return true;
    }
    return PictureOptionDialog::eventFilter(watched, event);
}

void CPanoramaDlg::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers the drop only if the drag was accepted on entering.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CPanoramaDlg::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // Links that are not local files are left out, as the later steps work on paths.
        if (url.isLocalFile())
            paths << files::windowsPath(url.toLocalFile());
    }
    event->acceptProposedAction();
    OnDropFiles(paths);
}

// Only marks the preview and asks for a repaint, so several changes before the next paint cost one
// decoding.
void CPanoramaDlg::RedrawPreview() {
    previewStale_ = true;
    update(kPreviewArea);
}

void CPanoramaDlg::RenderPreview() {
    // Cleared first, so each early return below leaves a null image and paintEvent draws no
    // preview.
    preview_ = QImage();
    if (selected_ < 0)
        return;
    const QString path = rows().value(selected_);
    const QSize size = host::gfx::pictureSize(path);
    const DisplayPlacement placed = PanoramaPreviewPlacement(size);
    if (placed.width < 1 || placed.height < 1)
        return;
    const Bitmap decoded = Bitmap::fromImage(
        host::gfx::loadPictureForDisplay(path, QSize(placed.width, placed.height)));
    Bitmap shown(placed.width, placed.height, PixelFormat::Argb32);
    {
        // The drawing surface ends with this block, before the bitmap it draws on is read for the
        // preview.
        Graphics surface(shown);
        if (surface.drawImage(decoded, QRectF(0, 0, placed.width, placed.height)) !=
            GraphicsStatus::Ok)
            return;
    }
    preview_ = CachedBitmap(shown).image();
    previewAt_ = QPoint(placed.x, placed.y);
}

void CPanoramaDlg::paintEvent(QPaintEvent* event) {
    PictureOptionDialog::paintEvent(event);
    if (previewStale_) {
        RenderPreview();
        // Cleared even when rendering gave no image; otherwise an unreadable picture would be
        // decoded again at every repaint.
        previewStale_ = false;
    }
    if (preview_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(previewAt_, preview_);
}

// Deletes the temp file only if OnOK has rendered one that was not yet moved into place, and may
// be called more than once.
void CPanoramaDlg::RemoveTempFile() {
    if (tempWritten_)
        RemoveWorkFile(tempPath_);
    tempWritten_ = false;
}

// Checks the count, renders to the temp file, replaces the working copy and closes. A failure up
// to the replacement shows a message and keeps the window open with its rows intact.
void CPanoramaDlg::OnOK() {
    const int count = list_->topLevelItemCount();
    const QString refusal = PanoramaCountRefusal(count);
    if (!refusal.isEmpty()) {
        report(refusal);
        return;
    }
    PanoramaResult rendered;
    {
        WaitCursor wait;
        rendered = RenderPanorama(rows(), panoramaSize_, workingCopyPath_, tempPath_, quality);
    }
    // Set before the results are handled, so if replacing the working copy fails, OnCancel still
    // knows there is a temp file to remove.
    tempWritten_ = rendered == PanoramaResult::Rendered;
    // A panorama that was not made leaves the working copy as it was; the
    // user is told and may take pictures out, instead of the window
    // closing as if it had worked.
    if (rendered == PanoramaResult::TooLarge) {
        // The pictures stand side by side, so the width is the count times one picture's width:
        // three of 4000 x 3000 are reported as 12000 x 3000. The product is taken in 64 bits
        // because it may not fit an int.
        const QString size = QString::number(qint64(count) * panoramaSize_.width()) +
                             QStringLiteral(" x ") + QString::number(panoramaSize_.height());
        ReportMessage(QStringLiteral("Your panorama view would be ") + size +
                          QStringLiteral(" pixels: too large for one picture.<p>Please use "
                                         "fewer pictures."),
                      QStringLiteral("Your panorama view would be ") + size +
                          QStringLiteral(" pixels: too large for one picture.\nPlease use "
                                         "fewer pictures.    "));
        return;
    }
    if (rendered != PanoramaResult::Rendered) {
        report(kSaveFailed);
        return;
    }
    EditPaths paths;
    paths.workingCopy = workingCopyPath_;
    // The working copy is touched only here, after a complete panorama exists in the temp file.
    if (!ReplaceWorkingCopy(paths, tempPath_).ok()) {
        report(kSaveFailed);
        return;
    }
    // The working copy holds the panorama now: a temp file that stays is
    // reported, but the window ends as saved, or the editor would show and
    // keep the picture it had as if nothing had changed.
    files::makeWritable(tempPath_).ignore(host::Because::NextStepReports);
    if (!files::deleteFile(tempPath_).ok())
        report(kSaveFailed);
    tempWritten_ = false;
    preview_ = QImage();
    EndDialog(host::ui::IDOK);
}

void CPanoramaDlg::OnCancel() {
    preview_ = QImage();
    // Must come before the dialog ends as cancelled, so that a panorama rendered but not put in
    // place does not stay in the temp path.
    RemoveTempFile();
    EndDialog(host::ui::IDCANCEL);
}
