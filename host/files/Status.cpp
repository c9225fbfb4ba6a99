#include "Status.h"

#include <cerrno>

namespace host {

Status Status::fromErrno(int error) {
    switch (error) {
    case 0:
        return Status();
    case ENOENT:
        return Status(ERROR_FILE_NOT_FOUND);
    case ENOTDIR:
        return Status(ERROR_PATH_NOT_FOUND);
    case EACCES:
    case EPERM:
    case EISDIR:
        return Status(ERROR_ACCESS_DENIED);
    case EROFS:
        return Status(ERROR_WRITE_PROTECT);
    case EEXIST:
        return Status(ERROR_ALREADY_EXISTS);
    case ENOSPC:
    case EDQUOT:
        return Status(ERROR_DISK_FULL);
    case ENAMETOOLONG:
        return Status(ERROR_FILENAME_EXCED_RANGE);
    case ENOTEMPTY:
        return Status(ERROR_DIR_NOT_EMPTY);
    case EBUSY:
    case ETXTBSY:
        return Status(ERROR_SHARING_VIOLATION);
    case ENOMEM:
        return Status(ERROR_NOT_ENOUGH_MEMORY);
    case EINVAL:
        return Status(ERROR_INVALID_PARAMETER);
    case EXDEV:
        return Status(ERROR_NOT_SAME_DEVICE);
    case ENXIO:
    case ENODEV:
        return Status(ERROR_NOT_READY);
    default:
        return Status(ERROR_GEN_FAILURE);
    }
}

QString Status::text() const {
    return windowsErrorText(code_);
}

QString windowsErrorText(std::uint32_t code) {
    switch (code) {
    case ERROR_SUCCESS:
        return QStringLiteral("The operation completed successfully.");
    case ERROR_FILE_NOT_FOUND:
        return QStringLiteral("The system cannot find the file specified.");
    case ERROR_PATH_NOT_FOUND:
        return QStringLiteral("The system cannot find the path specified.");
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("Access is denied.");
    case ERROR_NOT_ENOUGH_MEMORY:
        return QStringLiteral("Not enough storage is available to process this command.");
    case ERROR_INVALID_DRIVE:
        return QStringLiteral("The system cannot find the drive specified.");
    case ERROR_WRITE_PROTECT:
        return QStringLiteral("The media is write protected.");
    case ERROR_NOT_READY:
        return QStringLiteral("The device is not ready.");
    case ERROR_GEN_FAILURE:
        return QStringLiteral("A device attached to the system is not functioning.");
    case ERROR_NOT_SAME_DEVICE:
        return QStringLiteral("The system cannot move the file to a different disk drive.");
    case ERROR_SHARING_VIOLATION:
        return QStringLiteral(
            "The process cannot access the file because it is being used by another process.");
    case ERROR_HANDLE_DISK_FULL:
        return QStringLiteral("The disk is full.");
    case ERROR_FILE_EXISTS:
        return QStringLiteral("The file exists.");
    case ERROR_INVALID_PARAMETER:
        return QStringLiteral("The parameter is incorrect.");
    case ERROR_DISK_FULL:
        return QStringLiteral("There is not enough space on the disk.");
    case ERROR_INVALID_NAME:
        return QStringLiteral("The filename, directory name, or volume label syntax is incorrect.");
    case ERROR_DIR_NOT_EMPTY:
        return QStringLiteral("The directory is not empty.");
    case ERROR_BAD_PATHNAME:
        return QStringLiteral("The specified path is invalid.");
    case ERROR_ALREADY_EXISTS:
        return QStringLiteral("Cannot create a file when that file already exists.");
    case ERROR_FILENAME_EXCED_RANGE:
        return QStringLiteral("The filename or extension is too long.");
    case ERROR_DIRECTORY:
        return QStringLiteral("The directory name is invalid.");
    default:
        return QStringLiteral("Unknown error %1.").arg(code);
    }
}

} // namespace host
