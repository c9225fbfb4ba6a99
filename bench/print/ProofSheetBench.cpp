// Proof sheets of 100 distinct 4000 x 3000 JPEGs on the PDF printer
// (ORVANE_PRINT_TO_PDF: A4 at 1200 dpi, so 2.00-inch cells of 3200 x 2400
// dots, 2 by 5 to a page, ten pages), beside ImageMagick's montage of the
// same grid at the same cell pixels and gaps (48 dots, 0.04 inch) to PDF,
// both embedding the pictures as JPEG at quality 94 (the quality Qt's PDF
// writer uses), in the same run.
//
// Every figure is a whole process from the first picture read to the PDF
// written: ours is this program started again to run Print All's job
// (Print All Pictures answered as a user would, at its default height),
// montage one process over the list. Each runs at its own default thread
// count (ours: the resampler's threads, one per core of its affinity;
// montage: OpenMP's). Peak memory is each process's largest resident set.
//
// Debian's ImageMagick policy refuses the PDF coder and holds montage to
// 256 MiB; montage gets a policy file of its own here: PDF/A output (the same
// writer as PDF, which the system policy refuses by name), 4 GiB of memory
// and 4 GiB of mapped memory, and 16 GiB of disk for the rest of its pixel
// cache. Montage reads every picture before it lays any out: ten of them
// fit in memory, a hundred spill to disk and take many minutes. So both
// sides run RUNS times over the first ten pictures (one page), and over the
// whole list ours runs RUNS times and montage MONTAGE_RUNS times (one by
// default).
// Run it on a Release build (bench/run-all.sh proof_sheet installs
// ImageMagick): proof_sheet_bench [PICTURES [RUNS [MONTAGE_RUNS]]].
#include "BenchFigures.h"
#include "BenchScene.h"
#include "CPrintAllPicturesDlg.h"
#include "PicturePrinting.h"
#include "ProcessRun.h"
#include "files/Files.h"
#include "gfx/Parallel.h"
#include "ui/ModalScript.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kCellWidth = 3200;
constexpr int kCellHeight = 2400;
constexpr int kHalfGap = 24; // montage's border on each side of a tile

bool found(const char* program) {
    return !QStandardPaths::findExecutable(QLatin1String(program)).isEmpty();
}

// The child process: Print All of the listed Linux paths to the PDF.
int runPrintAll(const char* listFile, const char* pdf) {
    QFile list(QString::fromLocal8Bit(listFile));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return 2;
    QStringList pictures;
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (!line.isEmpty())
            pictures << host::files::windowsPath(line);
    }
    qputenv("ORVANE_PRINT_TO_PDF", pdf);
    int unanswered = 0;
    host::ui::ModalScript::enable([&](const QString&) { ++unanswered; });
    host::ui::ModalScript::expect<CPrintAllPicturesDlg>(
        [](CPrintAllPicturesDlg& d) { d.clickControl(CPrintAllPicturesDlg::IDC_PRINT); });
    PrintProofSheets(nullptr, pictures, QString(), QStringLiteral("Print all pictures."));
    return unanswered == 0 && QFileInfo(QString::fromLocal8Bit(pdf)).size() > 0 ? 0 : 1;
}

int pdfPages(const std::string& pdf) {
    if (!found("pdfinfo"))
        return -1;
    const QRegularExpression pages(QStringLiteral("^Pages:\\s*(\\d+)"),
                                   QRegularExpression::MultilineOption);
    return pages.match(QString::fromStdString(outputOf({"pdfinfo", pdf}))).captured(1).toInt();
}

std::string seconds(const Samples& t) {
    if (t.empty())
        return "-";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f (%.2f-%.2f) s", t.median() / 1000, t.min() / 1000,
                  t.max() / 1000);
    return buffer;
}

std::string megabytes(long kilobytes) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld MB", kilobytes / 1024);
    return buffer;
}

std::string writeList(const std::string& path, const std::vector<std::string>& files, size_t n) {
    std::string text;
    for (size_t i = 0; i < n && i < files.size(); ++i)
        text += files[i] + "\n";
    QFile list(QString::fromStdString(path));
    if (!list.open(QIODevice::WriteOnly) || list.write(text.c_str()) < 0)
        return std::string();
    return path;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::string(argv[1]) == "--run") {
        QApplication app(argc, argv);
        return runPrintAll(argv[2], argv[3]);
    }
    const int pictures = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const int montageRuns = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    QTemporaryDir folder;
    const QByteArray machine = QFile::encodeName(folder.path() + QStringLiteral("/machine"));
    qputenv("ORVANE_ROOT", machine);
    QGuiApplication app(argc, argv);
    const std::string base = folder.path().toStdString();
    const std::string input = base + "/in", policy = base + "/policy", cache = base + "/cache";
    for (const std::string& made : {input, policy, cache})
        QDir().mkpath(QString::fromStdString(made));

    const std::vector<std::string> files = writePhotos(input, pictures);
    if (files.empty())
        return 1;
    const size_t few = std::min<size_t>(10, files.size());
    const std::string all = writeList(base + "/all.txt", files, files.size());
    const std::string first = writeList(base + "/first.txt", files, few);
    QFile policyFile(QString::fromStdString(policy + "/policy.xml"));
    if (all.empty() || first.empty() || !policyFile.open(QIODevice::WriteOnly))
        return 1;
    policyFile.write("<policymap>\n"
                     "  <policy domain=\"resource\" name=\"memory\" value=\"4GiB\"/>\n"
                     "  <policy domain=\"resource\" name=\"map\" value=\"4GiB\"/>\n"
                     "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
                     "</policymap>\n");
    policyFile.close();
    ::sync();

    const std::string ours = base + "/ours.pdf", theirs = base + "/montage.pdf";
    auto oursRun = [&](const std::string& list) {
        return runMeasured({argv[0], "--run", list, ours});
    };
    auto montageRun = [&](size_t count) {
        std::vector<std::string> command = {"env", "MAGICK_CONFIGURE_PATH=" + policy,
                                            "MAGICK_TEMPORARY_PATH=" + cache, "montage"};
        command.insert(command.end(), files.begin(), files.begin() + long(count));
        char geometry[48];
        std::snprintf(geometry, sizeof geometry, "%dx%d+%d+%d", kCellWidth, kCellHeight, kHalfGap,
                      kHalfGap);
        const std::vector<std::string> settings = {
            "-tile", "2x5",    "-geometry",     geometry,    "-background", "white",    "-density",
            "1200",  "-units", "PixelsPerInch", "-compress", "jpeg",        "-quality", "94"};
        command.insert(command.end(), settings.begin(), settings.end());
        command.push_back("PDFA:" + theirs);
        return runMeasured(command);
    };

    const bool haveMontage = found("montage");
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::printf("%u cores (ours may use %d); whole processes, median (least-most)\n\n", cores,
                host::gfx::usableCores());
    struct Side {
        Samples times;
        long peak = 0;
        bool failed = false;
    };
    auto measure = [](Side* side, const std::function<ProcessOutcome()>& run) {
        ProcessOutcome outcome;
        const double ms = elapsedMs([&] { outcome = run(); });
        side->failed = side->failed || outcome.exitCode != 0;
        if (!side->failed)
            side->times.add(ms);
        side->peak = std::max(side->peak, outcome.peakKilobytes);
    };
    auto row = [](const char* what, const std::string& ours, const std::string& theirs) {
        std::printf("%-40s %-28s %-28s\n", what, ours.c_str(), theirs.c_str());
        std::fflush(stdout);
    };
    auto peak = [](const Side& side) { return side.failed ? "-" : megabytes(side.peak); };
    char label[64];
    row("", "ours (Print All)", "montage -tile 2x5");

    // One page of pictures, which montage holds in memory: both sides every
    // run, alternating.
    Side oursFew, theirFew;
    for (int i = 0; i < runs; ++i) {
        measure(&oursFew, [&] { return oursRun(first); });
        if (haveMontage)
            measure(&theirFew, [&] { return montageRun(few); });
    }
    std::snprintf(label, sizeof label, "%zu pictures: time, %d runs", few, runs);
    row(label, seconds(oursFew.times), seconds(theirFew.times));
    std::snprintf(label, sizeof label, "%zu pictures: peak memory", few);
    row(label, peak(oursFew), peak(theirFew));

    // The whole list: montage's pixel cache spills to disk, and it runs
    // only as often as asked.
    Side oursAll, theirAll;
    for (int i = 0; i < std::max(runs, montageRuns); ++i) {
        if (i < runs)
            measure(&oursAll, [&] { return oursRun(all); });
        if (haveMontage && i < montageRuns)
            measure(&theirAll, [&] { return montageRun(files.size()); });
    }
    std::snprintf(label, sizeof label, "%zu pictures: time, %d and %d runs", files.size(), runs,
                  montageRuns);
    row(label, seconds(oursAll.times), seconds(theirAll.times));
    std::snprintf(label, sizeof label, "%zu pictures: peak memory", files.size());
    row(label, peak(oursAll), peak(theirAll));
    row("pages", std::to_string(pdfPages(ours)),
        std::to_string(haveMontage ? pdfPages(theirs) : -1));
    row("PDF size", megabytes(long(QFileInfo(QString::fromStdString(ours)).size() / 1024)),
        megabytes(long(QFileInfo(QString::fromStdString(theirs)).size() / 1024)));
    std::printf("\n");
    if (oursFew.failed || oursAll.failed) {
        std::fprintf(stderr, "our print job failed\n");
        return 1;
    }
    std::snprintf(label, sizeof label, "Print All of %zu pictures", few);
    printRatio(label, oursFew.times, "montage -tile 2x5 to PDF", theirFew.times);
    std::snprintf(label, sizeof label, "Print All of %zu pictures", files.size());
    printRatio(label, oursAll.times, "montage -tile 2x5 to PDF", theirAll.times);
    return 0;
}
