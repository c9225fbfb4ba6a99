/*
 * Imitates a page view by answering requests with signals sent from zero-delay timers, so callers
 * get their results after the call has returned, as from a real engine. The flags for busy,
 * printing and preparing go up before the timer starts and come down just before the finishing
 * signal. Each timer is bound to the view and is dropped if the view is destroyed first.
 */
#include "FakePageView.h"

#include "files/Files.h"
#include "ui/PrintDialog.h"

#include <QPointer>
#include <QTimer>

FakePageView::FakePageView(QWidget* parent) : PageView(parent) {
    // The surface the page would render on, which the engine's view hands
    // its focus to.
    auto* surface = new QWidget(this);
    surface->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(surface);
}

void FakePageView::navigate(const QString& address) {
    if (address.isEmpty())
        return;
    busy_ = true;
    QTimer::singleShot(0, this, [this, address] { load(address); });
}

void FakePageView::load(const QString& address) {
    bool cancel = false;
    // Receivers answer through the pointer, so they must write to it before the emit returns. A
    // cancelled navigation keeps the old location and sends no loading signals.
    Q_EMIT navigationRequested(address, &cancel);
    if (cancel) {
        busy_ = false;
        return;
    }
    location_ = address;
    Q_EMIT loadingStarted();
    const bool local = address.size() > 2 && address.at(1) == u':' && address.at(0).isLetter();
    const bool ok = !local || host::files::exists(address);
    QTimer::singleShot(0, this, [this, ok] {
        busy_ = false;
        Q_EMIT loadingFinished(ok);
    });
}

host::web::PrintStart FakePageView::printWithPrompt() {
    if (printing_)
        return host::web::PrintStart::Busy;
    if (!host::ui::pickPrinter(window()))
        return host::web::PrintStart::Cancelled;
    printing_ = true;
    QTimer::singleShot(0, this, [this] {
        printing_ = false;
        Q_EMIT printingFinished(true);
    });
    return host::web::PrintStart::Started;
}

void FakePageView::preparePage(const QUrl&, const QByteArray&) {
    preparing_ = true;
    QTimer::singleShot(0, this, [this] {
        preparing_ = false;
        Q_EMIT preparedPageReady(true);
    });
}

// The token goes back unchanged so the caller can match the answer to its request; the frame count
// is ignored.
void FakePageView::awaitPaint(int token, int) {
    QTimer::singleShot(0, this, [this, token] {
        Q_EMIT pagePainted(token, QRect(), QColor(), host::web::PictureShown::Untold);
    });
}

void choosePageViewForTests() {
    if (qEnvironmentVariable("ORVANE_TEST_PAGE_VIEW") == QStringLiteral("engine"))
        return;
    host::web::setPageViewFactory([](QWidget* parent) { return new FakePageView(parent); });
}
