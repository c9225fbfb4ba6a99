// Times the editor's operations on a 24-megapixel JPEG beside ImageMagick
// and vips doing the same work on the same file, and measures the memory
// peak of an edit session on a 50-megapixel picture.
//
// Every time is a whole operation from one file to another: read, decode,
// the operation, encode at JPEG quality 100 (4:4:4), write. The tools are
// asked for the same operation: the same tone tables, the same 3 x 3
// kernels (vips conv and convert -morphology Convolve with our matrix),
// black and white as a weighted sum of the same kind, the same cubic
// kernel for the resize. Each operation has two pairs of rows:
//   whole process: ours as a process doing the one render (this program
//     again, "--job"), against each tool's process, the three alternated;
//   in process: ours as the window runs it, against each tool less its own
//     measured start.
// Ours and vips use every core of the affinity for the pixels (ours
// decodes on one thread); ImageMagick's OpenMP does too. Each output is
// checked against the tools' pixels, a border of one block left out (the
// edges are handled differently by design). Run it on a Release build:
// bench/editor/run-editor-bench.sh.
#include "BenchFigures.h"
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
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRuns = 5;

// The editor's operations as the window runs them, from one file to another,
// and the same work asked of the tools.
struct Operation {
    const char* name;
    std::function<RenderResult(const QString& source, const QString& target)> render;
    std::vector<std::string> imageMagick; // arguments between the input and the output
    std::vector<std::string> vips;        // vips OPERATION, then arguments after the output
    const char* vipsMatrix = nullptr;     // a matrix file vips reads, its text
};

RenderResult pixels(const QString& source, const QString& target,
                    const std::function<void(const PixelView&)>& operation) {
    return RenderPixels(source, target, [&](const PixelView& view) {
        operation(view);
        return true;
    });
}

// ImageMagick's convolution of our kernel: the weights as they are, scaled
// by their sum, which is our divisor.
std::vector<std::string> imageMagickKernel(const ConvolutionKernel& kernel) {
    std::string weights = "3x3:";
    for (int i = 0; i < 9; ++i) {
        weights += i % 3 == 0 ? ' ' : ',';
        weights += std::to_string(kernel.weights[size_t(i)]);
    }
    return {"-define", "convolve:scale=!", "-morphology", "Convolve", weights};
}

// vips' matrix file of our kernel: its size, the divisor and the offset,
// then the weights row by row.
std::string vipsKernel(const ConvolutionKernel& kernel) {
    std::string text = "3 3 ";
    text += std::to_string(kernel.divisor);
    text += ' ';
    text += std::to_string(kernel.offset);
    text += '\n';
    for (int i = 0; i < 9; ++i) {
        text += std::to_string(kernel.weights[size_t(i)]);
        text += i % 3 == 2 ? '\n' : ' ';
    }
    return text;
}

std::vector<Operation> operations() {
    static const std::string sharpen = vipsKernel(SharpenKernel(25));
    static const std::string smooth = vipsKernel(SmoothKernel(5));
    // Our grey, trunc(0.299 R + 0.587 G + 0.114 B), into every channel.
    static const std::string grey =
        "3 3\n0.299 0.587 0.114\n0.299 0.587 0.114\n0.299 0.587 0.114\n";
    // ImageMagick's 16-bit quanta: 257 to an 8-bit step.
    return {
        {"brightness +20",
         [](const QString& s, const QString& t) {
             return pixels(s, t, [](const PixelView& p) { ApplyBrightness(p, 20); });
         },
         {"-evaluate", "add", "5140"},
         {"linear", "1", "20"}},
        {"contrast +30",
         [](const QString& s, const QString& t) {
             return pixels(s, t, [](const PixelView& p) { ApplyContrast(p, 30); });
         },
         {"-function", "Polynomial", "1.69,-0.345"},
         {"linear", "1.69", "--", "-87.975"}},
        {"colour offsets +10 -20 +5",
         [](const QString& s, const QString& t) {
             return pixels(s, t, [](const PixelView& p) { ApplyColorOffsets(p, 10, -20, 5); });
         },
         {"-channel", "R", "-evaluate", "add", "2570", "-channel", "G", "-evaluate", "subtract",
          "5140", "-channel", "B", "-evaluate", "add", "1285", "+channel"},
         {"linear", "1 1 1", "--", "10 -20 5"}},
        {"black and white",
         [](const QString& s, const QString& t) {
             return pixels(s, t, [](const PixelView& p) { ApplyGrayscale(p); });
         },
         {"-grayscale", "Rec601Luma", "-type", "TrueColor"},
         {"recomb"},
         grey.c_str()},
        {"sharpen (strength 25)",
         [](const QString& s, const QString& t) {
             return RenderPixels(
                 s, t, [](const PixelView& p) { return Convolve3x3(p, SharpenKernel(25)); });
         },
         imageMagickKernel(SharpenKernel(25)),
         {"conv"},
         sharpen.c_str()},
        {"smooth (strength 5)",
         [](const QString& s, const QString& t) {
             return RenderPixels(
                 s, t, [](const PixelView& p) { return Convolve3x3(p, SmoothKernel(5)); });
         },
         imageMagickKernel(SmoothKernel(5)),
         {"conv"},
         smooth.c_str()},
        {"resize 50% (bicubic)",
         [](const QString& s, const QString& t) {
             return RenderScaled(s, t, QSize(3000, 2000), CameraRecord::Kept);
         },
         {"-filter", "Catrom", "-resize", "50%"},
         {"resize", "0.5", "--kernel", "cubic"}},
    };
}

const Operation* operationNamed(const std::string& name) {
    static const std::vector<Operation> all = operations();
    for (const Operation& operation : all) {
        if (operation.name == name)
            return &operation;
    }
    return nullptr;
}

// A figure of /proc/self/status, in kilobytes.
long statusKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// The peak of this process's own memory: getrusage's figure would also hold
// the starting program's, which a spawned process takes over until it runs
// a program of its own.
long peakKilobytes() {
    return statusKilobytes("VmHWM:");
}

long currentKilobytes() {
    return statusKilobytes("VmRSS:");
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
    const std::string peak = outputOf({program, "--session", operationName, workingCopy});
    return peak.empty() ? -1 : std::atol(peak.c_str());
}

// The child process: one render from a Linux path to another, as a
// program of ours runs it.
int runJob(int argc, char** argv) {
    const Operation* operation = argc == 5 ? operationNamed(argv[2]) : nullptr;
    QGuiApplication app(argc, argv);
    if (std::string(argv[2]) == "start")
        return 0;
    if (!operation)
        return 2;
    const QString source = host::files::windowsPath(QString::fromLocal8Bit(argv[3]));
    const QString target = host::files::windowsPath(QString::fromLocal8Bit(argv[4]));
    return operation->render(source, target) == RenderResult::Rendered ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::string(argv[1]) == "--job")
        return runJob(argc, argv);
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
    std::printf("%.1f MB; %d cores for ours, vips and ImageMagick; %d runs each after one "
                "warm-up; milliseconds, median (min-max)\n",
                QFile(QString::fromStdString(input)).size() / 1e6, host::gfx::usableCores(), kRuns);

    const std::string convert = toolProgram("convert"), vipsProgram = toolProgram("vips");
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    auto run = [](const std::vector<std::string>& command) {
        return !command.front().empty() && runQuietly(command) == 0;
    };
    const std::vector<Samples> starts =
        timeAlternated(kRuns, {[&] {
                                   return run({self, "--job", "start", "-", "-"});
                               },
                               [&] {
                                   return run({convert, "-version"});
                               },
                               [&] {
                                   return run({vipsProgram, "--version"});
                               }});
    std::printf("\nprocess start (no work)\n");
    printRatio("  ours", starts[0], "convert -version", starts[1]);
    printRatio("", starts[0], "vips --version", starts[2]);

    const std::string ourOutput = linux + "/ours.jpg", ourWhole = linux + "/ours-whole.jpg";
    const std::string imOutput = linux + "/im.jpg", vipsOutput = linux + "/vips.jpg";
    for (const Operation& operation : operations()) {
        std::vector<std::string> im{convert, input};
        im.insert(im.end(), operation.imageMagick.begin(), operation.imageMagick.end());
        im.insert(im.end(), {"-quality", "100", "-sampling-factor", "1x1", imOutput});
        std::vector<std::string> vips{vipsProgram, operation.vips.front(), input,
                                      vipsOutput + "[Q=100,no_subsample]"};
        if (operation.vipsMatrix) {
            const std::string matrix = linux + "/matrix.mat";
            QFile file(QString::fromStdString(matrix));
            if (!file.open(QIODevice::WriteOnly) || file.write(operation.vipsMatrix) < 0)
                return 1;
            vips.push_back(matrix);
        }
        vips.insert(vips.end(), operation.vips.begin() + 1, operation.vips.end());
        const std::vector<Samples> whole =
            timeAlternated(kRuns, {[&] {
                                       return run({self, "--job", operation.name, input, ourWhole});
                                   },
                                   [&] { return run(im); }, [&] { return run(vips); }});
        const Samples ours = timeRuns(kRuns, [&] {
            if (operation.render(windows(input), windows(ourOutput)) != RenderResult::Rendered)
                std::printf("  (our render failed)\n");
        });
        std::printf("\n%s\n", operation.name);
        printRatio("  whole process", whole[0], "convert", whole[1]);
        printRatio("", whole[0], "vips", whole[2]);
        printRatio("  in process (tools less their start)", ours, "convert",
                   whole[1].minus(starts[1].median()));
        printRatio("", ours, "vips", whole[2].minus(starts[2].median()));
        const QImage ourPixels(QString::fromStdString(ourWhole));
        std::printf(
            "  output against convert's: %s\n",
            describe(differenceOf(ourPixels, QImage(QString::fromStdString(imOutput)), 8)).c_str());
        std::printf("  output against vips': %s\n",
                    describe(differenceOf(ourPixels, QImage(QString::fromStdString(vipsOutput)), 8))
                        .c_str());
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
