// Steps Next through 200 pictures of 24 megapixels in the main window and
// prints how long each step takes until page.htm is written (the picture is
// measured from its header, never decoded) and until the page view reports
// the page loaded.
//
//   viewer_bench [count]      (QT_QPA_PLATFORM=offscreen works; a display too)

#include "CMainViewerDlg.h"
#include "CWebBrowser2.h"
#include "files/Files.h"
#include "system/Application.h"
#include "ui/ModalScript.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

// A 6000 x 4000 picture with gradients, edges and grain, so the JPEG is of a
// photograph's size rather than a flat colour's.
QByteArray photoLikeJpeg() {
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 4000);
    sky.setColorAt(0, QColor(90, 150, 230));
    sky.setColorAt(1, QColor(240, 200, 140));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 120 + i % 100, 80 + (i * 13) % 170));
        painter.drawEllipse(QPoint((i * 977) % 6000, 1500 + (i * 613) % 2500), 40 + i % 160,
                            30 + (i * 7) % 120);
    }
    painter.end();
    // Grain, as a sensor gives it, so the file has a photograph's detail.
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 27) - 16;
            const QRgb c = line[x];
            line[x] =
                qRgb(std::clamp(qRed(c) + grain, 0, 255), std::clamp(qGreen(c) + grain, 0, 255),
                     std::clamp(qBlue(c) + grain, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

struct Figures {
    double median = 0, mean = 0, p95 = 0, worst = 0;
};

Figures figuresOf(std::vector<double> times) {
    Figures f;
    if (times.empty())
        return f;
    std::sort(times.begin(), times.end());
    f.median = times[times.size() / 2];
    f.mean = std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
    f.p95 = times[std::min(times.size() - 1, times.size() * 95 / 100)];
    f.worst = times.back();
    return f;
}

void print(const char* what, const Figures& f) {
    std::printf("%-34s median %8.2f ms   mean %8.2f ms   p95 %8.2f ms   worst %8.2f ms\n", what,
                f.median, f.mean, f.p95, f.worst);
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200;
    QTemporaryDir root;
    qputenv("ORVANE_ROOT", QFile::encodeName(root.path()));
    if (qEnvironmentVariableIsEmpty("ORVANE_SCREEN"))
        qputenv("ORVANE_SCREEN", "1920x1080x32");
    auto application = host::system::createApplication(argc, argv);

    std::printf("Generating %d distinct 24-megapixel JPEG files...\n", count);
    const QByteArray jpeg = photoLikeJpeg();
    QStringList pictures;
    host::files::createFolder(QStringLiteral("C:\\Bench\\"));
    for (int i = 0; i < count; ++i) {
        const QString path =
            QStringLiteral("C:\\Bench\\photo%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        QFile file(host::files::linuxPath(path));
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
        pictures << path;
    }
    std::printf("Each file: %.1f MB\n", double(jpeg.size()) / (1024.0 * 1024.0));

    // The window runs as in the program; the modal script only hands it the
    // list (the open dialog's answer) and takes the place of its modal loop.
    using host::ui::ModalScript;
    ModalScript::enable(
        [](const QString& what) { std::fprintf(stderr, "%s\n", qPrintable(what)); });
    std::vector<double> written, loaded;
    CMainViewerDlg viewer;
    viewer.SetStartFile(pictures.first());
    ModalScript::expect<CMainViewerDlg>([&](CMainViewerDlg& v) {
        ModalScript::answerPicker(pictures);
        v.OpenFiles();
        bool done = false;
        QObject::connect(v.browser(), &CWebBrowser2::NavigateComplete, [&](bool) { done = true; });
        // Let the first page load before timing.
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (int step = 1; step < count; ++step) {
            done = false;
            QElapsedTimer timer;
            timer.start();
            v.OnNext();
            written.push_back(double(timer.nsecsElapsed()) / 1e6);
            while (!done && timer.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            loaded.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        v.OnExit();
    });
    viewer.DoModal();

    std::printf("%zu steps with Next through %d pictures of 6000 x 4000:\n", written.size(), count);
    print("page.htm written", figuresOf(written));
    print("page loaded (NavigateComplete)", figuresOf(loaded));
    return 0;
}
