/*
 * Turns plain counts, flags and strings into what the upload dialog displays: its caption, the
 * first field error, the bar's position, the closing message and the help text. Nothing is
 * remembered between calls, so the functions can be called in any order. The caption takes its
 * picture count from the subtraction in UploadedPictureCount, while the closing message uses the
 * totals it is handed.
 */
#include "UploadRules.h"

#include "FieldChecks.h"

#include <algorithm>

namespace {

constexpr int kFirstPosition = 5;
constexpr int kLastPosition = 100;
// Past this many files the old step of 100 / count files was 0 and the bar
// stood still at 5 to the end; from there each file moves it by its share.
constexpr int kFilesWithWholeSteps = 100;

} // namespace

int UploadedPictureCount(int fileCount, int htmlFile, int musicFile) {
    // Any nonzero flag takes off exactly one. Nothing stops the result from going negative: 1 file
    // with both flags gives -1, which the caption treats like 0.
    return fileCount - (htmlFile ? 1 : 0) - (musicFile ? 1 : 0);
}

QString UploadCaption(int fileCount, int htmlFile, int musicFile) {
    const int pictures = UploadedPictureCount(fileCount, htmlFile, musicFile);
    if (pictures <= 0)
        return QStringLiteral("FTP (Upload) Pictures");
    // Extra files are named only from two pictures up: 2 files with htmlFile set read "1 Picture".
    if (pictures == 1)
        return QStringLiteral("FTP (Upload) 1 Picture");
    const QString counted = QStringLiteral("FTP (Upload) %1 Pictures").arg(pictures);
    if (htmlFile && musicFile)
        return counted + QStringLiteral(", 1 Music and 1 HTML File");
    if (htmlFile)
        return counted + QStringLiteral(" and 1 HTML File");
    return counted;
}

std::optional<MessageText> CheckUploadFields(const QString& server, const QString& user,
                                             const QString& password) {
    // The rows stand in the order the checks run, so an empty server is reported before an empty
    // password. They hold addresses of the caller's strings, valid only during this call.
    return FirstFailingField({
        {&server,
         kLongestServer,
         {"Please enter Server Name first.", "Please enter Server Name first.    "},
         {"Server Name is too long. Max size is 300 characters.",
          "Server Name is too long. Max size is 300 characters.    "}},
        {&user,
         kLongestFtpUser,
         {"Please enter User Name first.", "Please enter User Name first.    "},
         {"User Name is too long. Max size is 50 characters.",
          "User Name is too long. Max size is 50 characters.    "}},
        {&password,
         kLongestFtpPassword,
         {"Please enter Password first.", "Please enter Password first.    "},
         {"Password is too long. Max size is 30 characters.",
          "Password is too long. Max size is 30 characters.    "}},
    });
}

int UploadProgressPosition(int done, int count) {
    // Also keeps the divisions below from dividing by zero.
    if (count <= 0)
        return kFirstPosition;
    // With 30 files each step is 100 / 30 = 3, so the last file leaves the bar at 95. With 250
    // files, 50 done gives 50 * 100 / 250 = 20, position 25. The 64-bit product cannot overflow
    // for int arguments.
    const qint64 moved = count <= kFilesWithWholeSteps ? qint64(done) * (kLastPosition / count)
                                                       : qint64(done) * kLastPosition / count;
    // The starting 5 is added on top, so 4 files of 25 each would end at 105 without this limit.
    return int(std::min<qint64>(kFirstPosition + moved, kLastPosition));
}

QString UploadSummary(int uploaded, int count, int htmlFile) {
    const QString start = QStringLiteral("Successfully uploaded ");
    if (uploaded == 1)
        return start + QStringLiteral("1 picture.");
    if (uploaded == 0)
        return start + QStringLiteral("0 pictures.");
    // Reached for two or more uploads, where the total is told too: 3 of 5 with an HTML file reads
    // "3 out of 5 files."
    return start + QStringLiteral("%1 out of %2 ").arg(uploaded).arg(count) +
           (htmlFile ? QStringLiteral("files.") : QStringLiteral("pictures."));
}

UnsavedSettingsMessage UnsealedPasswordText(const SettingsFile& file, const host::Status& failure) {
    // The platform's words for a key refused as others' would send the user
    // to ftp.ini's permissions; they must look at the key's.
    const QString key = QStringLiteral("The key that seals it, user.key, ");
    // Both branches continue the sentence begun in key, which ends in a space. Other failures add
    // the status's own text, trimmed of surrounding whitespace.
    const QString reason =
        failure.code() == host::ERROR_ACCESS_DENIED
            ? key + QStringLiteral("must be a file of your own that nobody else can read or "
                                   "change.")
            : key + QStringLiteral("cannot be used. ") + failure.text().trimmed();
    return UnsavedSettingsText(QStringLiteral("password"), file, reason);
}

QList<HelpParagraph> UploadHelpText() {
    return {{QStringLiteral("black"),
             QStringLiteral(
                 "You can upload your pictures to your web site. You need the name of your FTP "
                 "server, your user name and your password; you may also give a folder on the "
                 "server for the pictures. For example, type <font color=\"red\">ftp.example.com"
                 "</font> into the Server box and images into the Folder box. If the images "
                 "folder is inside a folder called summer, type summer/images. Please make sure "
                 "you enter your User ID and Password correctly.")}};
}
