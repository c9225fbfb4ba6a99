#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

// What the popup's caption and bar show for a position, apart from the window.
class ProgressCount {
public:
    bool resizedCaption = false;
    bool formattedCaption = false;
    bool percentMode = false;
    int lower = 0;
    int upper = 100;
    int step = 1;
    int position = 0;
    int lastPercent = 0;

    struct Shown {
        std::optional<QString> caption; // nothing: the caption stays as it is
        int barPosition = 0;            // before the bar keeps it within its range
    };
    // Moves to n and says what to show, titled "Orvane".
    Shown moveTo(int n);
};

// Where the popup's parts go for the height of its four message lines and
// the size of the Cancel button's text; the client area is the popup's size.
struct ProgressPopupLayout {
    QRect message;
    QRect cancelButton;
    QRect bar;
    QSize client;
};
ProgressPopupLayout LayOutProgressPopup(int messageHeight, QSize cancelTextSize);

// The small topmost popup that long loops show: a message line, a bar and a
// caption that counts. The loop pumps events through it between items, so
// the program stays painted and Esc can stop the loop; while it pumps, the
// user's input to every other window is dropped and the program's queued
// calls, timers and drive notices wait for the loop's end (the popup's
// destruction), so no other command can run in the middle of the loop. The
// web engine's own work goes on meanwhile: it starts its renderer and draws
// its pages while the loop runs.
class CProgressPopupWnd : public QObject {
    Q_OBJECT
public:
    static constexpr int IDC_CANCEL = 10;
    static constexpr int IDC_MESSAGE = 11;
    static constexpr int IDC_PROGRESS = 12;

    explicit CProgressPopupWnd(bool percentMode = false);
    ~CProgressPopupWnd() override;

    // Callers set the caption's mode before the steps that use it.
    void SetResizedCaption(bool on) { count_.resizedCaption = on; }
    void SetFormattedCaption(bool on) { count_.formattedCaption = on; }
    void SetPercentMode(bool on) { count_.percentMode = on; }

    // Creates and shows the popup over its owner (the parent, or else the
    // program's main window) without taking the activation from it.
    bool Create(QWidget* parent, const QString& title, bool smoothBar);
    void SetRange(int lower, int upper, int step);
    // Shows the popup again if it was hidden; returns the bar's previous position.
    int SetPos(int n);
    void StepIt();
    // The message line; "\n" breaks it.
    void SetText(const QString& text);
    // Delivers the pending paint and the popup's input; Esc cancels when asked. Returns whether
    // the popup was cancelled; once it was, nothing is pumped any more.
    bool PeekAndPump(bool escCancels = true);
    bool DestroyWindow();

    // The bar itself at a position, past the caption's count (a sweep that
    // shows a count done), drawn at once.
    void ShowBarPosition(int position);
    // Lets the time pass with the popup pumping, as between the steps of a
    // loop, handling what comes as it comes; ends early once the popup was
    // cancelled.
    void Wait(int milliseconds);

    bool IsCancelled() const { return cancelled_; }
    int GetPos() const { return count_.position; }
    // The popup's window, null when it does not exist.
    QWidget* window() const { return window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Cancel();
    void ShowAgain();
    bool belongsToPopup(QObject* object) const;
    // One pump; with a time, it waits up to that long for something to come.
    bool Pump(bool escCancels, int waitMilliseconds);
    void HoldTimer(QObject* receiver, int timerId);
    // The timers held during the loop go off now, those still running.
    void ReleaseTimers();

    ProgressCount count_;
    bool cancelled_ = false;
    bool pumping_ = false;
    bool escCancels_ = true;
    bool handledInPump_ = false;
    struct HeldTimer {
        QPointer<QObject> receiver;
        int id = 0;
    };
    std::vector<HeldTimer> heldTimers_;
    QTimer* wake_ = nullptr;
    QPointer<QWidget> window_;
    QLabel* message_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};
