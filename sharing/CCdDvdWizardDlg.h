#pragma once

#include "BurnWizardRun.h"
#include "DiscBurning.h"
#include "RemovableMedia.h"
#include "burn/Burner.h"

#include <QString>
#include <atomic>
#include <thread>
#include <vector>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "CD/DVD Wizard": burns one folder to a CD or a DVD, or erases a
// rewritable disc, on a writer the user picks. The burn or the erase runs
// on a thread of its own; everything it shows reaches the window as calls
// queued to the window's thread.
//
// A caller sets the folder (and what it watches), and, for an album or a
// DVD slide show, the folder of the disc the contents go into, then runs
// it; nothing is read back. BurnFolderWithWizard does all of that.
class CCdDvdWizardDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 237 };
    static constexpr int IDC_BURN_CD = host::ui::IDOK;
    static constexpr int IDC_CLOSE = host::ui::IDCANCEL;
    static constexpr int IDC_RESULT = 1263;
    static constexpr int IDC_STATUS = 1264;
    static constexpr int IDC_PROGRESS = 1265;
    static constexpr int IDC_WRITER = 1266;
    static constexpr int IDC_LABEL = 1268;
    static constexpr int IDC_ERASE_CD = 1269;
    static constexpr int IDC_BURN_DVD = 1270;
    static constexpr int IDC_ERASE_DVD = 1271;

    explicit CCdDvdWizardDlg(QWidget* parent = nullptr);
    // A run still going is stopped and waited for.
    ~CCdDvdWizardDlg() override;

    void SetSourceFolder(const QString& folder) { sourceFolder_ = folder; }
    // The contents go under "VIDEO_TS" (a DVD slide show) or "Picture
    // Album" (an album) instead of the disc's root.
    int dvdVideo = 0;
    int albumFolder = 0;

    void EnumerateWriters();
    void OnWriterSelected();
    bool CheckLabel();
    void OnProgress(int percent);

    bool isRunning() const { return worker_.joinable(); }
    int writersListed() const { return writersListed_; }

protected:
    bool OnInitDialog() override;
    // Enter is Burn CD, and only while Burn CD is offered.
    void OnOK() override;
    // Close, Esc and the close box do nothing while a run goes on.
    void OnCancel() override;
    // A run that goes on is stopped first, and the window closes once it
    // has ended.
    void OnWatchedVolumeRemoved() override;

private:
    enum class Run { Burn, Erase };
    class WindowReport;
    void OnBurn();
    void OnErase();
    void StartRun(Run run);
    void OnRunEnded();
    void SetStatus(const QString& text);
    void SetResult(const QString& text);
    void EnableActions(const WizardButtons& buttons);
    void EnableChoices(bool enabled);
    BurnRequest CurrentRequest() const;
    DiscFolder ChosenDiscFolder() const;

    QComboBox* writerBox_;
    QLineEdit* labelEdit_;
    QLineEdit* statusBox_;
    QLineEdit* resultLine_;
    QProgressBar* progressBar_;
    QPushButton* burnCd_;
    QPushButton* eraseCd_;
    QPushButton* burnDvd_;
    QPushButton* eraseDvd_;
    QPushButton* close_;

    QString label_ = QStringLiteral("Label");
    QString sourceFolder_;
    // The writers in the list's order, each as the last look found it.
    std::vector<host::burn::Writer> writers_;
    // Every writer found could be opened (the library's ready mark).
    bool ready_ = true;
    int writersListed_ = 0;

    std::thread worker_;
    std::atomic<bool> stop_{false};
    bool closeWhenEnded_ = false;
    // For as long as the wizard exists, drive arrivals are not offered for
    // a search anywhere.
    const BurnWizardRun run_;
};

// Runs the wizard on a folder, watching that folder's drive.
void BurnFolderWithWizard(QWidget* parent, const QString& folder, DiscFolder discFolder);
