#include "WebProfile.h"

#include "DriveUrls.h"
#include "PageScripts.h"
#include "files/Files.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMimeDatabase>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace host::web {

namespace {

QByteArray driveScheme(char letter) {
    return QByteArray(1, letter);
}

QByteArray mimeTypeFor(const QString& windowsPath) {
    // The pages are written in UTF-8 and say nothing of their encoding; left
    // to guess, the engine takes their names for another code page.
    const QString lower = windowsPath.toLower();
    if (lower.endsWith(u".htm") || lower.endsWith(u".html"))
        return "text/html;charset=utf-8";
    static const QMimeDatabase database;
    return database.mimeTypeForFile(windowsPath.section(u'\\', -1), QMimeDatabase::MatchExtension)
        .name()
        .toLatin1();
}

// Serves the drive schemes from the drive map: what a page names by a
// Windows path is read through host::files, as every other file is.
class DriveSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        Status status(ERROR_FILE_NOT_FOUND);
        for (const QString& path : servedPathsForUrl(job->requestUrl())) {
            if (files::isFolder(path))
                continue;
            const Result<QByteArray> bytes = files::readFile(path);
            status = bytes.status();
            if (bytes) {
                auto* body = new QBuffer(job);
                body->setData(*bytes);
                body->open(QIODevice::ReadOnly);
                job->reply(mimeTypeFor(path), body);
                return;
            }
            if (status.code() != ERROR_FILE_NOT_FOUND && status.code() != ERROR_PATH_NOT_FOUND)
                break;
        }
        job->fail(status.code() == ERROR_ACCESS_DENIED || status.code() == ERROR_SHARING_VIOLATION
                      ? QWebEngineUrlRequestJob::RequestDenied
                      : QWebEngineUrlRequestJob::UrlNotFound);
    }
};

// Nothing is fetched from the network: the pages are the program's own, and
// what they name lives on the machine's drives.
class LocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QString scheme = info.requestUrl().scheme();
        const bool local =
            isDriveScheme(scheme) || scheme == u"data" || scheme == u"blob" || scheme == u"about";
        if (!local)
            info.block(true);
    }
};

void addScript(QWebEngineProfile* profile, const QString& name, const QString& source,
               quint32 world) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(true);
    profile->scripts()->insert(script);
}

QWebEngineProfile* createProfile() {
    auto* profile = new QWebEngineProfile(); // no storage name: off the record
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setSpellCheckEnabled(false);

    auto* handler = new DriveSchemeHandler(profile);
    for (char letter = 'c'; letter <= 'z'; ++letter)
        profile->installUrlSchemeHandler(driveScheme(letter), handler);
    profile->setUrlRequestInterceptor(new LocalOnlyInterceptor(profile));

    QWebEngineSettings* settings = profile->settings();
    // A background sound starts with its page, as it did.
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);

    addScript(profile, QStringLiteral("orvane-compatibility"), compatibilityScript(),
              QWebEngineScript::MainWorld);
    addScript(profile, QStringLiteral("orvane-page-support"), pageSupportScript(),
              QWebEngineScript::ApplicationWorld);
    return profile;
}

QWebEngineProfile* profileInstance = nullptr;

// The engine starts the process that renders pages with its first page,
// which takes a while. A blank page made with the profile has that process
// starting while the program goes on with its own start (the folder search,
// the windows), so the first page the user waits for finds it running.
QWebEnginePage* warmPage = nullptr;

// The engine wants its profile gone before the application object is;
// post routines run at the start of its destruction.
void destroyProfile() {
    delete warmPage;
    warmPage = nullptr;
    delete profileInstance;
    profileInstance = nullptr;
}

} // namespace

void registerSchemes() {
    for (char letter = 'c'; letter <= 'z'; ++letter) {
        QWebEngineUrlScheme scheme(driveScheme(letter));
        // Path syntax: "C:\Pics\a.jpg" is a hierarchical URL of scheme "c"
        // whose backslashes the parser reads as slashes, so relative
        // references resolve as they do on a drive.
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

QWebEngineProfile* programProfile() {
    if (!profileInstance) {
        profileInstance = createProfile();
        qAddPostRoutine(destroyProfile);
        warmPage = new QWebEnginePage(profileInstance);
        warmPage->setHtml(QString());
    }
    return profileInstance;
}

void pageShown() {
    // Another page holds the rendering process now.
    if (warmPage) {
        warmPage->deleteLater();
        warmPage = nullptr;
    }
}

} // namespace host::web
