/*
 * Builds an album or screensaver file from a request and reports the outcome as a message.
 * CreateAlbumFile runs the steps in a fixed order: stage the project file, write album.ini, settle
 * the password, then hand the ordered file list to the container writer. An early failure returns
 * at once with its own message, and the staged files go when the StagedProject leaves scope. The
 * small helpers at the top and bottom are free functions over paths and texts and share no state.
 */
#include "AlbumCreation.h"

#include "AlbumMessages.h"
#include "AlbumPassword.h"
#include "CSfxWriter.h"
#include "HtmlEscape.h"
#include "PathParts.h"
#include "ShownNames.h"
#include "files/Files.h"
#include "files/StreamFiles.h"
#include "gfx/PictureFile.h"
#include "system/Screensaver.h"
#include "system/System.h"

// The pictures are copied first and unfiltered, so entry i of the result is picture i.
// writeContainer relies on that to pair each picture with its packed name; putting another file in
// front would shift the names.
QStringList AlbumFileOrder(const QStringList& picturePaths, const QString& albumIniPath,
                           const QString& projectPath, const QString& passwordIniPath,
                           const QString& musicPath) {
    QStringList order = picturePaths;
    for (const QString& path : {albumIniPath, projectPath, passwordIniPath, musicPath}) {
        if (!path.isEmpty())
            order.append(path);
    }
    return order;
}

// Both prefixes are 17 characters long, so the length test asks for at least four more after them.
// The first prefix also covers system32, and the lowered copy makes the test ignore case:
// C:\WINDOWS\System32\Beach.scr passes.
bool IsActiveScreensaverPath(const QString& path) {
    if (path.size() <= 20)
        return false;
    const QString lower = path.toLower();
    return lower.startsWith(QLatin1String("c:\\windows\\system")) ||
           lower.startsWith(QLatin1String("c:\\winnt\\system32"));
}

// Beach.scr gives Beach. The count is capped at the name's length because chopped must not be
// asked for more characters than there are; a name of four or fewer gives an empty text.
QString ScreensaverName(const QString& path) {
    return GetFileNamePart(path).chopped(std::min<qsizetype>(4, GetFileNamePart(path).size()));
}

// ---- Creation -----------------------------------------------------------------

CreationMessage CreationMessageOf(const MessageText& text, host::ui::MessageIcon icon) {
    return {QString::fromLatin1(text.html), QString::fromLatin1(text.plain), icon};
}

// An empty result means the album fits. The 2 stands for album.ini and the project file, and
// password.ini makes it 3. With password and music, 252 pictures come to exactly 256 and pass,
// while 253 are refused.
std::optional<CreationMessage> CheckAlbumFileCount(int pictureCount, bool withPassword,
                                                   bool withMusic) {
    const int ownFiles = 2 + (withPassword ? 1 : 0);
    if (pictureCount + ownFiles + (withMusic ? 1 : 0) <= kMostAlbumFiles)
        return std::nullopt;
    return CreationMessage{QStringLiteral("Your album has too many pictures.<p>An album holds at "
                                          "most %1 files: its pictures, its music and %2 files "
                                          "of its own.")
                               .arg(kMostAlbumFiles)
                               .arg(ownFiles),
                           QStringLiteral("Your album has too many pictures.    ")};
}

namespace files = host::files;

namespace {

// Where the project file packed into an album is written from the album as
// it stands, so the album never carries a stale project and the user's own
// saved project is left as it was.
QString stagingParent() {
    return host::system::tempPath();
}

// The staged project file and its private folder, gone however the
// creation ends.
class StagedProject {
public:
    // When the folder cannot be made, folder_ stays empty and written_ false, which tells the
    // destructor there is nothing to remove. The title becomes the file name, and so also the name
    // the project is packed under.
    explicit StagedProject(const AlbumProject& project) {
        host::Result<QString> folder =
            files::createPrivateFolder(stagingParent(), QStringLiteral("album-"));
        if (!folder)
            return;
        folder_ = *std::move(folder);
        path_ = folder_ + u'\\' + project.title + QStringLiteral(".paf");
        written_ = WriteProjectFile(path_, project, [](const QString& picture) {
                       return host::gfx::pictureSize(picture);
                   }).ok();
    }
    // The file goes before its folder, so that the folder is empty when it is removed. path_ is
    // set before the write, so a file left by a failed write is deleted as well.
    ~StagedProject() {
        if (folder_.isEmpty())
            return;
        files::deleteFile(path_).ignore(host::Because::CleanUp);
        files::removeFolder(folder_).ignore(host::Because::CleanUp);
    }
    // A copy would delete the folder while the other object still names it.
    StagedProject(const StagedProject&) = delete;
    StagedProject& operator=(const StagedProject&) = delete;

    bool written() const { return written_; }
    const QString& path() const { return path_; }

private:
    QString folder_;
    QString path_;
    bool written_ = false;
};

const MessageText& cannotCreate(bool screensaver) {
    return screensaver ? albummessages::kCannotCreateScreensaver
                       : albummessages::kCannotCreateAlbum;
}

QStringList picturePaths(const AlbumProject& project) {
    QStringList paths;
    for (const AlbumPicture& picture : project.pictures)
        paths.append(picture.currentPath);
    return paths;
}

// The container beside its place, then in it; the writer's result.
int writeContainer(const AlbumFileRequest& request, const QStringList& order,
                   std::optional<CreationMessage>* missing) {
    // The pictures go in under the names the packed project gives them.
    const QStringList names = AlbumEntryNames(request.project.pictures);
    // Entries within the names list are pictures and take the packed name; later ones take what
    // follows the last backslash of their path. A file that cannot be added ends the function
    // before Create runs, so no partial file exists yet at that point.
    CSfxWriter writer;
    writer.Reset();
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QString name = i < names.size() ? names[i] : order[i].section(u'\\', -1);
        if (writer.AddFile(order[i], name))
            continue;
        // An album without one of its files would be reported made and
        // play without it.
        const MessageText& unable = cannotCreate(request.project.screensaver);
        const QString text = QStringLiteral("Unable to add: ") + order[i];
        *missing = CreationMessage{QString::fromLatin1(unable.html) + QStringLiteral("<p>") +
                                       HtmlEscape(text),
                                   QString::fromLatin1(unable.plain) + u'\n' + ShownName(text)};
        return CSfxWriter::CannotOpenSource;
    }
    files::setCurrentDirectory(request.workFolder).ignore(host::Because::BestEffort);
    const QString partial = request.outputPath + QStringLiteral(".partial");
    int result = writer.Create(CSfxWriter::playerResourceId, partial);
    // An older album at outputPath is replaced only after Create reports Done. A failed
    // replacement is turned into CannotWrite, so the test below deletes the partial file in that
    // case too.
    if (result == CSfxWriter::Done && !files::replaceWithFile(partial, request.outputPath).ok())
        result = CSfxWriter::CannotWrite;
    if (result != CSfxWriter::Done)
        files::deleteFile(partial).ignore(host::Because::CleanUp);
    return result;
}

} // namespace

AlbumCreated CreateAlbumFile(const AlbumFileRequest& request,
                             const std::function<PasswordAnswer()>& askPassword) {
    const bool screensaver = request.project.screensaver;
    const AlbumCreated failed{false, CreationMessageOf(cannotCreate(screensaver))};
    // Must stay alive until the container is written, since the writer reads the staged file by
    // its path.
    const StagedProject staged(request.project);
    if (!staged.written())
        return failed;
    // Without album.ini the player finds no project, and so no picture.
    const QString projectName = GetFileNamePart(staged.path());
    // workFolder is joined without a separator, here and for the ini files, so it has to end in a
    // backslash. album.ini names the project under the work folder, although the staged file
    // itself lies in the private one.
    if (!WriteAlbumIni(request.workFolder, request.workFolder + projectName))
        return failed;

    // Stays empty when no password is wanted or the dialog was closed; AlbumFileOrder then leaves
    // the entry out and the creation goes on.
    QString passwordIni;
    if (request.withPassword) {
        const PasswordAnswer answer = askPassword();
        if (answer.kind == PasswordAnswer::Entered) {
            const QString record = MakePasswordRecord(answer.password);
            passwordIni = request.workFolder + QStringLiteral("password.ini");
            if (record.isEmpty() || !WritePasswordIni(record, passwordIni))
                return {false, CreationMessageOf(albummessages::kPasswordNotRecorded)};
        } else if (answer.kind == PasswordAnswer::DriveRemoved) {
            return {false, CreationMessageOf(albummessages::kDriveRemoved)};
        }
    }

    const QStringList order = AlbumFileOrder(
        picturePaths(request.project), request.workFolder + kAlbumIniName, staged.path(),
        passwordIni, request.withMusic ? request.project.musicPath : QString());
    std::optional<CreationMessage> missing;
    // missing is filled only when a file could not be added; other writer failures fall back to
    // the general message.
    if (writeContainer(request, order, &missing) != CSfxWriter::Done)
        return {false, missing.value_or(failed.message)};

    const auto information = host::ui::MessageIcon::Information;
    if (!screensaver)
        return {true, CreationMessageOf(albummessages::kAlbumCreated, information)};
    // The file is already written here, so a failed activation still counts as success and only
    // changes which message is shown.
    if (IsActiveScreensaverPath(request.outputPath) && ActivateScreensaver(request.outputPath))
        return {true, CreationMessageOf(albummessages::kScreensaverActivated, information)};
    return {true, CreationMessageOf(albummessages::kScreensaverCreated, information)};
}

bool WriteAlbumIni(const QString& workFolder, const QString& projectPath) {
    if (projectPath.isEmpty())
        return false;
    return files::replaceFile(workFolder + kAlbumIniName, AlbumIniText(projectPath).toUtf8()).ok();
}

QString MakePasswordRecord(const QString& password) {
    return makePasswordRecord(password);
}

bool WritePasswordIni(const QString& record, const QString& path) {
    return files::replaceFile(path, record.toLatin1()).ok();
}

// The steps are chained so that each runs only if the one before it succeeded; the short path in
// particular must be valid before it is dereferenced. The boot entry of system.ini is written
// before the screensaver is switched on.
bool ActivateScreensaver(const QString& path) {
    const host::Result<QString> shortPath = host::system::shortPathName(path);
    return shortPath &&
           host::system::writeProfileString(QStringLiteral("boot"), QStringLiteral("SCRNSAVE.EXE"),
                                            *shortPath, QStringLiteral("system.ini"))
               .ok() &&
           host::system::setScreenSaverActive(true).ok();
}
