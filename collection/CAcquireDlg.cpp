/*
 * Carries an acquisition from the choice of a source to the list of saved files. OnInitDialog
 * fills the source list and makes the first source current; OnAcquire asks, checks the device,
 * sets its options, acquires, and leaves the writing to SaveAcquiredPictures, which names files
 * from prefix_ and a number inside destination_. The chosen source is held twice, in
 * selectedSource_ and as the current source of twain_, and the two have to change together.
 * OnSetDestination and OnRename change the members first and then call MembersToControls to bring
 * the controls into line.
 */
#include "CAcquireDlg.h"

#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "PathParts.h"
#include "PictureSizeText.h"
#include "ResultList.h"
#include "ShownNames.h"
#include "ToolDestination.h"
#include "WaitCursor.h"
#include "files/Files.h"
#include "ui/DialogControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using host::scan::SourceFault;
using host::ui::placeControl;

namespace {

constexpr int kPathLimit = 500;
constexpr int kJpegQuality = 100;

// In each message the first text is the HTML form and the second the plain one, so markup belongs
// in the first only.
const MessageText kConnect = {
    "Please connect and turn on your:<p> scanner or camera or webcam now.",
    "Please connect and turn on your scanner/camera/webcam now.    "};
const MessageText kOffline = {"Device is not connected or is not on.   ",
                              "Device is not connected or is not on.   "};
const MessageText kDeleteFailed = {"Folder does not contain pictures.   ",
                                   "Folder does not contain pictures.   "};

// What a source that stopped early is reported with; the pictures it gave
// before are saved all the same.
struct FaultRow {
    SourceFault fault;
    MessageText text;
};
// OnAcquire looks the last fault up here once the pictures are saved; a value without a row brings
// no message.
const FaultRow kFaults[] = {
    {SourceFault::Offline, kOffline},
    {SourceFault::Busy,
     {"The device is in use by another program.   ",
      "The device is in use by another program.   "}},
    {SourceFault::Jammed,
     {"The document feeder is jammed.   ", "The document feeder is jammed.   "}},
    {SourceFault::NoDocuments,
     {"The document feeder is empty.   ", "The document feeder is empty.   "}},
    {SourceFault::CoverOpen,
     {"The cover of the scanner is open.   ", "The cover of the scanner is open.   "}},
    {SourceFault::DeviceError,
     {"The device could not take the picture.   ", "The device could not take the picture.   "}},
};

} // namespace

CAcquireDlg::CAcquireDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::None, parent), twain_(host::scan::machineSources()) {
    setWindowTitle(QStringLiteral("Acquire Pictures from scanners and webcams"));
    setTemplateSize(412, 243);
    // Fixes the size that setTemplateSize has just given, so the two calls have to stay in this
    // order.
    setFixedSize(size());
    createControls();
}

void CAcquireDlg::createControls() {
    placeControl(new QLabel(QStringLiteral("Select Source:"), this), -1, 7, 9, 58, 9);
    sourceList_ = placeControl(new QComboBox(this), IDC_SOURCES, 67, 7, 338, 14);
    auto* setDestination = placeControl(new QPushButton(QStringLiteral("Set Destination"), this),
                                        IDC_SET_DESTINATION, 7, 27, 66, 14);
    auto* deletePictures = placeControl(new QPushButton(QStringLiteral("Delete Pictures"), this),
                                        IDC_DELETE_PICTURES, 77, 27, 66, 14);
    renameBox_ = placeControl(new QCheckBox(QStringLiteral("Rename Acquired Pictures"), this),
                              IDC_RENAME, 149, 29, 120, 10);
    destinationEdit_ = placeControl(new QLineEdit(this), IDC_DESTINATION, 7, 45, 398, 14);
    destinationEdit_->setMaxLength(kPathLimit);
    // The box shows ShownName of the destination rather than the path itself, so its text is not
    // read back into destination_.
    destinationEdit_->setReadOnly(true);
    resultList_ = placeControl(
        new ResultList(this, {{QStringLiteral("Picture"), 510}, {QStringLiteral("Size"), 80}}),
        IDC_RESULTS, 7, 65, 398, 150);
    const auto [acquire, help, close] =
        host::ui::placeButtonRow(this, 222,
                                 {{QStringLiteral("Acquire Pictures"), IDC_ACQUIRE, 7, 70},
                                  {QStringLiteral("Help"), IDC_HELP_BUTTON, 181},
                                  {QStringLiteral("Close"), IDC_CLOSE, 355}});
    connect(acquire, &QPushButton::clicked, this, [this] { OnAcquire(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(setDestination, &QPushButton::clicked, this, [this] { OnSetDestination(); });
    connect(deletePictures, &QPushButton::clicked, this, [this] { OnDeletePictures(); });
    connect(renameBox_, &QCheckBox::toggled, this, [this] { OnRename(); });
    // Qt emits activated for a choice by the user, not for setCurrentIndex, so MembersToControls
    // can set the index without coming back through OnSelectSource.
    connect(sourceList_, &QComboBox::activated, this, [this](int index) { OnSelectSource(index); });
}

void CAcquireDlg::MembersToControls() {
    destinationEdit_->setText(ShownName(destination_));
    host::ui::setCheckedQuietly(renameBox_, renameFlag_ != 0);
    if (selectedSource_ >= 0)
        sourceList_->setCurrentIndex(selectedSource_);
}

bool CAcquireDlg::OnInitDialog() {
    const ToolDestination dated = MakeDatedDestination(destination_);
    ReportMessage(kConnect);
    control(IDC_ACQUIRE)->setEnabled(false);
    sourceList_->clear();
    {
        WaitCursor wait;
        twain_.Create();
    }
    const long count = twain_.GetSourceCount();
    for (long i = 0; i < count; ++i) {
        twain_.SetCurrentSource(i);
        // A source counts as a scanner only when both values differ from -1; if either one is -1,
        // it is listed as a camera or webcam.
        const bool scanner = twain_.GetDouble31() != -1 && twain_.GetDouble32() != -1;
        sourceList_->addItem(
            (scanner ? QStringLiteral("Scanner: ") : QStringLiteral("Digital Camera or Webcam: ")) +
            twain_.GetSourceName(i));
    }
    if (count > 0) {
        selectedSource_ = 0;
        // The loop above leaves the last source current, so the first has to be selected again to
        // agree with selectedSource_.
        twain_.SetCurrentSource(0);
        control(IDC_ACQUIRE)->setEnabled(true);
    } else {
        // Without a source selectedSource_ stays -1, and the Acquire button stays disabled from
        // above.
        for (int id : {IDC_SOURCES, IDC_SET_DESTINATION, IDC_DELETE_PICTURES})
            control(id)->setEnabled(false);
    }
    // From here on GetDestinationFolder gives this folder in place of the initial one, whether or
    // not a picture is acquired. fallback_ is kept apart for ChooseDestination and does not follow
    // later choices.
    destination_ = dated.destination;
    fallback_ = dated.fallback;
    MembersToControls();
    return true;
}

void CAcquireDlg::OnSelectSource(int index) {
    selectedSource_ = index;
    twain_.SetCurrentSource(index);
}

void CAcquireDlg::OnAcquire() {
    // OnOK leads here as well as the button, so the method tests for a source itself instead of
    // relying on the button being disabled.
    if (selectedSource_ < 0)
        return;
    if (!AskQuestion(
            QStringLiteral("Are you sure you want to acquire pictures?    \n\nSource: \t") +
            twain_.GetSourceName(twain_.GetCurrentSource()) + QStringLiteral("    ")))
        return;
    // Tested before any option is set or the result list is cleared, so an offline device leaves
    // the earlier results on show.
    if (!twain_.GetDeviceOnline()) {
        ReportMessage(kOffline);
        return;
    }
    {
        WaitCursor wait;
        twain_.PutBool7(true);
        twain_.PutBool6(true);
        twain_.PutLong16(kJpegQuality);
        // Each of these options is written only when its getter reports true; the two puts in the
        // last block both depend on GetBool52.
        if (twain_.GetBool62())
            twain_.PutBool62(true);
        if (twain_.GetBool71())
            twain_.PutBool71(true);
        if (twain_.GetBool52()) {
            twain_.PutBool54(true);
            twain_.PutBool58(true);
        }
        twain_.SetAppName(QStringLiteral("Orvane"));
        twain_.Acquire();
        // Runs inside the scope so that the wait cursor covers the saving too, and before the
        // fault is reported, so that a message does not hold up the writing of the files.
        SaveAcquiredPictures();
    }
    for (const FaultRow& row : kFaults) {
        if (row.fault == twain_.GetLastFault())
            ReportMessage(row.text);
    }
}

void CAcquireDlg::SaveAcquiredPictures() {
    const long count = twain_.GetImageCount();
    // When no image came, the earlier results stay listed and changed keeps its value.
    if (count < 1)
        return;
    resultList_->Clear();
    changed = 1;
    // Numbers already taken in the destination are passed over, so no
    // acquisition replaces a picture of an earlier one.
    int number = 1;
    // Images are numbered from 1 to count, unlike the sources, which start at 0.
    for (long i = 1; i <= count; ++i) {
        twain_.SetImageIndex(i);
        QString path;
        for (;;) {
            // The number goes up with every name tried, not with every picture saved. If 1.jpg and
            // 3.jpg exist and prefix_ is empty, two images become 2.jpg and 4.jpg.
            path = PathInFolder(destination_,
                                prefix_ + QString::number(number++) + QStringLiteral(".jpg"));
            if (host::files::exists(path))
                continue;
            // A file may still appear between the test above and the save; SaveImage then answers
            // ERROR_FILE_EXISTS and the next number is tried. Any other result, success or
            // failure, ends the search for a name.
            if (twain_.SaveImage(path).code() != host::ERROR_FILE_EXISTS)
                break;
        }
        const host::Result<host::files::FileInfo> info = host::files::fileInfo(path);
        // A file whose information cannot be read is listed with a size of 0.
        const qint64 size = info ? info->size : 0;
        resultList_->AppendRow({path, PictureSizeText(size)});
        // The loop does not go back to the event loop between pictures, so the rows are painted
        // here as they are added.
        resultList_->PaintNewRows();
    }
}

void CAcquireDlg::OnSetDestination() {
    const std::optional<QString> chosen =
        ChooseDestination(QStringLiteral("Select Transfer To Location..."), fallback_);
    if (!chosen)
        return;
    // Only later acquisitions go to the new folder; files saved before stay where they are, and
    // their rows stay listed.
    destination_ = *chosen;
    MembersToControls();
}

void CAcquireDlg::OnDeletePictures() {
    if (destination_.isEmpty())
        return;
    // When this returns false, the result list and the changed flag are left as they were.
    if (!DeleteDestinationPictures(destination_, kDeleteFailed))
        return;
    control(IDC_ACQUIRE)->setEnabled(true);
    resultList_->Clear();
    changed = 1;
}

void CAcquireDlg::OnRename() {
    if (!renameBox_->isChecked()) {
        renameFlag_ = 0;
        prefix_.clear();
        MembersToControls();
        return;
    }
    prefix_ = AskPrefix(this, QStringLiteral("C:\\"));
    // An empty prefix counts as no renaming: the flag goes back to 0 and MembersToControls clears
    // the check box again.
    renameFlag_ = prefix_.isEmpty() ? 0 : 1;
    MembersToControls();
}

void CAcquireDlg::OnHelp() {
    ShowHelpPage(
        QStringLiteral("Acquire Pictures"),
        {{QStringLiteral("black"),
          QStringLiteral(
              "Use Acquire Pictures to scan and/or download pictures from scanners, webcams and "
              "digital cameras with Twain support. Start by selecting your source (a scanner, a "
              "webcam or a digital camera), then set your destination folder by using the Set "
              "Destination button. (You can empty the destination folder by using the Delete "
              "Pictures button.) Finally click on the Acquire Pictures button. If your scanner "
              "has an automatic document feeder (ADF) you can scan all your pictures at once.")},
         {QStringLiteral("red"),
          QStringLiteral("Tip: to rename your pictures from 1.jpg (default setting) to "
                         "NewCar.jpg use Rename Acquired Pictures option.")}},
        840, 350);
}

void CAcquireDlg::OnCancel() {
    resultList_->Clear();
    // The dialog ends with IDCANCEL even after a successful acquisition, so the caller has to look
    // at changed, not at the result of the dialog.
    EndDialog(host::ui::IDCANCEL);
}
