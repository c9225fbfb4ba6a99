// Steps Next through distinct pictures of 24 megapixels in the main window,
// in folders of 100, 1,000 and 10,000 pictures, and prints how long each
// step takes until page.htm is written (the picture is measured from its
// header, never decoded), until the page view puts the new page in front
// (NavigateComplete: for a page got ready in advance that is at once, before
// anything reaches the screen), and until the window's own picture shows the
// new page (the view grabbed as the screen would get it, every few
// milliseconds): median, p95 and worst. The screen probe times the same
// from outside the process, to the millisecond. The user's pace is one step a second (the view gets
// the next picture ready meanwhile); a pace of 0 steps as soon as a page shows. Every file is a
// picture of its own: the stepped ones are generated one by one, the rest of each folder is filled
// with small distinct pictures. The files are kept in the temporary folder between runs.
//
//   viewer_bench [steps] [pace ms]   (QT_QPA_PLATFORM=offscreen works; a display too)

#include "BenchFigures.h"
#include "CMainViewerDlg.h"
#include "CWebBrowser2.h"
#include "files/DriveMap.h"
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
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// A 6000 x 4000 picture with gradients, edges and grain, so the JPEG is of a
// photograph's size rather than a flat colour's; each seed gives another.
QByteArray photoLikeJpeg(int seedNumber) {
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 4000);
    sky.setColorAt(0, QColor::fromHsv((seedNumber * 47) % 360, 150, 230));
    sky.setColorAt(1, QColor::fromHsv((seedNumber * 47 + 140) % 360, 110, 200));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 120 + i % 100, 80 + (i * 13) % 170));
        painter.drawEllipse(
            QPoint((i * 977 + seedNumber * 331) % 6000, 1500 + (i * 613 + seedNumber * 97) % 2500),
            40 + i % 160, 30 + (i * 7) % 120);
    }
    painter.end();
    // Grain, as a sensor gives it, so the file has a photograph's detail.
    quint32 seed = 12345u + quint32(seedNumber) * 7919u;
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

// A small picture of its own for every other file of a folder.
QByteArray smallJpeg(int number) {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(number % 360, 80 + number % 150, 60 + number % 190));
    QPainter painter(&image);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(number));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// The view as the window draws it, small: enough to tell one picture from
// another.
QImage seen(QWidget* view) {
    return view->grab().toImage().scaled(96, 54, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

bool differs(const QImage& a, const QImage& b) {
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            changed += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                                   std::abs(qBlue(p) - qBlue(q)) >
                               24
                           ? 1
                           : 0;
        }
    return changed * 10 > a.width() * a.height();
}

bool writeOnce(const QString& path, const std::function<QByteArray()>& bytes) {
    if (QFile::exists(path))
        return true;
    QFile file(path);
    const QByteArray data = bytes();
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QString cacheFolder() {
    return QDir::tempPath() + QStringLiteral("/orvane-bench-viewer");
}

// Steps Next through the first steps + 1 pictures of a folder of count.
bool stepThrough(const QStringList& pictures, int steps, int paceMs, Samples* written,
                 Samples* loaded, Samples* shown) {
    using host::ui::ModalScript;
    CMainViewerDlg viewer;
    viewer.SetStartFile(pictures.first());
    ModalScript::expect<CMainViewerDlg>([&](CMainViewerDlg& v) {
        ModalScript::answerPicker(pictures);
        v.OpenFiles();
        bool done = false;
        auto* browser = v.control<CWebBrowser2>(CMainViewerDlg::IDC_EXPLORER);
        QObject::connect(browser, &CWebBrowser2::NavigateComplete, [&](bool) { done = true; });
        // Let the first page load before timing.
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (int step = 0; step < steps; ++step) {
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < paceMs)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const QImage before = seen(browser);
            done = false;
            QElapsedTimer timer;
            timer.start();
            v.OnNext();
            written->add(double(timer.nsecsElapsed()) / 1e6);
            while (!done && timer.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            loaded->add(double(timer.nsecsElapsed()) / 1e6);
            while (!differs(seen(browser), before) && timer.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            shown->add(double(timer.nsecsElapsed()) / 1e6);
        }
        v.OnExit();
    });
    viewer.DoModal();
    return true;
}

void print(const char* what, const Samples& s) {
    std::printf("    %-32s median %8.2f ms   p95 %8.2f ms   worst %8.2f ms\n", what, s.median(),
                s.p95(), s.max());
}

} // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int paceMs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 1000;
    QTemporaryDir root;
    qputenv("ORVANE_ROOT", QFile::encodeName(root.path()));
    if (qEnvironmentVariableIsEmpty("ORVANE_SCREEN"))
        qputenv("ORVANE_SCREEN", "1920x1080x32");
    const QString cache = cacheFolder();
    QDir().mkpath(cache);
    {
        QFile ini(root.path() + QStringLiteral("/drives.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write("C=" + QFile::encodeName(root.path() + QStringLiteral("/drive_c")) +
                  "\nE=" + QFile::encodeName(cache) + "\n");
    }
    auto application = host::system::createApplication(argc, argv);
    host::DriveMap::instance().reload();
    using host::ui::ModalScript;
    ModalScript::enable(
        [](const QString& what) { std::fprintf(stderr, "%s\n", qPrintable(what)); });

    std::printf("%d steps with Next through distinct 6000 x 4000 JPEGs, one each %d ms:\n", steps,
                paceMs);
    for (const int count : {100, 1000, 10000}) {
        const QString folder = QStringLiteral("/%1").arg(count);
        QDir().mkpath(cache + folder);
        QStringList pictures;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("/photo%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
            const bool big = i <= steps;
            if (!writeOnce(cache + folder + name,
                           [&] { return big ? photoLikeJpeg(i + count) : smallJpeg(i + count); })) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(cache + folder + name));
                return 1;
            }
            pictures
                << QStringLiteral("E:\\%1\\photo%2.jpg").arg(count).arg(i, 5, 10, QLatin1Char('0'));
        }
        Samples written, loaded, shown;
        stepThrough(pictures, steps, paceMs, &written, &loaded, &shown);
        std::printf("  a folder of %d pictures:\n", count);
        print("page.htm written", written);
        print("page in front (NavigateComplete)", loaded);
        print("page shown in the window", shown);
        std::fflush(stdout);
    }
    return 0;
}
