#include "Application.h"

#include "System.h"
#include "web/WebProfile.h"

#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <unistd.h>

namespace host::system {

namespace {

QString selfFolder() {
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).path();
}

// The alias file is installed next to the programs (and copied next to them
// in the build tree). It includes the system's own configuration first.
void useFontAliases() {
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
        return;
    const QString folder = selfFolder();
    for (const QString& candidate :
         {folder + QStringLiteral("/orvane-fonts.conf"),
          folder + QStringLiteral("/../share/orvane/orvane-fonts.conf")}) {
        if (QFileInfo::exists(candidate)) {
            qputenv("FONTCONFIG_FILE", QFile::encodeName(candidate));
            return;
        }
    }
}

} // namespace

std::unique_ptr<QApplication> createApplication(int& argc, char** argv) {
    useFontAliases();
    // Without TZ, glibc reads /etc/localtime again for every local-time
    // conversion; folder listings convert one date per file.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    // Chromium's sandbox cannot run as root; a normal user keeps it.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                "--disable-background-networking --disable-component-update --disable-sync");
    host::web::registerSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane"));
    auto app = std::make_unique<QApplication>(argc, argv);
    prepareFreshMachine();
    return app;
}

} // namespace host::system
