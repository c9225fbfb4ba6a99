#pragma once

#include "files/Status.h"

#include <mutex>

namespace host::burn {

// libburn and libisofs, started by their first user and finished by their
// last: a look for writers, a run and a reading of an image may overlap.
Status acquireBurnLibrary();
void releaseBurnLibrary();

// The end of libburn's write thread. The thread goes on after its drive
// reads idle (a pseudo-drive's for half a second after a failed write) and
// uses the drive, the library and its list of running jobs until it ends;
// only its last message says that it has. While a watch lives, libburn's
// messages are queued for it. One write is watched at a time, since the
// message does not say whose thread ended.
class WriteThreadWatch {
public:
    WriteThreadWatch();
    ~WriteThreadWatch();
    WriteThreadWatch(const WriteThreadWatch&) = delete;
    WriteThreadWatch& operator=(const WriteThreadWatch&) = delete;

    // Takes the messages queued so far; true once the thread's last one came.
    bool ended();

private:
    std::unique_lock<std::mutex> alone_;
    bool ended_ = false;
};

} // namespace host::burn
