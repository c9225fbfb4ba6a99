#include "AlbumLoader.h"

#include "AlbumPassword.h"
#include "CAlbumPasswordDlg.h"
#include "CSfxWriter.h"
#include "HtmlMessage.h"
#include "PlayerMessages.h"
#include "files/Files.h"
#include "files/StreamFiles.h"
#include "files/TextFile.h"
#include "system/System.h"

namespace {

const QString passwordFile = QStringLiteral("password.ini");

} // namespace

AlbumLoader::AlbumLoader(const QString& containerPath) : container_(containerPath) {}

AlbumLoader::~AlbumLoader() {
    RemoveExtractFolder();
}

bool AlbumLoader::PrepareExtractFolder() {
    // A folder of this process alone, made fresh: two albums, or a
    // screensaver over an open album, never clear each other's files, and a
    // leftover that cannot be deleted blocks nobody.
    host::Result<QString> created =
        host::files::createPrivateFolder(host::system::tempPath(), QStringLiteral("album"));
    if (!created)
        return false;
    folder_ = *std::move(created);
    return true;
}

bool AlbumLoader::ClearExtractFolder() const {
    if (folder_.isEmpty())
        return true;
    const host::files::Listing listing = host::files::listFolder(folder_ + QStringLiteral("\\*.*"));
    if (!listing.status.ok())
        return false;
    for (const host::files::FolderEntry& e : listing.entries) {
        if (e.isFolder)
            continue;
        if (!host::files::deleteFile(folder_ + u'\\' + e.name).ok())
            return false;
    }
    return true;
}

void AlbumLoader::RemoveExtractFolder() {
    if (folder_.isEmpty())
        return;
    const host::files::Listing listing = host::files::listFolder(folder_ + QStringLiteral("\\*.*"));
    for (const host::files::FolderEntry& e : listing.entries) {
        if (!e.isFolder) {
            // A link planted among the album's files is removed as a link:
            // what it points to is never made writable.
            const QString path = folder_ + u'\\' + e.name;
            if (host::files::makeWritable(path).ok())
                host::files::deleteFile(path).ignore(host::Because::CleanUp);
        }
    }
    host::files::removeFolder(folder_).ignore(host::Because::CleanUp);
    folder_.clear();
}

bool AlbumLoader::ExtractAlbum() {
    CSfxWriter container;
    return container.ExtractFrom(container_, folder_) == CSfxWriter::Done;
}

std::optional<QString> AlbumLoader::ReadPasswordIni() {
    const QString path = folder_ + u'\\' + passwordFile;
    if (!host::files::exists(path))
        return QString();
    // Read as a stream: one line is all it holds, whatever the album claims.
    host::files::TextFileReader file(path);
    const std::optional<QString> line = file.readLineText();
    host::files::deleteFile(path).ignore(
        host::Because::CleanUp); // the folder is emptied again before any picture
    if (!file.status().ok())
        return std::nullopt;
    return line.value_or(QString());
}

int AlbumLoader::Fail(int code, const MessageText& message) {
    ClearExtractFolder();
    ReportMessage(message);
    return code;
}

int AlbumLoader::Load() {
    if (!PrepareExtractFolder()) {
        const QString text = QStringLiteral("Unable to create: ") + host::system::tempPath() +
                             QStringLiteral("album");
        ReportMessage(text, text);
        return FolderUnusable;
    }
    // Only password.ini comes out before the password is checked: no picture
    // of a protected album is written until the right password was given.
    const int indexResult = ExtractPasswordIni();
    if (indexResult != CSfxWriter::Done)
        return Unreadable();
    const std::optional<QString> read = ReadPasswordIni();
    if (!read)
        return Unreadable();
    const QString record = *read;
    hadPassword_ = !record.isEmpty();
    if (hadPassword_) {
        ClearExtractFolder();
        if (!isPasswordRecord(record))
            return Unreadable();
        CAlbumPasswordDlg dialog;
        if (dialog.DoModal() != host::ui::IDOK)
            return Fail(PasswordNotGiven, playermessages::kPasswordProtected);
        if (checkPassword(record, dialog.password) != PasswordCheck::Right)
            return Fail(WrongPassword, playermessages::kWrongPassword);
    }
    if (!ExtractAlbum()) {
        if (!hadPassword_)
            return Unreadable();
        return Fail(SecondExtractionFailed, playermessages::kCannotExtractFiles);
    }
    if (hadPassword_)
        host::files::deleteFile(folder_ + u'\\' + passwordFile).ignore(host::Because::CleanUp);
    return Loaded;
}

int AlbumLoader::Unreadable() {
    ClearExtractFolder();
    ReportMessage(playermessages::kCannotOpenAlbum);
    ReportMessage(playermessages::kCannotExtractPictures);
    return AlbumUnreadable;
}

int AlbumLoader::ExtractPasswordIni() {
    CSfxWriter container;
    const int result = container.ReadIndex(container_);
    if (result != CSfxWriter::Done)
        return result;
    // Of two entries with one name the earlier one is what a whole
    // extraction leaves, so that is the one to check.
    for (int i = 0; i < container.count(); ++i) {
        if (container.entry(i).name.compare(passwordFile, Qt::CaseInsensitive) != 0)
            continue;
        // Larger than a password record could ever be: a damaged album, not
        // even unpacked.
        if (qint64(container.entry(i).size) > host::files::largestSettingsFile)
            return CSfxWriter::CannotWrite;
        host::files::InputFile file;
        if (!file.open(container_).ok() ||
            container.ExtractEntry(file, i, folder_ + u'\\') != CSfxWriter::Done)
            return CSfxWriter::CannotWrite;
        break;
    }
    return CSfxWriter::Done;
}
