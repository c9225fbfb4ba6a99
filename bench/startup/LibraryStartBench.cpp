// The start of a process of ours before its main, against the web engine's
// floor: three builds of one program that returns at once (the floor's
// libraries only; the libraries every program of ours links; those and
// libcurl, as the programs were linked before libcurl was loaded on first
// use), whole processes alternated. Instructions as callgrind counts them
// too, where valgrind is installed: they do not vary with the machine's
// load.

#include "BenchFigures.h"
#include "ProcessRun.h"

#include <QCoreApplication>
#include <cstdio>
#include <string>

namespace {

constexpr int kRuns = 31;

struct Build {
    const char* name;
    const char* what;
    std::string program;
};

std::string objectsOf(const Build& build) {
    std::string count = outputOf({build.program, "--objects"});
    while (!count.empty() && (count.back() == '\n' || count.back() == '\r'))
        count.pop_back();
    return count.empty() ? "?" : count;
}

// Instructions from the process's start to its end, or -1 without valgrind.
long long instructionsOf(const Build& build) {
    if (findOnPath("valgrind").empty())
        return -1;
    const std::string report = outputOf(
        {"sh", "-c",
         "valgrind --tool=callgrind --callgrind-out-file=/dev/null '" + build.program + "' 2>&1"});
    const size_t at = report.find("Collected : ");
    return at == std::string::npos ? -1 : std::stoll(report.substr(at + 12));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const std::string folder = QCoreApplication::applicationDirPath().toStdString();
    const std::vector<Build> builds = {
        {"engine", "the web engine and toolkit only (the floor)", folder + "/start_engine_only"},
        {"ours", "as every program of ours links", folder + "/start_as_programs"},
        {"ours+curl", "the same with libcurl linked (before)", folder + "/start_with_curl"},
    };
    std::printf("A process that returns at once, linked as (%d runs alternated, one thread):\n",
                kRuns);
    std::vector<std::function<bool()>> sides;
    for (const Build& build : builds)
        sides.push_back([&build] { return runQuietly({build.program}) == 0; });
    const std::vector<Samples> samples = timeAlternated(kRuns, sides);
    for (size_t i = 0; i < builds.size(); ++i) {
        const long long instructions = instructionsOf(builds[i]);
        std::printf("  %-10s %-46s %s shared objects, %s instructions\n", builds[i].name,
                    builds[i].what, objectsOf(builds[i]).c_str(),
                    instructions < 0 ? "-" : std::to_string(instructions).c_str());
    }
    printRatio("ours, process to main", samples[1], "the engine and toolkit only", samples[0]);
    printRatio("ours with libcurl linked (before)", samples[2], "ours", samples[1]);
    return 0;
}
