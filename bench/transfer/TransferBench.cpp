// Transfer Pictures and Smart Archive of 10,000 pictures (about 3 GB)
// against `cp -p` of the same files, in one run.
//
// The pictures are distinct generated files of 200 to 400 KB (noise, so no
// two share bytes): 10,000 in one folder, the card a transfer copies from,
// and the same files linked into ten folders of 1,000, the collection an
// archive copies. Compared side by side, each a whole process:
//   transfer: this program showing Transfer Pictures on the card and
//             pressing Transfer Pictures (the list, its redraws and the
//             count message included; QT_QPA_PLATFORM picks the display,
//             offscreen unless set), against `cp -p` of the 10,000 files
//             into an empty folder;
//   archive:  Smart Archive of the ten folders (the list, Log.txt and the
//             redraws included) against `cp -p` of the 10,000 files.
// Also the same copies without their window (the plain runs), which tells
// what the window costs (rows, paints, making it); the floor of a safe copy
// (bareCopies) against cp, which tells what copying without ever leaving
// part of a picture under its name costs; and the redraws of a window's run
// timed apart (see noteRedraws). Besides the medians of each side, each
// pair's ratio round by round.
// Every process runs on one thread; neither side syncs while it runs. The
// pictures are read from the page cache (they were just written, and the
// disk synced); each round's output is removed and the disk synced
// between rounds, untimed. The sides alternate their order every round.
// The message box shows no page: its view is a blank stand-in, so no
// browser engine starts.
//   transfer_bench [folder [pictures]]   (default $TMPDIR and 10000; about
//   7 GB free for 10000)

#include "BenchFigures.h"
#include "CHtmlMessageDlg.h"
#include "CPictureFilter.h"
#include "CSmartArchiveDlg.h"
#include "CTransferPicturesDlg.h"
#include "PictureTransfer.h"
#include "ProcessRun.h"
#include "ResultList.h"
#include "SmartArchive.h"
#include "ViewerSettings.h"
#include "files/DriveMap.h"
#include "files/TextFile.h"
#include "system/Application.h"
#include "system/System.h"
#include "ui/ModalScript.h"
#include "web/PageView.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The pictures of a run; a second argument makes a smaller trial.
int kPictures = 10000;
constexpr int kFolders = 10;
constexpr int kRounds = 11;

// A page view that shows nothing.
class BlankPageView : public host::web::PageView {
public:
    using PageView::PageView;
    void navigate(const QString& address) override { location_ = address; }
    bool isBusy() const override { return false; }
    QString location() const override { return location_; }
    host::web::PrintStart printWithPrompt() override { return host::web::PrintStart::Cancelled; }
    void setPageBackground(const QColor&) override {}
    void setPlaysTransitions(bool) override {}
    void preparePage(const QUrl&, const QByteArray&) override {}
    bool preparing() const override { return false; }
    void awaitPaint(int, int) override {}

private:
    QString location_;
};

// A window shown and on the display, as it is when the user presses a button.
void showAndWait(QWidget& window) {
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) &&
           waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// What a run's redraws cost: after the run, its list is emptied and filled
// again as the run filled it, and only the paints are timed, as RunRedraw
// makes them: for a transfer one every RunRedraw::kFrameMs of the run (the rows of that
// much copying appended before each), for an archive one a folder, then the
// report's rows. The total and the run's own time are appended to a note
// for the parent.
void noteRedraws(const QString& note, host::ui::Dialog& window, int list, int bar, double runMs,
                 bool perFolder) {
    auto* rows = window.control<ResultList>(list);
    RunRedraw redraw(rows, window.control<QProgressBar>(bar));
    rows->Clear();
    const QStringList row = {QStringLiteral("E:\\IMG_00000.JPG"), QStringLiteral("Success")};
    double ms = 0;
    if (perFolder) {
        for (int f = 1; f <= kFolders; ++f)
            ms += elapsedMs([&] { redraw.Now(f); });
        for (int i = 0; i < kPictures; ++i) {
            rows->AppendRow(row);
            ms += elapsedMs([&] { redraw.Step(i + 1); });
        }
    } else {
        const int paints = std::max(1, int(runMs / RunRedraw::kFrameMs));
        for (int p = 0; p < paints; ++p) {
            for (int r = 0; r < kPictures / paints; ++r)
                rows->AppendRow(row);
            ms += elapsedMs([&] { redraw.Now(p * kPictures / paints); });
        }
    }
    ms += elapsedMs([&] { redraw.Now(0); });
    QFile file(note);
    if (file.open(QIODevice::Append))
        file.write(QByteArray::number(ms) + ' ' + QByteArray::number(runMs) + '\n');
}

QString cardFolder(const QString& base) {
    return base + QStringLiteral("/card");
}
QString collectionFolder(const QString& base, int folder) {
    return base + QStringLiteral("/collection/Folder%1").arg(folder, 2, 10, QChar(u'0'));
}
QString pictureName(int i) {
    return QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QChar(u'0'));
}

qint64 generate(const QString& base) {
    QDir().mkpath(cardFolder(base));
    for (int f = 0; f < kFolders; ++f)
        QDir().mkpath(collectionFolder(base, f));
    QRandomGenerator random(2005);
    qint64 bytes = 0;
    std::vector<quint32> words;
    for (int i = 0; i < kPictures; ++i) {
        const int size = 200 * 1024 + int(random.bounded(200 * 1024));
        words.resize(size_t(size + 3) / 4);
        random.fillRange(words.data(), qsizetype(words.size()));
        const QString path = cardFolder(base) + u'/' + pictureName(i);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(words.data()), size) != size) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        file.close();
        const QString linked = collectionFolder(base, i % kFolders) + u'/' + pictureName(i);
        if (::link(QFile::encodeName(path).constData(), QFile::encodeName(linked).constData()) !=
            0) {
            std::fprintf(stderr, "cannot link %s\n", qPrintable(linked));
            std::exit(1);
        }
        bytes += size;
    }
    return bytes;
}

// The emulated machine of a child run: its C: under base, the card as E:,
// the collection as F:.
void prepareMachine(const QString& base) {
    qputenv("ORVANE_ROOT", QFile::encodeName(base + QStringLiteral("/machine")));
    qputenv("XDG_PICTURES_DIR", QFile::encodeName(base + QStringLiteral("/pictures")));
    QDir().mkpath(base + QStringLiteral("/pictures"));
    QDir().mkpath(base + QStringLiteral("/machine"));
    QFile ini(base + QStringLiteral("/machine/drives.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("E=" + QFile::encodeName(cardFolder(base)) +
              "\nF=" + QFile::encodeName(base + QStringLiteral("/collection")) + "\n");
}

QStringList collectionFolders() {
    QStringList folders;
    for (int f = 0; f < kFolders; ++f)
        folders << QStringLiteral("F:\\Folder%1").arg(f, 2, 10, QChar(u'0'));
    return folders;
}

// The floor of a safe copy: the calls no copy that never leaves part of a
// picture under its name can do without (a listing, then for each file an
// open, an unnamed file, the kernel's copy, the times, the link), in this
// same program, so with its start, and nothing of ours above them.
int bareCopies(const QString& base) {
    const QByteArray from = QFile::encodeName(cardFolder(base));
    const QByteArray to = QFile::encodeName(base + QStringLiteral("/bare"));
    ::mkdir(to.constData(), 0755);
    DIR* dir = ::opendir(from.constData());
    const int into = ::open(to.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (!dir || into < 0)
        return 2;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    std::sort(names.begin(), names.end());
    int copied = 0;
    for (const std::string& name : names) {
        const int in = ::openat(::dirfd(dir), name.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (in < 0 || ::fstat(in, &st) != 0)
            return 2;
        const int out = ::openat(into, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, st.st_mode & 0777);
        if (out < 0)
            return 2;
        while (::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0) > 0) {
        }
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
        if (::linkat(out, "", into, name.c_str(), AT_EMPTY_PATH) == 0)
            ++copied;
        ::close(in);
        ::close(out);
    }
    ::closedir(dir);
    ::close(into);
    return copied == kPictures ? 0 : 2;
}

// One run in this process: what the parent times.
int runChild(int argc, char** argv, const QString& what, const QString& base) {
    if (what == QStringLiteral("bare"))
        return bareCopies(base);
    prepareMachine(base);
    auto application = host::system::createApplication(argc, argv);
    host::DriveMap::instance().reload();
    host::web::setPageViewFactory([](QWidget* parent) { return new BlankPageView(parent); });
    bool unanswered = false;
    host::ui::ModalScript::enable([&](const QString& window) {
        std::fprintf(stderr, "unanswered: %s\n", qPrintable(window));
        unanswered = true;
    });
    // The archive's second for reading "Creating Report..." is not its copying.
    host::system::setPauseObserverForTests([](std::chrono::milliseconds) {});
    ViewerSettingsFile storedSettings;
    const QString types = QStringLiteral("jpg,gif,bmp,png");
    int copied = 0;
    // A window's run, with one of its paints timed afterwards for the parent.
    const bool timePaint = what.endsWith(QStringLiteral("-paint"));
    if (what.startsWith(QStringLiteral("transfer"))) {
        host::ui::ModalScript::expect<CHtmlMessageDlg>([](CHtmlMessageDlg&) {});
        host::ui::ModalScript::expect<CTransferPicturesDlg>([&](CTransferPicturesDlg& t) {
            // Shown, so that its list and bar are painted as the user sees them.
            showAndWait(t);
            host::ui::ModalScript::answerMessage(host::ui::IDYES);
            const double runMs =
                elapsedMs([&] { t.clickControl(CTransferPicturesDlg::IDC_TRANSFER); });
            copied = int(t.sourcePictures().size());
            if (timePaint)
                noteRedraws(base + QStringLiteral("/redraws-transfer.txt"), t,
                            CTransferPicturesDlg::IDC_RESULTS, CTransferPicturesDlg::IDC_PROGRESS,
                            runMs, false);
        });
        CTransferPicturesDlg transfer(storedSettings);
        transfer.SetWatchedFolder(QStringLiteral("E:\\"));
        transfer.SetPictureTypes(types);
        transfer.DoModal();
    } else if (what.startsWith(QStringLiteral("archive"))) {
        host::ui::ModalScript::expect<CSmartArchiveDlg>([&](CSmartArchiveDlg& a) {
            showAndWait(a);
            host::ui::ModalScript::answerMessage(host::ui::IDYES);
            const double runMs = elapsedMs([&] { a.clickControl(CSmartArchiveDlg::IDC_ARCHIVE); });
            copied = kPictures;
            if (timePaint)
                noteRedraws(base + QStringLiteral("/redraws-archive.txt"), a,
                            CSmartArchiveDlg::IDC_RESULTS, CSmartArchiveDlg::IDC_PROGRESS, runMs,
                            true);
        });
        CSmartArchiveDlg archive(storedSettings);
        archive.SetWatchedFolder(QStringLiteral("C:\\"));
        archive.SetPictureTypes(types);
        archive.folderCount = kFolders;
        archive.SetFolderList(collectionFolders());
        archive.DoModal();
    } else if (what == QStringLiteral("plain-transfer")) {
        const CPictureFilter filter(storedSettings);
        const QStringList source = ListSourcePictures(QStringLiteral("E:\\"), types, filter);
        QDir().mkpath(base + QStringLiteral("/pictures/plain"));
        PictureTransfer run;
        copied =
            run.Run(source, QStringLiteral("C:\\My Documents\\plain"), QString(), [](int, bool) {})
                .succeeded;
    } else if (what == QStringLiteral("plain-archive")) {
        const CPictureFilter filter(storedSettings);
        QDir().mkpath(base + QStringLiteral("/machine/drive_c/plain"));
        SmartArchive run(filter, types, QStringLiteral("C:\\plain"));
        for (const QString& folder : collectionFolders())
            run.ArchiveFolder(folder);
        const host::Status logged =
            host::files::writeTextFile(SmartArchive::LogPath(QStringLiteral("C:\\plain")),
                                       SmartArchive::LogText(run.results()));
        copied = logged.ok() ? run.counter() : 0;
    }
    return !unanswered && copied == kPictures ? 0 : 2;
}

void removeOutputs(const QString& base) {
    QDir(base + QStringLiteral("/pictures")).removeRecursively();
    QDir(base + QStringLiteral("/machine/drive_c/Orvane Archive")).removeRecursively();
    QDir(base + QStringLiteral("/machine/drive_c/plain")).removeRecursively();
    QDir(base + QStringLiteral("/cp")).removeRecursively();
    QDir(base + QStringLiteral("/bare")).removeRecursively();
    QDir().mkpath(base + QStringLiteral("/cp"));
    ::sync();
}

double timedProcess(const std::vector<std::string>& arguments) {
    int exit = 0;
    const double ms = elapsedMs([&] { exit = runQuietly(arguments); });
    if (exit != 0) {
        std::fprintf(stderr, "failed (%d):", exit);
        for (const std::string& a : arguments)
            std::fprintf(stderr, " %s", a.size() > 60 ? "..." : a.c_str());
        std::fprintf(stderr, "\n");
        std::exit(1);
    }
    return ms;
}

// The rounds' own ratios: the two sides of a round ran one after the
// other, so a round that found the machine busier weighs on both.
void printRoundRatios(const char* what, const Samples& ours, const Samples& theirs) {
    Samples ratios;
    for (size_t i = 0; i < std::min(ours.ms.size(), theirs.ms.size()); ++i)
        ratios.add(ours.ms[i] / theirs.ms[i]);
    std::printf("  %-46s round by round: median %.2f (%.2f-%.2f)\n", what, ratios.median(),
                ratios.min(), ratios.max());
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 5 && std::string(argv[1]) == "--run") {
        kPictures = std::atoi(argv[4]);
        return runChild(1, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc > 2)
        kPictures = std::max(kFolders, std::atoi(argv[2]));

    const QString parent = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const QString base = parent + QStringLiteral("/orvane-bench-transfer");
    QDir(base).removeRecursively();
    std::printf("generating %d pictures in %s ...\n", kPictures, qPrintable(base));
    const qint64 bytes = generate(base);
    removeOutputs(base);

    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return 1;
    self[length] = 0;
    const auto ours = [&](const char* what) {
        return std::vector<std::string>{std::string(self), "--run", what,
                                        QFile::encodeName(base).toStdString(),
                                        std::to_string(kPictures)};
    };
    std::vector<std::string> cpTransfer{"cp", "-p"}, cpArchive{"cp", "-p"};
    for (int i = 0; i < kPictures; ++i) {
        cpTransfer.push_back(
            QFile::encodeName(cardFolder(base) + u'/' + pictureName(i)).toStdString());
        cpArchive.push_back(
            QFile::encodeName(collectionFolder(base, i % kFolders) + u'/' + pictureName(i))
                .toStdString());
    }
    const std::string cpTarget = QFile::encodeName(base + QStringLiteral("/cp/")).toStdString();
    cpTransfer.push_back(cpTarget);
    cpArchive.push_back(cpTarget);

    struct Side {
        const char* name;
        std::vector<std::string> command;
        Samples samples;
    };
    std::vector<Side> sides = {{"Transfer Pictures (window)", ours("transfer"), {}},
                               {"cp -p (transfer's files)", cpTransfer, {}},
                               {"Smart Archive (window)", ours("archive"), {}},
                               {"cp -p (archive's files)", cpArchive, {}},
                               {"transfer without its window", ours("plain-transfer"), {}},
                               {"archive without its window", ours("plain-archive"), {}},
                               {"the safe copies bare", ours("bare"), {}},
                               {"cp -p (the same files)", cpTransfer, {}}};
    // The pictures were just written, so they are in the page cache; the
    // disk was synced since.
    for (int round = 0; round < kRounds; ++round) {
        for (size_t s = 0; s < sides.size(); ++s) {
            // Each pair swaps its order every round.
            Side& side = sides[(round % 2 == 0) ? s : (s ^ 1)];
            const double ms = timedProcess(side.command);
            side.samples.add(ms);
            std::fprintf(stderr, "round %d, %s: %.0f ms\n", round + 1, side.name, ms);
            removeOutputs(base);
        }
    }
    // The redraws of each window, timed apart from the rounds above, three
    // runs each.
    struct Redraws {
        Samples paints, runs;
    };
    const auto redrawsOf = [&](const char* what) {
        Redraws redraws;
        for (int i = 0; i < kRounds; ++i) {
            timedProcess(ours(what));
            removeOutputs(base);
        }
        QFile note(base + QStringLiteral("/redraws-") +
                   QLatin1String(what).left(QLatin1String(what).indexOf(u'-')) +
                   QStringLiteral(".txt"));
        if (note.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : note.readAll().split('\n')) {
                const QList<QByteArray> figures = line.split(' ');
                if (figures.size() == 2) {
                    redraws.paints.add(figures[0].toDouble());
                    redraws.runs.add(figures[1].toDouble());
                }
            }
        }
        return redraws;
    };
    const Redraws transferRedraws = redrawsOf("transfer-paint");
    const Redraws archiveRedraws = redrawsOf("archive-paint");
    QDir(base).removeRecursively();

    std::printf("\n%d pictures, %.2f GB, %d rounds, one thread on each side:\n", kPictures,
                double(bytes) / 1e9, kRounds);
    printRatio("Transfer Pictures, whole process", sides[0].samples, "cp -p, whole process",
               sides[1].samples);
    printRatio("Smart Archive, whole process", sides[2].samples, "cp -p, whole process",
               sides[3].samples);
    printRatio("Transfer Pictures with its window", sides[0].samples, "the same run without it",
               sides[4].samples);
    printRatio("Smart Archive with its window", sides[2].samples, "the same run without it",
               sides[5].samples);
    printRoundRatios("Transfer Pictures against cp -p", sides[0].samples, sides[1].samples);
    printRoundRatios("Smart Archive against cp -p", sides[2].samples, sides[3].samples);
    printRoundRatios("the safe copies bare against cp -p", sides[6].samples, sides[7].samples);
    printRatio("the safe copies bare, whole process", sides[6].samples, "cp -p, whole process",
               sides[7].samples);
    printRatio("Transfer Pictures without its window", sides[4].samples, "the safe copies bare",
               sides[6].samples);
    for (const auto& [what, redraws] :
         {std::pair{"redraws of Transfer Pictures' run", transferRedraws},
          std::pair{"redraws of Smart Archive's run", archiveRedraws}}) {
        std::printf("  %-46s %26s ms   of a run of %s ms: %.1f %%\n", what,
                    figure(redraws.paints).c_str(), figure(redraws.runs).c_str(),
                    100 * redraws.paints.median() / redraws.runs.median());
    }
    return 0;
}
