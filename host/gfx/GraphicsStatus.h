#pragma once

#include "files/Status.h"

// The outcome of a graphics operation. The numbers are those the program's
// callers were written against: 0 is success, every other value fails the
// caller's step. A status that is not looked at fails the build, as a
// host::Status does; one let go on purpose is let go with ignore().
namespace host::gfx {

enum class [[nodiscard]] GraphicsStatus : int{
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
};

inline bool succeeded(GraphicsStatus status) {
    return status == GraphicsStatus::Ok;
}

inline void ignore(GraphicsStatus, Because) {}

} // namespace host::gfx
