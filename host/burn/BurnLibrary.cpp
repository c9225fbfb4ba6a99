#include "BurnLibrary.h"

#include <cstdint>
#include <libburn/libburn.h>
#include <libisofs/libisofs.h>
#include <mutex>
#include <optional>

namespace host::burn {

namespace {

std::mutex& libraryMutex() {
    static std::mutex mutex;
    return mutex;
}

int users = 0;

// libburn's message "Write thread on drive N ended", the thread's last.
constexpr int kWriteThreadEnded = 0x00020178;

std::mutex& watchMutex() {
    static std::mutex mutex;
    return mutex;
}

// Queued or not, libburn's messages are never printed.
void queueMessagesFrom(const char* severity) {
    ::burn::burn_msgs_set_severities(const_cast<char*>(severity), const_cast<char*>("NEVER"),
                                     const_cast<char*>("libburn: "));
}

// Takes the oldest queued message of at least that severity, dropping the
// lesser ones before it: its code, or nothing when none was queued. "NEVER"
// empties the queue.
std::optional<int> takeMessage(const char* minimum) {
    int code = 0;
    int osErrno = 0;
    char text[BURN_MSGS_MESSAGE_LEN];
    char severity[80];
    if (::burn::burn_msgs_obtain(const_cast<char*>(minimum), &code, text, &osErrno, severity) != 1)
        return std::nullopt;
    return code;
}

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
        // Failures come back as values; nothing is printed, and nothing is
        // queued but while a write is watched.
        queueMessagesFrom("NEVER");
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

WriteThreadWatch::WriteThreadWatch() : alone_(watchMutex()) {
    takeMessage("NEVER");
    queueMessagesFrom("DEBUG");
}

WriteThreadWatch::~WriteThreadWatch() {
    queueMessagesFrom("NEVER");
    takeMessage("NEVER");
}

bool WriteThreadWatch::ended() {
    while (!ended_) {
        const std::optional<int> code = takeMessage("DEBUG");
        if (!code)
            break;
        ended_ = *code == kWriteThreadEnded;
    }
    return ended_;
}

} // namespace host::burn
