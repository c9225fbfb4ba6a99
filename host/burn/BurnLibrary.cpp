#include "BurnLibrary.h"

#include <cstdint>
#include <libburn/libburn.h>
#include <libisofs/libisofs.h>
#include <mutex>

namespace host::burn {

namespace {

std::mutex& libraryMutex() {
    static std::mutex mutex;
    return mutex;
}

int users = 0;

} // namespace

Status acquireBurnLibrary() {
    std::lock_guard lock(libraryMutex());
    if (users == 0) {
        if (!::burn::burn_initialize())
            return Status(ERROR_NOT_READY);
        if (iso_init() < 0) {
            ::burn::burn_finish();
            return Status(ERROR_NOT_READY);
        }
        // Failures come back as values; nothing is printed or queued.
        ::burn::burn_msgs_set_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"),
                                         const_cast<char*>("libburn: "));
        iso_set_msgs_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"),
                                const_cast<char*>("libisofs: "));
        // Linux names are UTF-8 here, whatever the locale says.
        iso_set_local_charset(const_cast<char*>("UTF-8"), 0);
        // A file that can no longer be read while the image is written would
        // otherwise go on the disc as zeros, and the burn count as a success.
        iso_set_abort_severity(const_cast<char*>("MISHAP"));
    }
    ++users;
    return Status::success();
}

void releaseBurnLibrary() {
    std::lock_guard lock(libraryMutex());
    if (users == 0 || --users > 0)
        return;
    ::burn::burn_finish();
    iso_finish();
}

} // namespace host::burn
