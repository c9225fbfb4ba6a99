#pragma once

#include <QString>
#include <cstdint>

namespace host {

// Windows error codes the program can meet. The numbers are the platform's,
// so messages and logs read the same as they did there.
enum WinError : std::uint32_t {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_ACCESS_DENIED = 5,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_INVALID_DRIVE = 15,
    ERROR_WRITE_PROTECT = 19,
    ERROR_NOT_READY = 21,
    ERROR_SHARING_VIOLATION = 32,
    ERROR_HANDLE_DISK_FULL = 39,
    ERROR_FILE_EXISTS = 80,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_DISK_FULL = 112,
    ERROR_INVALID_NAME = 123,
    ERROR_DIR_NOT_EMPTY = 145,
    ERROR_BAD_PATHNAME = 161,
    ERROR_ALREADY_EXISTS = 183,
    ERROR_FILENAME_EXCED_RANGE = 206,
    ERROR_FILE_TOO_LARGE = 223,
    ERROR_DIRECTORY = 267,
    ERROR_GEN_FAILURE = 31,
    ERROR_NOT_SAME_DEVICE = 17,
    ERROR_INVALID_HANDLE = 6,
    ERROR_INVALID_DATA = 13,
    // The internet functions' own (FTP).
    ERROR_INTERNET_TIMEOUT = 12002,
    ERROR_INTERNET_EXTENDED_ERROR = 12003,
    ERROR_INTERNET_INVALID_URL = 12005,
    ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006,
    ERROR_INTERNET_NAME_NOT_RESOLVED = 12007,
    ERROR_INTERNET_LOGIN_FAILURE = 12015,
    ERROR_INTERNET_CANNOT_CONNECT = 12029,
    ERROR_INTERNET_CONNECTION_ABORTED = 12030,
    ERROR_INTERNET_INVALID_CA = 12045,
    ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157,
};

// Why a caller lets a failure go: a status is dropped only by naming one of
// these, so every dropped status says why nothing the user relies on is lost.
enum class Because {
    // A step before another that meets the same fault and is the one
    // reported (a file made writable before it is replaced or removed).
    NextStepReports,
    // Taking away a leftover of the program's own, which nothing reads again.
    CleanUp,
    // Making what is usually there already (a fixed folder made at each start).
    AlreadyThere,
    // A convenience whose failure changes nothing the user asked for (the
    // remembered folders, the current directory, an attribute put back).
    BestEffort,
    // What the program was written to do without a word, where no window
    // is left to tell (a store written as it goes away).
    NobodyToTell,
    // A generated page that a view only shows and nothing reads back: the
    // view is navigated to it all the same and goes on showing what the
    // file held before (or nothing), and the next change writes it afresh.
    PageOnlyShown,
    // A drawing step whose failure shows in the drawing: the place it would
    // have filled stays blank (a printed picture that cannot be read), and
    // the user sees that, as a printer's driver would have shown it.
    LeftBlank,
};

// The outcome of a host operation: success, or a Windows error code with its
// message text. Failures are values; only windows turn them into messages.
// A status that is not looked at fails the build; one let go on purpose is
// let go with ignore().
class [[nodiscard]] Status {
public:
    Status() = default;
    explicit Status(std::uint32_t code) : code_(code) {}

    static Status success() { return Status(); }
    static Status fromErrno(int error);

    bool ok() const { return code_ == ERROR_SUCCESS; }
    explicit operator bool() const { return ok(); }
    std::uint32_t code() const { return code_; }
    void ignore(Because) const {}
    // The platform's message text for the code, for example "Access is denied."
    QString text() const;

    friend bool operator==(const Status&, const Status&) = default;

private:
    std::uint32_t code_ = ERROR_SUCCESS;
};

// Text of a Windows error code as the platform's FormatMessage gives it.
QString windowsErrorText(std::uint32_t code);

} // namespace host
