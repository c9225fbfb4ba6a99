#pragma once

#include "RevealTransition.h"

#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

class QPainter;

namespace host::web {

// Lies over the page view with the previous page's picture while the new
// page loads, then reveals the new page through the shape of a reveal
// effect: the overlay keeps only the part the new page does not show yet.
class TransitionOverlay : public QWidget {
    Q_OBJECT
public:
    TransitionOverlay(QWidget* view, const QPixmap& previousPage, RevealEffect effect,
                      int milliseconds, quint32 seed);
    // The page's own transition; a random one draws its effect here.
    TransitionOverlay(QWidget* view, const QPixmap& previousPage,
                      const PageEnterTransition& transition);

    // The new page is ready: the reveal begins.
    void start();
    bool started() const { return started_; }
    // Gives the view back at once, the reveal run or not.
    void dismiss();
    // What the user sees of the view beneath when it shows `page`: the
    // previous page wherever the reveal has not reached yet.
    QPixmap shownOver(const QPixmap& page) const;

Q_SIGNALS:
    // The new page shows whole; the overlay is hidden and about to go.
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showProgress(double progress);
    void repaintBeneath(const QRegion& region);
    void paintPrevious(QPainter& painter, const QRegion& region) const;

    QPixmap previousPage_;
    RevealTransition transition_;
    QVariantAnimation animation_;
    QRegion covered_;
    bool started_ = false;
};

} // namespace host::web
