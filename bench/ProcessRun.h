#pragma once

// Starting the tools a benchmark compares with, their output thrown away,
// and how much memory they took.

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

// What a program's run came to: its exit code (-1 when it could not start
// or did not exit by itself) and the most memory it held at once.
struct ProcessOutcome {
    int exitCode = -1;
    long peakKilobytes = 0; // resident set, as the kernel counted it
};

// Runs a program (looked up on PATH) to its end.
inline ProcessOutcome runMeasured(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ProcessOutcome outcome;
    if (started != 0)
        return outcome;
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.peakKilobytes = usage.ru_maxrss;
    return outcome;
}

// Its exit code alone.
inline int runQuietly(const std::vector<std::string>& arguments) {
    return runMeasured(arguments).exitCode;
}
