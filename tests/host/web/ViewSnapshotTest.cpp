#include "web/ViewSnapshot.h"

#include "TestWait.h"

#include <QPainter>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using host::web::ViewSnapshot;

namespace {

const QColor kRed(220, 30, 30);
const QColor kYellow(230, 220, 40);
const QColor kGreen(30, 180, 60);

// A widget all of one colour.
class Swatch : public QWidget {
public:
    explicit Swatch(const QColor& colour, QWidget* parent = nullptr)
        : QWidget(parent), colour_(colour) {}
    void setColour(const QColor& colour) {
        colour_ = colour;
        update();
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(rect(), colour_);
    }

private:
    QColor colour_;
};

// A red view of 100 x 80 with a yellow child at (10, 10), shown and painted.
struct Fixture {
    Fixture() {
        view.resize(100, 80);
        child->setGeometry(10, 10, 20, 20);
        view.show();
        EXPECT_TRUE(waitFor([this] { return view.paints > 0 && child->paints > 0; }, 10000));
    }
    Swatch view{kRed};
    Swatch* child = new Swatch(kYellow, &view);
};

QColor colourAt(const QPixmap& picture, const QPoint& point) {
    return picture.toImage().pixelColor(point);
}

bool takenAhead(const ViewSnapshot& snapshot) {
    return waitFor([&] { return snapshot.ready(); }, 3000);
}

// Longer than the time a view must stand still before it is taken.
constexpr int kPastStill = 400;

} // namespace

TEST(ViewSnapshot, APictureTakenAheadIsKeptOnlyWhileTheViewStaysAsItWas) {
    struct Case {
        const char* change;
        std::function<void(Fixture&)> make;
        QPoint point;  // where the picture shows it
        QColor colour; // what shows there afterwards
    };
    const Case cases[] = {
        {"the view repainted", [](Fixture& f) { f.view.setColour(kGreen); }, {60, 60}, kGreen},
        {"a child repainted", [](Fixture& f) { f.child->setColour(kGreen); }, {15, 15}, kGreen},
        {"a child hidden", [](Fixture& f) { f.child->hide(); }, {15, 15}, kRed},
        {"a child added",
         [](Fixture& f) {
             auto* added = new Swatch(kGreen, &f.view);
             added->setGeometry(50, 40, 20, 20);
             added->show();
         },
         {55, 45},
         kGreen},
        {"the view resized", [](Fixture& f) { f.view.resize(120, 90); }, {110, 85}, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Fixture fixture;
        ViewSnapshot snapshot;
        snapshot.watch(&fixture.view);
        snapshot.setWanted(true);
        ASSERT_TRUE(takenAhead(snapshot));
        EXPECT_EQ(colourAt(snapshot.picture(), {15, 15}), kYellow);

        c.make(fixture);
        EXPECT_TRUE(waitFor([&] { return !snapshot.ready(); }, 2000));
        // Asked for before it could be taken again: the view as it is now.
        const QPixmap picture = snapshot.picture();
        EXPECT_EQ(picture.size(), fixture.view.size());
        EXPECT_EQ(colourAt(picture, c.point), c.colour);
        // Still wanted: taken again once the view stands still.
        EXPECT_TRUE(takenAhead(snapshot));
    }
}

TEST(ViewSnapshot, AChildAddedLaterIsWatchedToo) {
    Fixture fixture;
    ViewSnapshot snapshot;
    snapshot.watch(&fixture.view);
    snapshot.setWanted(true);
    auto* added = new Swatch(kYellow, fixture.child);
    added->setGeometry(2, 2, 5, 5);
    added->show();
    ASSERT_TRUE(takenAhead(snapshot));
    added->setColour(kGreen);
    EXPECT_TRUE(waitFor([&] { return !snapshot.ready(); }, 2000));
    EXPECT_EQ(colourAt(snapshot.picture(), {13, 13}), kGreen);
}

TEST(ViewSnapshot, NothingIsTakenAheadUnlessWantedOrWhileTheViewKeepsChanging) {
    Fixture fixture;
    ViewSnapshot snapshot;
    snapshot.watch(&fixture.view);
    ASSERT_TRUE(outlastTimers(kPastStill));
    EXPECT_FALSE(snapshot.ready());

    // A view that changes every few frames is never still long enough. Each
    // change is painted at once, from a timer of the test's own started just
    // before the change before it restarted the snapshot's wait, and shorter
    // than that wait: it goes off first, however the machine runs.
    QObject context;
    int changes = 0;
    bool takenWhileChanging = false;
    std::function<void()> change = [&] {
        takenWhileChanging = takenWhileChanging || snapshot.ready();
        if (++changes < 12)
            QTimer::singleShot(50, Qt::PreciseTimer, &context, change);
        fixture.view.setColour(changes % 2 ? kGreen : kRed);
        fixture.view.repaint();
    };
    QTimer::singleShot(50, Qt::PreciseTimer, &context, change);
    snapshot.setWanted(true);
    ASSERT_TRUE(waitFor([&] { return changes == 12; }, 10000));
    EXPECT_FALSE(takenWhileChanging);
    EXPECT_TRUE(takenAhead(snapshot));

    // No longer wanted: a change is not followed by another picture.
    snapshot.setWanted(false);
    fixture.view.setColour(kYellow);
    ASSERT_TRUE(waitFor([&] { return !snapshot.ready(); }, 2000));
    ASSERT_TRUE(outlastTimers(kPastStill));
    EXPECT_FALSE(snapshot.ready());
    EXPECT_EQ(colourAt(snapshot.picture(), {60, 60}), kYellow);
}

TEST(ViewSnapshot, WatchingAnotherViewDropsThePicture) {
    Fixture first;
    Fixture second;
    second.view.setColour(kGreen);
    ViewSnapshot snapshot;
    snapshot.watch(&first.view);
    snapshot.setWanted(true);
    ASSERT_TRUE(takenAhead(snapshot));
    snapshot.watch(&second.view);
    EXPECT_FALSE(snapshot.ready());
    EXPECT_EQ(colourAt(snapshot.picture(), {60, 60}), kGreen);
    // The first is no longer watched: its changes leave the second's picture.
    ASSERT_TRUE(takenAhead(snapshot));
    const int painted = first.view.paints;
    first.view.setColour(kYellow);
    ASSERT_TRUE(waitFor([&] { return first.view.paints > painted; }, 10000));
    EXPECT_TRUE(snapshot.ready());
}
