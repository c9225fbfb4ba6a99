// The web engine's floor: a minimal Qt program with none of the program's
// code, one web view where the program's page view is, for the screen probe
// to time beside the program. Without pages it shows one blank page (the
// floor of a start). With page files (the program's own pages, written by
// viewer_show --write-pages) it shows the first, and on a key loads another
// in the same view, as a plain program would: Right the next, Left the one
// before, Home or Down the first, End or Up the last.
//
//   blank_web_page [--scheme] [--height H] [--views N] [--swap FRAMES]
//                  [PAGE.htm...]
//
// --scheme serves the pages and their pictures through a URL scheme of the
// program's own, read whole into memory (the way the program serves its
// drives), in place of the engine reading file: URLs itself. --height sets
// the view's height (default: the screen's less the program's button row).
// --views N keeps N-1 more views beneath the first, each showing one of the
// other pages for good: the floor of holding as many pages drawn as the
// program holds ready. --swap FRAMES loads each page in a new view beneath
// the one shown, which comes to the front FRAMES frames after it shows the
// picture: the floor of a change with no blank frame between.

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <cstring>
#include <utility>

namespace {

constexpr int kButtonRowHeight = 37;

// floor:/path serves the file at /path; a page's file: references become
// floor: ones.
class FileScheme : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        QFile file(job->requestUrl().path());
        if (!file.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        QByteArray bytes = file.readAll();
        const bool page = file.fileName().endsWith(QLatin1String(".htm"));
        if (page)
            bytes.replace("file://", "floor://");
        auto* body = new QBuffer(job);
        body->setData(bytes);
        body->open(QIODevice::ReadOnly);
        job->reply(page ? "text/html;charset=utf-8" : "image/jpeg", body);
    }
};

// Shows a page in place of the one shown: loads it in the same view, or
// with --swap in a view beneath that comes to the front once it shows the
// picture, as the program's pages do, so that no blank frame comes between.
class Shower : public QObject {
public:
    Shower(QWidget* window, QSize size, int swapFrames)
        : window_(window), size_(size), swapFrames_(swapFrames) {
        front_ = makeView();
        timer_.setInterval(16);
        connect(&timer_, &QTimer::timeout, this, &Shower::look);
    }

    QWebEngineView* front() const { return front_; }

    void show(const QUrl& page) {
        if (swapFrames_ < 0) {
            front_->load(page);
            return;
        }
        delete back_;
        back_ = makeView();
        front_->raise();
        seen_ = -1;
        connect(back_, &QWebEngineView::loadFinished, this, [this](bool) { timer_.start(); });
        back_->load(page);
    }

private:
    QWebEngineView* makeView() {
        auto* view = new QWebEngineView(window_);
        view->setGeometry(QRect(QPoint(), size_));
        view->show();
        return view;
    }

    // Once a frame: the picture is there when no point of a grid over where
    // the pages have it (the left seven tenths of the view) is the page's
    // black any more.
    void look() {
        if (!back_)
            return timer_.stop();
        if (seen_ < 0) {
            const QImage frame = back_->grab().toImage();
            for (int i = 0; i < 16; ++i)
                for (int j = 0; j < 16; ++j) {
                    const QRgb p = frame.pixel(frame.width() * 7 / 10 * (2 * i + 1) / 32,
                                               frame.height() * (2 * j + 1) / 32);
                    if (qRed(p) + qGreen(p) + qBlue(p) <= 30)
                        return;
                }
            seen_ = 0;
        }
        if (seen_++ < swapFrames_)
            return;
        timer_.stop();
        back_->raise();
        // Taken down at once, the page left holds the engine up while the
        // new one should come to the screen; taken down later, as the
        // program does.
        QTimer::singleShot(300, front_, &QObject::deleteLater);
        front_ = std::exchange(back_, nullptr);
    }

    QWidget* window_;
    QSize size_;
    int swapFrames_;
    QWebEngineView* front_ = nullptr;
    QWebEngineView* back_ = nullptr;
    int seen_ = -1;
    QTimer timer_;
};

class Keys : public QObject {
public:
    Keys(Shower* shower, QList<QUrl> pages) : shower_(shower), pages_(std::move(pages)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || pages_.isEmpty())
            return QObject::eventFilter(watched, event);
        const int last = int(pages_.size()) - 1;
        int next = shown_;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Right:
            next = std::min(last, shown_ + 1);
            break;
        case Qt::Key_Left:
            next = std::max(0, shown_ - 1);
            break;
        case Qt::Key_Home:
        case Qt::Key_Down:
            next = 0;
            break;
        case Qt::Key_End:
        case Qt::Key_Up:
            next = last;
            break;
        default:
            return QObject::eventFilter(watched, event);
        }
        if (next != shown_) {
            shown_ = next;
            shower_->show(pages_[shown_]);
        }
        return true;
    }

private:
    Shower* shower_;
    QList<QUrl> pages_;
    int shown_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    bool scheme = false;
    int height = 0;
    int views = 1;
    int swapFrames = -1;
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scheme") == 0)
            scheme = true;
        else if (std::strcmp(argv[i], "--height") == 0 && i + 1 < argc)
            height = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--views") == 0 && i + 1 < argc)
            views = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--swap") == 0 && i + 1 < argc)
            swapFrames = std::max(0, std::atoi(argv[++i]));
        else
            files << QFile::decodeName(argv[i]);
    }
    if (scheme) {
        QWebEngineUrlScheme floor("floor");
        floor.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        floor.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
        QWebEngineUrlScheme::registerScheme(floor);
    }
    QApplication application(argc, argv);
    if (scheme) {
        QWebEngineProfile::defaultProfile()->installUrlSchemeHandler("floor",
                                                                     new FileScheme(&application));
    }
    QList<QUrl> pages;
    for (const QString& file : files) {
        QUrl url = QUrl::fromLocalFile(file);
        if (scheme)
            url.setScheme(QStringLiteral("floor"));
        pages << url;
    }
    QRect area = application.primaryScreen()->geometry();
    if (!pages.isEmpty())
        area.setHeight(height > 0 ? height : area.height() - kButtonRowHeight);
    QWidget window;
    window.setGeometry(area);
    // Owned by the window, beneath the view the shower makes after them.
    for (int i = 1; i < views && i < pages.size(); ++i) {
        auto* other = new QWebEngineView(&window);
        other->setGeometry(QRect(QPoint(), area.size()));
        other->load(pages[i]);
    }
    Shower shower(&window, area.size(), swapFrames);
    if (pages.isEmpty())
        shower.front()->setHtml(QStringLiteral("<html><body bgcolor=\"white\"></body></html>"));
    else
        shower.front()->load(pages.first());
    window.show();
    Keys keys(&shower, pages);
    application.installEventFilter(&keys);
    return application.exec();
}
