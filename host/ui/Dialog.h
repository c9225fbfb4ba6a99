#pragma once

#include <QDialog>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

namespace host::ui {

// Results of a modal run and of message boxes, with the platform's values.
enum DialogResult { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// WM_DEVICECHANGE for a volume: DBT_DEVICEARRIVAL (0x8000) or
// DBT_DEVICEREMOVECOMPLETE (0x8004) with the unit mask of the drive letters.
struct VolumeBroadcast {
    unsigned event = 0;
    quint32 unitMask = 0;
};
constexpr unsigned DBT_DEVICEARRIVAL = 0x8000;
constexpr unsigned DBT_DEVICEREMOVECOMPLETE = 0x8004;

// A rectangle in dialog units of a template in MS Sans Serif 8, whose base
// units are 6 by 13 pixels per 4 by 8 units.
QRect dialogUnitsToPixels(int x, int y, int width, int height);
int dialogUnitsToPixelsX(int units);
int dialogUnitsToPixelsY(int units);

// Read-only edit boxes of a window as the platform drew them: on the
// window's own face instead of the white of an edit box that takes typing
// (a read-only box shows no caret either). Every dialog applies it once its
// OnInitDialog has run.
void showReadOnlyEdits(QWidget* window);

// The base of every window of the program: a modal dialog with the life cycle
// the program's windows were written for. DoModal shows it and returns what
// EndDialog was given; under a test's modal script it never blocks.
class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(QWidget* parent = nullptr);
    ~Dialog() override;

    int DoModal();
    void EndDialog(int result);
    bool isEnded() const { return ended_; }
    int modalResult() const { return result_; }

    // The control whose id is its object name ("1001").
    QWidget* control(int id) const;
    template <class T> T* control(int id) const { return qobject_cast<T*>(control(id)); }
    // Presses a push button or toggles a check box as a click would.
    bool clickControl(int id);

    // Size and place the window in dialog units (template geometry).
    void setTemplateSize(int widthUnits, int heightUnits);

    // Every dialog that is open (shown modally, or modeless and visible),
    // outermost first; the device-change broadcast reaches each of them.
    static QList<Dialog*> openDialogs();

    // A volume arrived or went away. Returns true when the window answered it
    // itself (the platform's "TRUE, not passed on").
    virtual bool OnVolumeBroadcast(const VolumeBroadcast&) { return false; }

    // Shows the window without a modal loop (the platform's modeless Create).
    void CreateModeless();

protected:
    // Called once in the window's life, before it is first shown; return
    // value as the platform's.
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    // Enter, Esc and the close box reach OnOK and OnCancel, as they did.
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }
    void done(int result) override;

    // Runs OnInitDialog once for the window: at the start of its first modal
    // run, or when it is first shown modeless (CreateModeless, or a window
    // that calls it before its own show()). The controls it makes stay for the
    // window's life, so a later modal run shows the window as it was left;
    // every later call does nothing.
    void initialise();

    // Runs the call once the window's modal loop has begun, as a message the
    // window posted to itself from OnInitDialog ran on the platform: the
    // window is up, its loop turns beneath the call, and a call that ends the
    // window ends that loop. Meant for OnInitDialog; calls wait for the next
    // modal run. A test's modal script runs no loop, so there the calls run
    // just before the script's action, as the loop's first turn would.
    void postToModalLoop(std::function<void()> call);
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void runModalLoopCalls();

    std::vector<std::function<void()>> modalLoopCalls_;
    bool initialised_ = false;
    bool ended_ = false;
    bool running_ = false;
    int result_ = IDCANCEL;
};

} // namespace host::ui
