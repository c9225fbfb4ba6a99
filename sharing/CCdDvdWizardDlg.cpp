/*
 * Lets the user pick a writer and carries out one burn or erase at a time on a worker thread.
 * StartRun locks the controls, copies what the run needs and starts the thread, which shows its
 * status, result and progress through calls that WindowReport queues to the window. The last of
 * these is OnRunEnded, which joins the thread and unlocks the controls. A joinable worker_ is what
 * counts as running, so that state lasts until the window has handled this last call. stop_ is
 * shared by both threads and asks a run to end early.
 */
#include "CCdDvdWizardDlg.h"

#include "HtmlMessage.h"
#include "NoteEdit.h"
#include "ui/DialogControls.h"
#include "ui/QueuedCalls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

using host::ui::placeControl;

namespace {

constexpr int kLabelLimit = 30;
constexpr int kLineLimit = 100;
const QColor kStatusBlue(0x00, 0x00, 0xFF);
const QColor kResultRed(0xFF, 0x00, 0x00);

const MessageText kInsertDisc{"Please insert a CD or a DVD disk now.",
                              "Please insert a CD or a DVD disk now.    "};

// A line the wizard writes into: read-only, its text in its colour on the
// window's face, framed as the box it is.
QLineEdit* makeLine(QWidget* parent, QColor colour) {
    QLineEdit* line = MakeNoteEdit(parent, QString(), kLineLimit, colour);
    line->setFrame(true);
    return line;
}

} // namespace

// What a run shows, handed from the run's thread to the window's.
class CCdDvdWizardDlg::WindowReport final : public DiscRunReport {
public:
    explicit WindowReport(CCdDvdWizardDlg& wizard) : wizard_(wizard) {}

    void ShowStatus(const QString& text) override {
        post([text](CCdDvdWizardDlg& wizard) { wizard.SetStatus(text); });
    }
    void ShowResult(const QString& text) override {
        post([text](CCdDvdWizardDlg& wizard) { wizard.SetResult(text); });
    }
    void PostProgress(int percent) override {
        post([percent](CCdDvdWizardDlg& wizard) { wizard.OnProgress(percent); });
    }
    // Has to be the last thing a run posts: OnRunEnded joins the thread, and the window's thread
    // would otherwise wait there for work still going on.
    void Ended() {
        post([](CCdDvdWizardDlg& wizard) { wizard.OnRunEnded(); });
    }

private:
    void post(std::function<void(CCdDvdWizardDlg&)> call) {
        // The queued call takes the window's pointer, not this report, because the report is a
        // local of the run's thread and may be gone before the call is handled.
        CCdDvdWizardDlg* wizard = &wizard_;
        host::ui::queueCall(wizard, [wizard, call = std::move(call)] { call(*wizard); });
    }

    CCdDvdWizardDlg& wizard_;
};

CCdDvdWizardDlg::CCdDvdWizardDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::FirstThree, parent) {
    setWindowTitle(QStringLiteral("CD/DVD Wizard"));
    setTemplateSize(262, 110);
    setFixedSize(size());

    placeControl(new QLabel(QStringLiteral("CD/DVD Writer:"), this), -1, 7, 9, 64, 10);
    writerBox_ = placeControl(new QComboBox(this), IDC_WRITER, 72, 7, 183, 14);
    placeControl(new QLabel(QStringLiteral("Disk Label:"), this), -1, 7, 28, 64, 10);
    labelEdit_ = placeControl(new QLineEdit(this), IDC_LABEL, 72, 26, 100, 14);
    labelEdit_->setMaxLength(kLabelLimit);
    statusBox_ = placeControl(makeLine(this, kStatusBlue), IDC_STATUS, 7, 48, 96, 14);
    progressBar_ = placeControl(new QProgressBar(this), IDC_PROGRESS, 108, 48, 147, 14);
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);
    resultLine_ = placeControl(makeLine(this, kResultRed), IDC_RESULT, 7, 67, 248, 14);

    const auto [burnCd, eraseCd, burnDvd, eraseDvd, close] =
        host::ui::placeButtonRow(this, 89,
                                 {{QStringLiteral("Burn CD"), IDC_BURN_CD, 7, 46},
                                  {QStringLiteral("Erase CD"), IDC_ERASE_CD, 57, 46},
                                  {QStringLiteral("Burn DVD"), IDC_BURN_DVD, 107, 46},
                                  {QStringLiteral("Erase DVD"), IDC_ERASE_DVD, 157, 46},
                                  {QStringLiteral("&Close"), IDC_CLOSE, 209, 46}});
    burnCd_ = burnCd;
    eraseCd_ = eraseCd;
    burnDvd_ = burnDvd;
    eraseDvd_ = eraseDvd;
    close_ = close;
    connect(burnCd_, &QPushButton::clicked, this, [this] { OnBurn(); });
    connect(burnDvd_, &QPushButton::clicked, this, [this] { OnBurn(); });
    connect(eraseCd_, &QPushButton::clicked, this, [this] { OnErase(); });
    connect(eraseDvd_, &QPushButton::clicked, this, [this] { OnErase(); });
    connect(close_, &QPushButton::clicked, this, [this] { OnCancel(); });
    // Connected after every button is set, since OnWriterSelected switches them. Filling or
    // clearing the box in EnumerateWriters can trigger it as well.
    connect(writerBox_, &QComboBox::currentIndexChanged, this, [this] { OnWriterSelected(); });
}

CCdDvdWizardDlg::~CCdDvdWizardDlg() {
    // The flag is raised before the join so that the wait is for a run already told to stop. The
    // join itself is needed: destroying a std::thread that is still joinable ends the program.
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
}

bool CCdDvdWizardDlg::OnInitDialog() {
    labelEdit_->setText(label_);
    // Without a folder the wizard opens with its actions, list and label switched off, and neither
    // asks for a disc nor looks for writers.
    if (sourceFolder_.isEmpty()) {
        EnableActions({});
        writerBox_->setEnabled(false);
        labelEdit_->setEnabled(false);
        return true;
    }
    ReportMessage(kInsertDisc);
    EnumerateWriters();
    // Called outright because the box may have stayed empty, in which case no index change has set
    // the buttons.
    OnWriterSelected();
    if (writersListed_ > 0) {
        SetStatus(QStringLiteral("Ready..."));
    } else {
        SetStatus(QStringLiteral("No writer detected..."));
        labelEdit_->setEnabled(false);
    }
    return true;
}

void CCdDvdWizardDlg::EnumerateWriters() {
    writers_.clear();
    writersListed_ = 0;
    writerBox_->clear();
    writerBox_->setEnabled(true);
    const host::burn::WriterScan scan = host::burn::burner().listWriters();
    // A single drive that could not be opened makes the whole scan unusable: the list stays empty
    // even if other writers were found.
    ready_ = scan.status.ok() && scan.everyDriveOpened;
    if (!ready_ || scan.writers.empty()) {
        writerBox_->setEnabled(false);
        return;
    }
    for (const host::burn::Writer& writer : scan.writers) {
        if (!writer.caps.any())
            continue;
        // Stored before its box item is added, because the first item becomes current at once and
        // OnWriterSelected then looks it up here. Writers without any capability enter neither
        // list, which keeps the box's index valid for writers_.
        writers_.push_back(writer);
        writerBox_->addItem(writer.vendor + writer.product);
        ++writersListed_;
    }
    if (writerBox_->count() > 0)
        writerBox_->setCurrentIndex(0);
    else
        writerBox_->setEnabled(false);
}

void CCdDvdWizardDlg::OnWriterSelected() {
    // Everything is switched off first, so each early return below leaves no action offered.
    EnableActions({});
    if (isRunning())
        return;
    if (!ready_) {
        writerBox_->setEnabled(false);
        return;
    }
    const int index = writerBox_->currentIndex();
    if (index < 0 || index >= int(writers_.size()))
        return;
    EnableActions(ButtonsForCaps(writers_[std::size_t(index)].caps));
}

bool CCdDvdWizardDlg::CheckLabel() {
    // CurrentRequest reads label_ and not the edit box, so a burn depends on this check having run
    // just before it.
    label_ = labelEdit_->text();
    if (const std::optional<MessageText> refusal = CheckDiscLabel(label_)) {
        ReportMessage(*refusal);
        return false;
    }
    labelEdit_->setText(label_);
    return true;
}

void CCdDvdWizardDlg::OnProgress(int percent) {
    // QProgressBar ignores a value outside its range, so 120 is brought to 100 here instead of
    // leaving the bar where it was.
    progressBar_->setValue(std::clamp(percent, 0, 100));
}

void CCdDvdWizardDlg::OnOK() {
    if (burnCd_->isEnabled())
        OnBurn();
}

void CCdDvdWizardDlg::OnBurn() {
    if (!isRunning() && CheckLabel())
        StartRun(Run::Burn);
}

void CCdDvdWizardDlg::OnErase() {
    // An erase needs only the writer's address, so the label is not checked.
    if (!isRunning())
        StartRun(Run::Erase);
}

// Must not be called during a run: assigning to a joinable std::thread ends the program. OnBurn
// and OnErase test isRunning for this reason.
void CCdDvdWizardDlg::StartRun(Run run) {
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    SetResult(QString());
    EnableActions({});
    EnableChoices(false);
    // Cleared before the thread starts; a stop left over from earlier would otherwise reach the
    // new run.
    stop_ = false;
    // What the run works on is taken here: its thread reads no control.
    const BurnRequest request = CurrentRequest();
    host::burn::Burner& burner = host::burn::burner();
    worker_ = std::thread([this, run, request, &burner] {
        WindowReport report(*this);
        const bool done = run == Run::Burn
                              ? BurnFolderToDisc(burner, request, report, stop_)
                              : EraseDiscIn(burner, request.writerAddress, report, stop_);
        // After a failed or stopped run nothing more is written here, so the last status and
        // result the run showed stay in view.
        if (done) {
            report.ShowResult(run == Run::Burn ? QStringLiteral("Disk was burned successfully.")
                                               : QStringLiteral("Disk was erased successfully."));
            report.PostProgress(0);
            report.ShowStatus(QStringLiteral("Ready..."));
        }
        // Posted on success and failure alike, since the controls stay locked until OnRunEnded has
        // been called.
        report.Ended();
    });
}

void CCdDvdWizardDlg::OnRunEnded() {
    // Comes first because OnWriterSelected offers no buttons while worker_ is still joinable.
    worker_.join();
    EnableChoices(true);
    OnWriterSelected();
    if (closeWhenEnded_)
        EndDialog(host::ui::IDCANCEL);
}

void CCdDvdWizardDlg::OnCancel() {
    if (!isRunning())
        EndDialog(host::ui::IDCANCEL);
}

void CCdDvdWizardDlg::OnWatchedVolumeRemoved() {
    if (!isRunning()) {
        EndDialog(host::ui::IDCANCEL);
        return;
    }
    // The window cannot close under a running thread, so the run is only asked to stop here and
    // OnRunEnded does the closing.
    stop_ = true;
    closeWhenEnded_ = true;
}

void CCdDvdWizardDlg::SetStatus(const QString& text) {
    statusBox_->setText(text);
    // Moving the cursor to the front makes a text longer than the box show its beginning.
    statusBox_->setCursorPosition(0);
}

void CCdDvdWizardDlg::SetResult(const QString& text) {
    resultLine_->setText(text);
    resultLine_->setCursorPosition(0);
}

void CCdDvdWizardDlg::EnableActions(const WizardButtons& buttons) {
    burnCd_->setEnabled(buttons.burnCd);
    eraseCd_->setEnabled(buttons.eraseCd);
    burnDvd_->setEnabled(buttons.burnDvd);
    eraseDvd_->setEnabled(buttons.eraseDvd);
}

// While a run goes on nothing else can be chosen, and nothing closes the
// window but the loss of its folder's drive.
void CCdDvdWizardDlg::EnableChoices(bool enabled) {
    // The list stays off after a run too when there is no writer to choose.
    writerBox_->setEnabled(enabled && ready_ && writersListed_ > 0);
    labelEdit_->setEnabled(enabled);
    close_->setEnabled(enabled);
}

BurnRequest CCdDvdWizardDlg::CurrentRequest() const {
    BurnRequest request;
    const int index = writerBox_->currentIndex();
    // Without a valid choice the address keeps its default value.
    if (ready_ && index >= 0 && index < int(writers_.size()))
        request.writerAddress = writers_[std::size_t(index)].address;
    request.sourceFolder = sourceFolder_;
    request.label = label_;
    request.folder = ChosenDiscFolder();
    return request;
}

DiscFolder CCdDvdWizardDlg::ChosenDiscFolder() const {
    // The DVD folder wins if both flags are set.
    if (dvdVideo)
        return DiscFolder::VideoTs;
    if (albumFolder)
        return DiscFolder::PictureAlbum;
    return DiscFolder::Root;
}

void BurnFolderWithWizard(QWidget* parent, const QString& folder, DiscFolder discFolder) {
    CCdDvdWizardDlg wizard(parent);
    // Everything is set before DoModal, because OnInitDialog already decides by the source folder
    // whether the wizard can be used.
    wizard.SetWatchedFolder(folder);
    wizard.SetSourceFolder(folder);
    wizard.dvdVideo = discFolder == DiscFolder::VideoTs ? 1 : 0;
    wizard.albumFolder = discFolder == DiscFolder::PictureAlbum ? 1 : 0;
    wizard.DoModal();
}
