// Manage Picture Folders' Add Folder(s) against the browser's search of the
// same drive, in one run: both are the whole command a user starts (the
// folder picker answered at once), with the progress popup, the count, the
// bar's sweep without its pauses, the walk with the filter, and the
// folders shown in the window's list. One thread each, the user-interface
// thread, as in the program. The two alternate so neither gets warmer caches.
//
// The tree: 10,000 folders three levels deep with 100,000 files, pictures
// by name at every level, some folders without any; kept in the temporary
// folder between runs.

#include "CManagePictureFoldersDlg.h"
#include "CPictureBrowserDlg.h"
#include "PictureListWidget.h"
#include "SearchProgress.h"
#include "files/DriveMap.h"
#include "system/Application.h"
#include "ui/ModalScript.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kTop = 20;
constexpr int kMiddle = 20;
constexpr int kBottom = 24; // 20 + 400 + 9,600 = 10,020 folders
constexpr int kFilesPerFolder = 10;
constexpr int kRuns = 7;

QString treeFolder() {
    return QDir::tempPath() + QStringLiteral("/orvane-bench-folders");
}

void fill(const QString& folder, int seed) {
    QDir().mkpath(folder);
    for (int f = 0; f < kFilesPerFolder; ++f) {
        // One folder in seven holds no picture at all.
        const bool picture = seed % 7 != 0 && f != 9;
        const QString name = picture ? QStringLiteral("IMG_%1.jpg").arg(f, 4, 10, QChar(u'0'))
                                     : QStringLiteral("notes%1.txt").arg(f);
        QFile file(folder + u'/' + name);
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
}

void generateTree(const QString& tree) {
    if (QFile::exists(tree + QStringLiteral("/.complete")))
        return;
    std::printf("generating the tree...\n");
    int seed = 0;
    for (int t = 0; t < kTop; ++t) {
        const QString top = tree + QStringLiteral("/Year %1").arg(2000 + t);
        fill(top, ++seed);
        for (int m = 0; m < kMiddle; ++m) {
            const QString middle = top + QStringLiteral("/Event %1").arg(m, 2, 10, QChar(u'0'));
            fill(middle, ++seed);
            for (int b = 0; b < kBottom; ++b)
                fill(middle + QStringLiteral("/Roll %1").arg(b, 2, 10, QChar(u'0')), ++seed);
        }
    }
    QFile(tree + QStringLiteral("/.complete")).open(QIODevice::WriteOnly);
}

struct Figures {
    std::vector<double> times;
    void add(double milliseconds) { times.push_back(milliseconds); }
    double median() const {
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double min() const { return *std::min_element(times.begin(), times.end()); }
    double max() const { return *std::max_element(times.begin(), times.end()); }
};

double timed(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

void print(const char* what, const Figures& f, int found) {
    std::printf("  %-44s median %8.1f ms   min %8.1f   max %8.1f   (%d folders)\n", what,
                f.median(), f.min(), f.max(), found);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir machine;
    qputenv("ORVANE_ROOT", QFile::encodeName(machine.path()));
    const QString tree = treeFolder() + QStringLiteral("/tree");
    {
        QFile ini(machine.path() + QStringLiteral("/drives.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write("D=" + QFile::encodeName(tree) + "\n");
    }
    auto application = host::system::createApplication(argc, argv);
    host::DriveMap::instance().reload();
    generateTree(tree);

    host::ui::ModalScript::enable(
        [](const QString& what) { std::printf("  unanswered: %s\n", qPrintable(what)); });
    CPictureBrowserDlg::SetSearchSweepPause(0);
    SearchProgress::SetSweepPause(0);
    const QString drive = QStringLiteral("D:\\");

    Figures search, add;
    int searched = 0, added = 0;
    ViewerSettingsFile storedSettings;
    KnownDrives knownDrives;
    CPictureBrowserDlg browser(storedSettings, knownDrives);
    ViewerSettings settings = browser.GetViewerSettings();
    settings.filter = QStringLiteral("jpg,gif,bmp,png");
    browser.SetViewerSettings(settings);
    for (int run = 0; run < kRuns; ++run) {
        {
            host::ui::ModalScript::answerPicker({drive});
            search.add(timed([&] { browser.SearchChosenFolder(); }));
            searched = browser.control<QComboBox>(CPictureBrowserDlg::IDC_FOLDER)->count();
        }
        {
            CManagePictureFoldersDlg folders(storedSettings);
            folders.SetFilterText(QStringLiteral("jpg,gif,bmp,png"));
            host::ui::ModalScript::answerPicker({drive});
            add.add(
                timed([&] { folders.clickControl(CManagePictureFoldersDlg::IDC_ADD_FOLDERS); }));
            added = folders.control<PictureListWidget>(CManagePictureFoldersDlg::IDC_DISPLAY_LIST)
                        ->topLevelItemCount();
        }
    }
    std::printf("\nD:\\ with %d folders and %d files, %d runs each, alternating:\n",
                kTop * (1 + kMiddle * (1 + kBottom)),
                kTop * (1 + kMiddle * (1 + kBottom)) * kFilesPerFolder, kRuns);
    print("the browser's search of a chosen folder", search, searched);
    print("Add Folder(s) of Manage Picture Folders", add, added);
    std::printf("  ratio of the medians (Add Folder(s) / search): %.2f\n",
                add.median() / search.median());
    return 0;
}
