#pragma once

#include "web/PageView.h"

// The page view of the window tests: no browser engine starts. A navigation
// is reported and, when not cancelled, "loads" on the next turn of the event
// loop: a local page loads when its file exists. Printing asks for a printer
// as the engine's view does and then finishes at once.
class FakePageView : public host::web::PageView {
    Q_OBJECT
public:
    explicit FakePageView(QWidget* parent = nullptr);

    void navigate(const QString& address) override;
    bool isBusy() const override { return busy_; }
    QString location() const override { return location_; }
    host::web::PrintStart printWithPrompt() override;
    bool printing() const override { return printing_; }
    void setPageBackground(const QColor&) override {}
    void setPlaysTransitions(bool) override {}
    // A page told in advance is ready, and a page drawn, on the next turn.
    void preparePage(const QUrl& address, const QByteArray& html) override;
    bool preparing() const override { return preparing_; }
    void awaitPaint(int token, int frames) override;

private:
    void load(const QString& address);

    QString location_;
    bool busy_ = false;
    bool printing_ = false;
    bool preparing_ = false;
};

// Chooses the fake page view for the whole test process, unless the test's
// environment asks for the engine (ORVANE_TEST_PAGE_VIEW=engine).
void choosePageViewForTests();
