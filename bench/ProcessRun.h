#pragma once

// Starting the tools a benchmark compares with, their output thrown away,
// and how much memory they took.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// Where a program lies on PATH; empty when it is not installed.
inline std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string file = folders.substr(start, end - start) + "/" + name;
        if (::access(file.c_str(), X_OK) == 0)
            return file;
        start = end + 1;
    }
    return std::string();
}

// The program to run for a tool. ImageMagick's tools run as their own
// binaries (convert-im6.q16 and the like): a script of the plain name
// earlier on PATH would add its own start to every figure of theirs.
inline std::string toolProgram(const std::string& name) {
    if (name == "convert" || name == "mogrify") {
        for (const char* build : {"-im6.q16", "-im7.q16"}) {
            const std::string own = findOnPath(name + build);
            if (!own.empty())
                return own;
        }
    }
    return findOnPath(name);
}

// Starts a program (looked up on PATH) with its errors thrown away and its
// output on `output` (thrown away too when -1; `unused`, when not -1, is
// closed in the child). False when it could not start.
inline bool startProgram(const std::vector<std::string>& arguments, int output, int unused,
                         pid_t* pid) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (unused >= 0)
        posix_spawn_file_actions_addclose(&actions, unused);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int started = posix_spawnp(pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0;
}

// What a program's run came to: its exit code (-1 when it could not start
// or did not exit by itself) and the most memory it held at once.
struct ProcessOutcome {
    int exitCode = -1;
    long peakKilobytes = 0; // resident set, as the kernel counted it
};

// Waits for a started program to end.
inline ProcessOutcome outcomeOf(pid_t pid) {
    ProcessOutcome outcome;
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.peakKilobytes = usage.ru_maxrss;
    return outcome;
}

// Runs a program (looked up on PATH) to its end.
inline ProcessOutcome runMeasured(const std::vector<std::string>& arguments) {
    pid_t pid = 0;
    return startProgram(arguments, -1, -1, &pid) ? outcomeOf(pid) : ProcessOutcome();
}

// Its exit code alone.
inline int runQuietly(const std::vector<std::string>& arguments) {
    return runMeasured(arguments).exitCode;
}

// Runs a program (looked up on PATH) to its end, keeping what it wrote on
// its standard output in `output`; its errors are thrown away.
inline ProcessOutcome runCollecting(const std::vector<std::string>& arguments,
                                    std::string* output) {
    output->clear();
    int ends[2];
    if (::pipe(ends) != 0)
        return ProcessOutcome();
    pid_t pid = 0;
    const bool started = startProgram(arguments, ends[1], ends[0], &pid);
    ::close(ends[1]);
    char buffer[65536];
    for (ssize_t n; started && (n = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            output->append(buffer, size_t(n));
        else if (errno != EINTR)
            break;
    }
    ::close(ends[0]);
    return started ? outcomeOf(pid) : ProcessOutcome();
}

// What a program wrote on its standard output, whatever its end.
inline std::string outputOf(const std::vector<std::string>& arguments) {
    std::string output;
    runCollecting(arguments, &output);
    return output;
}
