#pragma once

// What every benchmark prints: each side's median with its min and max over
// the same number of runs, and the ratio of the medians, in one row shape
// that bench/run-all.sh gathers into a single table.

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct Samples {
    std::vector<double> ms;

    void add(double milliseconds) { ms.push_back(milliseconds); }
    bool empty() const { return ms.empty(); }
    double at(double fraction) const {
        if (ms.empty())
            return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * fraction))];
    }
    double median() const { return at(0.5); }
    double p95() const { return at(0.95); }
    double min() const { return ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()); }
    double max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    // The same samples less a fixed cost measured apart, such as a tool's
    // process start.
    Samples minus(double milliseconds) const {
        Samples less;
        for (double m : ms)
            less.add(std::max(0.0, m - milliseconds));
        return less;
    }
};

inline double elapsedMs(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs work once to warm the caches, then times it runs times.
inline Samples timeRuns(int runs, const std::function<void()>& work) {
    work();
    Samples samples;
    for (int i = 0; i < runs; ++i)
        samples.add(elapsedMs(work));
    return samples;
}

// Runs two sides alternately, so that neither finds the caches warmer.
inline void timePaired(int runs, const std::function<void()>& ours,
                       const std::function<void()>& theirs, Samples* oursSamples,
                       Samples* theirSamples) {
    ours();
    theirs();
    for (int i = 0; i < runs; ++i) {
        oursSamples->add(elapsedMs(ours));
        theirSamples->add(elapsedMs(theirs));
    }
}

// Runs several sides in rounds, each round starting with the next side, so
// that none finds the caches warmer; a side whose run fails once has no
// samples. One round first, untimed.
inline std::vector<Samples> timeAlternated(int runs,
                                           const std::vector<std::function<bool()>>& sides) {
    std::vector<Samples> samples(sides.size());
    std::vector<bool> ok(sides.size(), true);
    for (size_t i = 0; i < sides.size(); ++i)
        ok[i] = sides[i]();
    for (int round = 0; round < runs; ++round) {
        for (size_t k = 0; k < sides.size(); ++k) {
            const size_t i = (size_t(round) + k) % sides.size();
            if (!ok[i])
                continue;
            bool done = false;
            samples[i].add(elapsedMs([&] { done = sides[i](); }));
            ok[i] = done;
        }
    }
    for (size_t i = 0; i < sides.size(); ++i) {
        if (!ok[i])
            samples[i] = Samples();
    }
    return samples;
}

inline std::string figure(const Samples& s) {
    if (s.empty())
        return "-";
    // Enough digits for a figure of microseconds to show.
    const int digits = s.median() < 1 ? 4 : 2;
    char text[96];
    std::snprintf(text, sizeof text, "%.*f (%.*f-%.*f)", digits, s.median(), digits, s.min(),
                  digits, s.max());
    return text;
}

// The machine's load over the last minute, which every row carries: on a
// shared machine a figure means little without it.
inline double loadAverage() {
    double load = -1;
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = -1;
        std::fclose(file);
    }
    return load;
}

// One comparison: "ratio" rows are what bench/run-all.sh collects.
inline void printRatio(const char* what, const Samples& ours, const char* peer,
                       const Samples& theirs) {
    if (theirs.empty() || theirs.median() <= 0) {
        std::printf("  %-46s %26s ms   %-40s %s   load %.1f\n", what, figure(ours).c_str(), peer,
                    "(not available)", loadAverage());
        return;
    }
    std::printf("  %-46s %26s ms   %-40s %26s ms   ratio %.2f   load %.1f\n", what,
                figure(ours).c_str(), peer, figure(theirs).c_str(), ours.median() / theirs.median(),
                loadAverage());
    std::fflush(stdout);
}

inline void printFigure(const char* what, const Samples& s) {
    std::printf("  %-46s %26s ms   load %.1f\n", what, figure(s).c_str(), loadAverage());
    std::fflush(stdout);
}
