// Times the editor's operations on a 24-megapixel JPEG beside ImageMagick
// and vips doing the same work on the same file, and measures the memory
// peak of an edit session on a 50-megapixel picture.
//
// Every time is a whole operation from one file to another: read, decode,
// the operation, encode at JPEG quality 100, write. Ours runs in this
// process (the editor's render step, as the window runs it); the tools run
// as processes of their own, so their times also hold a process start,
// which the first rows show. Ours and vips use every core for the pixels;
// ImageMagick's OpenMP does too. Run it on a Release build:
// bench/editor/run-editor-bench.sh.
#include "BenchScene.h"
#include "EditFiles.h"
#include "EditRender.h"
#include "ProcessRun.h"
#include "ToneOperations.h"
#include "files/Files.h"
#include "gfx/Bitmap.h"
#include "gfx/Encoders.h"
#include "gfx/Parallel.h"

#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 5;

struct Timing {
    double median = -1, least = -1, most = -1;
    bool ok() const { return median >= 0; }
};

// One warm-up, then kRuns timed runs; failed when any run fails.
Timing timeRuns(const std::function<bool()>& work) {
    if (!work())
        return {};
    std::vector<double> samples;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        if (!work())
            return {};
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.front(), samples.back()};
}

Timing timeProgram(const std::vector<std::string>& arguments) {
    if (QStandardPaths::findExecutable(QString::fromStdString(arguments.front())).isEmpty())
        return {};
    return timeRuns([&] { return runQuietly(arguments) == 0; });
}

// The editor's operations as the window runs them, from one file to another.
struct Operation {
    const char* name;
    std::function<RenderResult(const QString& source, const QString& target)> render;
    std::vector<std::string> imageMagick; // arguments between the input and the output
    std::vector<std::string> vips;        // vips OPERATION, then arguments after the output
};

RenderResult pixels(const QString& source, const QString& target,
                    const std::function<void(const PixelView&)>& operation) {
    return RenderPixels(source, target, [&](const PixelView& view) {
        operation(view);
        return true;
    });
}

std::vector<Operation> operations() {
    return {
        {"brightness +20",
         [](const QString& s, const QString& t) {
             return pixels(s, t, [](const PixelView& p) { ApplyBrightness(p, 20); });
         },
         {"-brightness-contrast", "8x0"},
         {"linear", "1", "20"}},
        {"contrast +30",
         [](const QString& s, const QString& t) {
             return pixels(s, t, [](const PixelView& p) { ApplyContrast(p, 30); });
         },
         {"-brightness-contrast", "0x30"},
         {"linear", "1.69", "--", "-88"}},
        {"colour offsets +10 -20 +5",
         [](const QString& s, const QString& t) {
             return pixels(s, t, [](const PixelView& p) { ApplyColorOffsets(p, 10, -20, 5); });
         },
         {"-brightness-contrast", "4x0"},
         {"linear", "1 1 1", "--", "10 -20 5"}},
        {"black and white",
         [](const QString& s, const QString& t) {
             return pixels(s, t, [](const PixelView& p) { ApplyGrayscale(p); });
         },
         {"-brightness-contrast", "0x0"},
         {"linear", "1", "0"}},
        {"sharpen (strength 25)",
         [](const QString& s, const QString& t) {
             return RenderPixels(
                 s, t, [](const PixelView& p) { return Convolve3x3(p, SharpenKernel(25)); });
         },
         {"-sharpen", "0x1"},
         {"sharpen"}},
        {"smooth (strength 5)",
         [](const QString& s, const QString& t) {
             return RenderPixels(
                 s, t, [](const PixelView& p) { return Convolve3x3(p, SmoothKernel(5)); });
         },
         {"-sharpen", "0x1"},
         {"sharpen"}},
        {"resize 50% (bicubic)",
         [](const QString& s, const QString& t) {
             return RenderScaled(s, t, QSize(3000, 2000), CameraRecord::Kept);
         },
         {"-resize", "50%"},
         {"resize", "0.5"}},
    };
}

std::string text(double milliseconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", milliseconds);
    return buffer;
}

std::string cell(const Timing& t) {
    if (!t.ok())
        return "-";
    return text(t.median) + " (" + text(t.least) + "-" + text(t.most) + ")";
}

std::string ratio(const Timing& ours, const Timing& theirs) {
    if (!ours.ok() || !theirs.ok())
        return "";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2f", ours.median / theirs.median);
    return buffer;
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long currentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// In a process of its own: one render and commit of an edit session on the
// working copy, the peak resident memory above what the process held
// before, in kilobytes.
int measureSession(const std::string& operationName, const QString& workingCopy) {
    const EditPaths paths{QString(), workingCopy, workingCopy + QStringLiteral(".undo.jpg"),
                          workingCopy + QStringLiteral(".t.jpg")};
    const long before = currentKilobytes();
    RenderResult result = RenderResult::Failed;
    for (const Operation& operation : operations()) {
        if (operation.name == operationName)
            result = operation.render(paths.workingCopy, paths.temp);
    }
    if (result != RenderResult::Rendered ||
        !CommitRenderedFile(paths, UndoRefresh::Refresh).replaced.ok())
        return 1;
    std::printf("%ld\n", peakKilobytes() - before);
    return 0;
}

// The peak of a session run by this program in a child process.
long sessionPeak(const char* program, const char* operationName, const std::string& workingCopy) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> arguments{program, "--session", operationName, workingCopy};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    char buffer[64] = {};
    const ssize_t n = started == 0 ? read(pipeEnds[0], buffer, sizeof buffer - 1) : -1;
    close(pipeEnds[0]);
    int status = 0;
    if (started == 0)
        waitpid(pid, &status, 0);
    return n > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::atol(buffer) : -1;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::string(argv[1]) == "--session") {
        // Taken before the application object, which may rearrange the arguments.
        const std::string operation = argv[2];
        const QString workingCopy = QString::fromLocal8Bit(argv[3]);
        QGuiApplication app(argc, argv);
        return measureSession(operation, host::files::windowsPath(workingCopy));
    }
    QTemporaryDir folder;
    // The emulated machine lives in the temporary folder too.
    qputenv("ORVANE_ROOT", QFile::encodeName(folder.path() + QStringLiteral("/machine")));
    QGuiApplication app(argc, argv);
    const std::string linux = folder.path().toStdString();
    auto windows = [](const std::string& path) {
        return host::files::windowsPath(QString::fromStdString(path));
    };

    const std::string input = linux + "/photo.jpg";
    std::printf("Writing a 6000 x 4000 JPEG (quality 90)...\n");
    if (!writeJpeg(scene(6000, 4000), windows(input))) {
        std::fprintf(stderr, "could not write the picture\n");
        return 1;
    }
    ::sync();
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::printf("%.1f MB; %u cores; %d runs each after one warm-up; milliseconds, median "
                "(least-most)\n\n",
                QFile(QString::fromStdString(input)).size() / 1e6, cores, kRuns);

    std::printf("%-28s %-22s %-22s %-22s %7s %7s\n", "operation", "ours", "convert", "vips",
                "/convert", "/vips");
    std::printf("%s\n", std::string(116, '-').c_str());
    const Timing imStart = timeProgram({"convert", "-version"});
    const Timing vipsStart = timeProgram({"vips", "--version"});
    std::printf("%-28s %-22s %-22s %-22s\n", "(a tool's process start)", "", cell(imStart).c_str(),
                cell(vipsStart).c_str());

    const QString ourOutput = windows(linux + "/ours.jpg");
    const std::string imOutput = linux + "/im.jpg";
    const std::string vipsOutput = linux + "/vips.jpg[Q=100]";
    for (const Operation& operation : operations()) {
        const Timing ours = timeRuns(
            [&] { return operation.render(windows(input), ourOutput) == RenderResult::Rendered; });
        std::vector<std::string> im{"convert", input};
        im.insert(im.end(), operation.imageMagick.begin(), operation.imageMagick.end());
        im.insert(im.end(), {"-quality", "100", imOutput});
        const Timing imageMagick = timeProgram(im);
        std::vector<std::string> vips{"vips", operation.vips.front(), input, vipsOutput};
        vips.insert(vips.end(), operation.vips.begin() + 1, operation.vips.end());
        const Timing vipsTime = timeProgram(vips);
        std::printf("%-28s %-22s %-22s %-22s %7s %7s\n", operation.name, cell(ours).c_str(),
                    cell(imageMagick).c_str(), cell(vipsTime).c_str(),
                    ratio(ours, imageMagick).c_str(), ratio(ours, vipsTime).c_str());
        std::fflush(stdout);
    }

    // The memory of a session on 50 megapixels, each operation in a fresh process.
    const std::string large = linux + "/large.jpg";
    const int width = 8660, height = 5774;
    if (!writeJpeg(scene(width, height), windows(large)))
        return 1;
    const double decodedMegabytes = width * double(height) * 3 / (1024.0 * 1024.0);
    std::printf("\nEdit session on %d x %d (%.1f MP, decoded 24-bit: %.0f MB): peak resident "
                "memory above the process's own\n",
                width, height, width * double(height) / 1e6, decodedMegabytes);
    for (const char* name : {"brightness +20", "sharpen (strength 25)", "resize 50% (bicubic)"}) {
        const std::string copy = linux + "/_ENHC_large.jpg";
        QFile::remove(QString::fromStdString(copy));
        QFile::copy(QString::fromStdString(large), QString::fromStdString(copy));
        const long peak = sessionPeak(argv[0], name, copy);
        std::printf("  %-26s %6.0f MB  = %.2f x the decoded picture\n", name, peak / 1024.0,
                    peak / 1024.0 / decodedMegabytes);
    }
    return 0;
}
