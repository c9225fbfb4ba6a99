/*
 * Turns C library errors into Windows error codes, and those codes into message text, by searching
 * two constant tables from the top. An errno value passes through fromErrno into a Status, which
 * carries just the number; the words are looked up when text() is called. Neither look-up can
 * fail: a value without a row gets a general code or a sentence built around the number. The
 * tables are independent, so a code added to the first needs a row in the second before it reads
 * as words.
 */
#include "Status.h"

#include <cerrno>

namespace host {

namespace {

// What the C library's errors become.
struct ErrnoRow {
    int error;
    std::uint32_t code;
};
// Several errors may share one code, so the way back is lost: EACCES, EPERM and EISDIR all become
// 5.
constexpr ErrnoRow kErrnoCodes[] = {
    {0, ERROR_SUCCESS},
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_WRITE_PROTECT},
    {EEXIST, ERROR_ALREADY_EXISTS},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {EBUSY, ERROR_SHARING_VIOLATION},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {EXDEV, ERROR_NOT_SAME_DEVICE},
    {ENXIO, ERROR_NOT_READY},
    {ENODEV, ERROR_NOT_READY},
};

// The texts the platform gives its error codes.
struct TextRow {
    std::uint32_t code;
    // Kept in ASCII, since windowsErrorText reads it as Latin-1.
    const char* text;
};
constexpr TextRow kErrorTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough storage is available to process this command."},
    {ERROR_INVALID_DRIVE, "The system cannot find the drive specified."},
    {ERROR_WRITE_PROTECT, "The media is write protected."},
    {ERROR_NOT_READY, "The device is not ready."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_NOT_SAME_DEVICE, "The system cannot move the file to a different disk drive."},
    {ERROR_SHARING_VIOLATION,
     "The process cannot access the file because it is being used by another process."},
    {ERROR_HANDLE_DISK_FULL, "The disk is full."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {ERROR_BAD_PATHNAME, "The specified path is invalid."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_FILE_TOO_LARGE, "The file size exceeds the limit allowed and cannot be saved."},
    {ERROR_DIRECTORY, "The directory name is invalid."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_INTERNET_TIMEOUT, "The operation timed out"},
    {ERROR_INTERNET_EXTENDED_ERROR, "The server returned extended information"},
    {ERROR_INTERNET_INVALID_URL, "The URL is invalid"},
    {ERROR_INTERNET_UNRECOGNIZED_SCHEME, "The URL does not use a recognized protocol"},
    {ERROR_INTERNET_NAME_NOT_RESOLVED, "The server name or address could not be resolved"},
    {ERROR_INTERNET_LOGIN_FAILURE, "The login request was denied"},
    {ERROR_INTERNET_CANNOT_CONNECT, "A connection with the server could not be established"},
    {ERROR_INTERNET_CONNECTION_ABORTED, "The connection with the server was terminated abnormally"},
    {ERROR_INTERNET_INVALID_CA, "The certificate authority is invalid or incorrect"},
    {ERROR_INTERNET_SECURITY_CHANNEL_ERROR, "An error occurred in the secure channel support"},
};

} // namespace

// The row for 0 makes this a success, so pass the errno of a call that has really failed. EROFS,
// for example, gives 19, whose text is "The media is write protected."
Status Status::fromErrno(int error) {
    for (const ErrnoRow& row : kErrnoCodes) {
        if (row.error == error)
            return Status(row.code);
    }
    // An error without a row, such as EIO, still comes out as a failure (31), never as success.
    return Status(ERROR_GEN_FAILURE);
}

QString Status::text() const {
    return windowsErrorText(code_);
}

// Takes any number, whether or not WinError names it: 5 gives "Access is denied.", and 9999 gives
// "Unknown error 9999."
QString windowsErrorText(std::uint32_t code) {
    for (const TextRow& row : kErrorTexts) {
        if (row.code == code)
            return QString::fromLatin1(row.text);
    }
    // The number stays in the text, so a message or log still tells which code it was.
    return QStringLiteral("Unknown error %1.").arg(code);
}

} // namespace host
