#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace host::web {

// A view's picture taken ahead, while nothing happens to the view, for a
// moment when grabbing it would keep the user waiting (a reveal transition
// at the key: the engine's view takes tens of milliseconds to grab). The
// picture is kept only while the view and everything in it has neither
// painted nor changed its size, its children or whether it shows; after
// any of that it is taken anew when asked for, as without this.
class ViewSnapshot : public QObject {
    Q_OBJECT
public:
    explicit ViewSnapshot(QObject* parent = nullptr);

    // The view whose picture is kept; a picture of another is dropped.
    void watch(QWidget* view);
    // While wanted, the picture is taken once the view has been still for
    // a moment.
    void setWanted(bool wanted);
    // What the view shows now: the picture taken ahead while it still is
    // that, otherwise a new one.
    QPixmap picture();
    // A picture taken ahead that still shows what the view does.
    bool ready() const { return ready_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QObject* object, bool on);
    void changed();
    void takeAhead();
    QPixmap grabView();

    QPointer<QWidget> view_;
    QPixmap picture_;
    QTimer still_;
    bool wanted_ = false;
    bool ready_ = false;
    bool grabbing_ = false;
    int takenAhead_ = 0; // since the view was watched
};

} // namespace host::web
