// The program's main window on a folder of pictures, as the user has it
// after View All, for the screen probe to step through with the keys. It
// runs until it is ended (the probe ends it).
//
//   viewer_show FOLDER [EFFECT NAME]          ("Circle Out Effect", say)
//   viewer_show --slide-show SECONDS FOLDER [EFFECT NAME]
//       the slide show over the folder from its first picture, as F6 and
//       the settings dialog's OK start it
//   viewer_show --write-pages OUT_FOLDER FOLDER
//       writes, for each picture, the page the window would show for it,
//       naming the picture by a file: URL, and ends: what the engine's floor
//       program (blank_web_page) shows, with none of the program's code

#include "CHtmlMessageDlg.h"
#include "CMainViewerDlg.h"
#include "CSlideShowSettingsDlg.h"
#include "HtmlEscape.h"
#include "PicturePages.h"
#include "ViewerSettings.h"
#include "files/Files.h"
#include "gfx/PictureFile.h"
#include "system/Application.h"
#include "system/System.h"
#include "ui/ModalScript.h"
#include "ui/UpDownControl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <cstring>

namespace {

int writePages(const QString& out, const QStringList& pictures, const QStringList& files) {
    const host::system::Screen screen = host::system::screen();
    const QSize full(screen.width, screen.height);
    QDir().mkpath(out);
    for (int i = 0; i < pictures.size(); ++i) {
        QString page = PicturePageText(pictures[i], host::gfx::pictureSize(pictures[i]), full, full,
                                       100, PageStyle());
        page.replace(PageUrlText(pictures[i]),
                     QUrl::fromLocalFile(files[i]).toString(QUrl::FullyEncoded));
        QFile file(out + QStringLiteral("/p%1.htm").arg(i, 4, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0)
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int slideSeconds = 0;
    QString pagesOut;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--slide-show") == 0) {
        slideSeconds = std::atoi(argv[2]);
        first = 3;
    } else if (argc > 2 && std::strcmp(argv[1], "--write-pages") == 0) {
        pagesOut = QFile::decodeName(argv[2]);
        first = 3;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: viewer_show [--slide-show SECONDS | --write-pages OUT] "
                             "FOLDER [EFFECT NAME]\n");
        return 2;
    }
    const QString folder = QDir(QFile::decodeName(argv[first])).absolutePath();
    const QString effect = argc > first + 1 ? QString::fromLocal8Bit(argv[first + 1]) : QString();
    QTemporaryDir root;
    qputenv("ORVANE_ROOT", QFile::encodeName(root.path()));
    auto application = host::system::createApplication(argc, argv);

    QStringList pictures, files;
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
        files << folder + u'/' + name;
        pictures << host::files::windowsPath(files.back());
    }
    if (pictures.isEmpty()) {
        std::fprintf(stderr, "no pictures in %s\n", argv[first]);
        return 1;
    }
    if (!pagesOut.isEmpty())
        return writePages(pagesOut, pictures, files);
    if (!effect.isEmpty()) {
        ViewerSettings settings;
        settings.effects = effect;
        if (!settings.Save().ok())
            std::abort();
    }

    // The open dialog's answer hands the window its list; from then on the
    // keys the probe presses reach the window as a user's would.
    using host::ui::ModalScript;
    ModalScript::enable(
        [](const QString& what) { std::fprintf(stderr, "%s\n", qPrintable(what)); });
    CMainViewerDlg viewer;
    viewer.SetStartFile(pictures.first());
    // A start file is opened in the editor too, which copies the picture and
    // builds the editor's window in the turn that shows it: no part of the
    // window after View All, and none of what the other viewers do at start.
    viewer.onEditPicture = [](const QString&) { return EditSessionResult(); };
    ModalScript::expect<CMainViewerDlg>([&](CMainViewerDlg& v) {
        ModalScript::answerPicker(pictures);
        v.OpenFiles();
        if (slideSeconds > 0) {
            ModalScript::expect<CSlideShowSettingsDlg>([&](CSlideShowSettingsDlg& s) {
                s.spin()->SetPos(slideSeconds);
                s.clickControl(host::ui::IDOK);
            });
            ModalScript::expect<CHtmlMessageDlg>([](CHtmlMessageDlg&) {});
            v.OnSlideShowKey();
        }
        QEventLoop().exec();
    });
    viewer.DoModal();
    return 0;
}
