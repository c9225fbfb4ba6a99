// The program's main window on a folder of pictures, as the user has it
// after View All, for the screen probe to step through with the keys. It
// runs until it is ended (the probe ends it).
//
//   viewer_show FOLDER [EFFECT NAME]      ("Circle Out Effect", say)

#include "CMainViewerDlg.h"
#include "ViewerSettings.h"
#include "files/Files.h"
#include "system/Application.h"
#include "ui/ModalScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: viewer_show FOLDER [EFFECT NAME]\n");
        return 2;
    }
    const QString folder = QDir(QFile::decodeName(argv[1])).absolutePath();
    const QString effect = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTemporaryDir root;
    qputenv("ORVANE_ROOT", QFile::encodeName(root.path()));
    auto application = host::system::createApplication(argc, argv);

    QStringList pictures;
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        pictures << host::files::windowsPath(folder + u'/' + name);
    if (pictures.isEmpty()) {
        std::fprintf(stderr, "no pictures in %s\n", argv[1]);
        return 1;
    }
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
    ModalScript::expect<CMainViewerDlg>([&](CMainViewerDlg& v) {
        ModalScript::answerPicker(pictures);
        v.OpenFiles();
        QEventLoop().exec();
    });
    viewer.DoModal();
    return 0;
}
