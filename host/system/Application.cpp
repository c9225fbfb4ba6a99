#include "Application.h"

#include "System.h"
#include "files/DriveMap.h"
#include "web/WebProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <unistd.h>

namespace host::system {

namespace {

QString selfFolder() {
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).path();
}

// The alias file is installed next to the programs (and copied next to them
// in the build tree). It includes the system's own configuration first. An
// album runs from wherever the user keeps it, so the player also looks in
// the emulated machine's program folder.
void useFontAliases() {
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
        return;
    const QString folder = selfFolder();
    for (const QString& candidate :
         {folder + QStringLiteral("/orvane-fonts.conf"),
          folder + QStringLiteral("/../share/orvane/orvane-fonts.conf"),
          DriveMap::instance().orvaneRoot() +
              QStringLiteral("/drive_c/Program Files/Orvane/orvane-fonts.conf")}) {
        if (QFileInfo::exists(candidate)) {
            qputenv("FONTCONFIG_FILE", QFile::encodeName(candidate));
            return;
        }
    }
}

void keepLargeBlocksOutOfTheHeap() {
    // Pictures pass through memory in blocks of megabytes: the file read,
    // the decoded picture, the frames drawn. Once such a block is freed,
    // glibc's malloc raises the size from which it maps blocks of their own
    // to that block's, and keeps later ones in the heap, which gives back
    // only what lies free at its top: a session of the viewer over large
    // pictures grew by a few hundred megabytes that way. A fixed threshold
    // hands every large block back when it is freed, in this process and in
    // the engine's, which read it from the environment they start with.
    constexpr int kLargeBlockBytes = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    if (!qEnvironmentVariableIsSet("GLIBC_TUNABLES"))
        qputenv("GLIBC_TUNABLES",
                "glibc.malloc.mmap_threshold=" + QByteArray::number(kLargeBlockBytes));
}

// A graphics device the toolkit's OpenGL could drive: a render node the
// user may open.
bool hasRenderNode() {
    const QDir devices(QStringLiteral("/dev/dri"));
    for (const QString& name : devices.entryList({QStringLiteral("renderD*")}, QDir::System)) {
        if (::access(QFile::encodeName(devices.filePath(name)).constData(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
}

// Without a graphics device, OpenGL is the processor imitating one: each
// page view's frames are kept as textures in ordinary memory, once by the
// engine and once more by the toolkit, and the process maps a shader
// compiler. The toolkit's software scene graph has the engine composite in
// software and draw into the window directly: the same pixels, a step shown
// sooner, about a hundred megabytes less. Whoever chose a scene graph or an
// OpenGL integration keeps it.
bool drawInSoftware() {
    if (hasRenderNode() || qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
        qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        return false;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // The engine still makes an OpenGL context to share at the start, which
    // would load the software OpenGL stack for nothing; without an
    // integration it is never made. The display connection reads this once.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    return true;
}

// What the display connection and the engine warn of at every start where
// the program chose to draw in software (drawInSoftware): that the OpenGL
// context the engine asks for cannot be made, and that the engine then has
// no graphics interface for it. Both tell the program its own choice back;
// they come through the default category, beside the program's own
// warnings, so they are told apart by their text.
const char* const kEngineStartWarnings[] = {
    "QXcbIntegration: Cannot create platform OpenGL context, neither GLX nor EGL are enabled",
    "No suitable graphics backend found",
};

struct EngineWarnings {
    // The engine warns from threads of its own too.
    std::atomic<bool> leftOut = false;
    QtMessageHandler passedOn = nullptr;
};

EngineWarnings& engineWarnings() {
    static EngineWarnings warnings;
    return warnings;
}

bool isEngineStartWarning(const QString& message) {
    // The engine ends its warning with a line break of its own.
    const QString text = message.trimmed();
    for (const char* warning : kEngineStartWarnings) {
        if (text == QLatin1String(warning))
            return true;
    }
    return false;
}

void leaveOutEngineStartWarnings(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message) {
    const EngineWarnings& warnings = engineWarnings();
    if (warnings.leftOut && type == QtWarningMsg && isEngineStartWarning(message))
        return;
    warnings.passedOn(type, context, message);
}

} // namespace

void applyWebEngineLogging() {
    // The engine writes its report through the context's category and its
    // sandbox note through the default one; the program's own warnings go
    // to stderr directly and stay.
    const bool asked = qEnvironmentVariableIsSet("ORVANE_WEB_LOG");
    QLoggingCategory::setFilterRules(asked ? QString()
                                           : QStringLiteral("qt.webenginecontext.info=false\n"
                                                            "default.info=false"));
    EngineWarnings& warnings = engineWarnings();
    warnings.leftOut = !asked;
    if (!warnings.passedOn)
        warnings.passedOn = qInstallMessageHandler(leaveOutEngineStartWarnings);
}

std::unique_ptr<QApplication> createApplication(int& argc, char** argv) {
    useFontAliases();
    applyWebEngineLogging();
    // Without TZ, glibc reads /etc/localtime again for every local-time
    // conversion; folder listings convert one date per file.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    // Chromium's sandbox cannot run as root; a normal user keeps it.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS")) {
        // Every page is the program's own and nothing comes from the
        // network: one renderer serves them all, so a window's first page
        // finds it running, and it runs in the program's own process, which
        // keeps a good 20-40 MB less.
        QByteArray flags = "--disable-background-networking --disable-component-update "
                           "--disable-sync --renderer-process-limit=1 --single-process";
        // The engine's own log lines, errors included, go to stderr beside
        // the program's; at every start it says that single-process mode
        // has no proxy resolver, which this program never needs. Only its
        // fatal lines stay unless ORVANE_WEB_LOG asks for them all.
        if (!qEnvironmentVariableIsSet("ORVANE_WEB_LOG"))
            flags += " --log-level=3";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
    keepLargeBlocksOutOfTheHeap();
    host::web::registerSchemes();
    const bool software = drawInSoftware();
    if (!software)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane"));
    auto app = std::make_unique<QApplication>(argc, argv);
    // Programs started from here choose for themselves.
    if (software)
        qunsetenv("QT_XCB_GL_INTEGRATION");
    prepareFreshMachine();
    return app;
}

} // namespace host::system
