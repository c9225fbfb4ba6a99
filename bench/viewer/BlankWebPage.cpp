// The web engine's floor: a minimal Qt program with none of the program's
// code, one web view where the program's page view is, for the screen probe
// to time beside the program. Without pages it shows one blank page (the
// floor of a start). With page files (the program's own pages, written by
// viewer_show --write-pages) it shows the first, and on a key loads another
// in the same view, as a plain program would: Right the next, Left the one
// before, Home or Down the first, End or Up the last.
//
//   blank_web_page [--scheme] [--height H] [PAGE.htm...]
//
// --scheme serves the pages and their pictures through a URL scheme of the
// program's own, read whole into memory (the way the program serves its
// drives), in place of the engine reading file: URLs itself. --height sets
// the view's height (default: the screen's less the program's button row).

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QKeyEvent>
#include <QScreen>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <cstring>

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

class Keys : public QObject {
public:
    Keys(QWebEngineView* view, QList<QUrl> pages) : view_(view), pages_(std::move(pages)) {}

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
            view_->load(pages_[shown_]);
        }
        return true;
    }

private:
    QWebEngineView* view_;
    QList<QUrl> pages_;
    int shown_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    bool scheme = false;
    int height = 0;
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scheme") == 0)
            scheme = true;
        else if (std::strcmp(argv[i], "--height") == 0 && i + 1 < argc)
            height = std::atoi(argv[++i]);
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
    QWebEngineView view;
    if (pages.isEmpty())
        view.setHtml(QStringLiteral("<html><body bgcolor=\"white\"></body></html>"));
    else
        view.load(pages.first());
    QRect area = application.primaryScreen()->geometry();
    if (!pages.isEmpty())
        area.setHeight(height > 0 ? height : area.height() - kButtonRowHeight);
    view.setGeometry(area);
    view.show();
    Keys keys(&view, pages);
    application.installEventFilter(&keys);
    return application.exec();
}
