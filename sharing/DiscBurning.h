#pragma once

#include "HtmlMessage.h"
#include "burn/Burner.h"

#include <QString>
#include <atomic>
#include <optional>

// Where a burned folder's contents go on the disc.
enum class DiscFolder { Root, PictureAlbum, VideoTs };
QString DiscFolderName(DiscFolder folder);

// The wizard's four action buttons.
struct WizardButtons {
    bool burnCd = false;
    bool eraseCd = false;
    bool burnDvd = false;
    bool eraseDvd = false;
    friend bool operator==(const WizardButtons&, const WizardButtons&) = default;
};
// What a writer's caps enable: each cap its buttons, together their union.
WizardButtons ButtonsForCaps(const host::burn::WriterCaps& caps);

// A disc label is 1 to 14 characters; why another is refused.
std::optional<MessageText> CheckDiscLabel(const QString& label);

// What a burn or an erase tells the wizard as it goes. It is called on the
// run's own thread; the wizard shows it on its own.
class DiscRunReport {
public:
    virtual ~DiscRunReport() = default;
    virtual void ShowStatus(const QString& text) = 0;
    virtual void ShowResult(const QString& text) = 0;
    virtual void PostProgress(int percent) = 0;
};

// A run's progress as the percentage it has come to, posted once each time
// it changes; asks the run to stop once the stop flag is set.
class ProgressPercent {
public:
    ProgressPercent(DiscRunReport& report, const std::atomic<bool>& stop)
        : report_(report), stop_(stop) {}
    bool operator()(qint64 done, qint64 total);

private:
    DiscRunReport& report_;
    const std::atomic<bool>& stop_;
    qint64 last_ = 0;
};

// What a burn writes: a folder of the computer (a Windows path), under a
// label, with a writer (by its address; none chosen when empty).
struct BurnRequest {
    QString writerAddress;
    QString sourceFolder;
    QString label;
    DiscFolder folder = DiscFolder::Root;
};

// Percentages posted at the start of a burn and of an erase, and at the
// end of either (the bar shows it as 100).
constexpr int kBurnStartPercent = 3;
constexpr int kEraseStartPercent = 5;
constexpr int kRunDonePercent = 101;

// A burn, step by step: each failure shows its text in the result line and
// ends the run, letting go of whatever the run had taken. True when the
// disc was burned. A stop ends it at the next step without a text.
bool BurnFolderToDisc(host::burn::Burner& burner, const BurnRequest& request, DiscRunReport& report,
                      const std::atomic<bool>& stop);
// An erase, by the same rule.
bool EraseDiscIn(host::burn::Burner& burner, const QString& writerAddress, DiscRunReport& report,
                 const std::atomic<bool>& stop);
