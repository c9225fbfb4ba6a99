// Times what a user sees of a picture viewer: it starts the viewer as a
// whole process on the X display (Xvfb), waits for its first picture, then
// either presses a key once per interval (--steps) or watches a slide show
// turn by itself (--slides), grabbing strips of the screen, and a small
// square in its middle, every millisecond or so.
//
// A picture is a screen that has stood still for the settle time and is not
// of one colour (a window's bare background is not a picture). A step ends
// once the screen shows a picture other than the one before the key, however
// long that takes: a slow step is a slow figure. Between the key and the end
// every frame is looked at point by point: a frame where more than a few
// points show neither the old picture nor the new one is a blank frame (a
// black or white screen, a page drawn without its picture, a half-decoded
// picture). A reveal, which shows parts of both, is no blank frame.
//
// At the end it reports the proportional memory (PSS) of the viewer's whole
// process tree, each process's share before it.
//
//   screen_probe [--steps N] [--interval MS] [--key NAME[,NAME...]] [--settle MS]
//                [--limit MS] [--label TEXT] -- viewer arguments...
//   screen_probe --slides N [--distinct D] [--pss-at K,K...] [--references FILE]
//                [--save-references FILE] [--settle MS] [--label TEXT] -- viewer...
//
// Lines: "LABEL first picture MS"; for each step "LABEL step I change MS
// shown MS blank MS(or -) share S frames N [unfinished]"; for each slide
// "LABEL slide K change MS shown MS interval MS blank MS(or -) share S
// [wrong|skipped|unfinished]" (the interval of the slide after skipped ones
// holds their turns too); "LABEL pss KB" at the end (and "LABEL pss-at K KB file
// KB", the part of it that is mapped files),
// after "LABEL process NAME pss KB anon KB file KB shmem KB pid P" for each
// process of the tree.
// The bottom 40 rows (a button row) are left out of the comparison.
//
// Slides: the show turns D distinct pictures in order. Without references
// a slide is the next picture that stands still; the first D are saved
// (--save-references) and every later one must match its own. With
// references (from a run of the same viewer on the same pictures without a
// transition), slide K is shown once the screen matches picture K mod D,
// stood still or not: a reveal that turns at its own length never stands.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int kStrips = 9;
constexpr int kSampleEvery = 8;  // pixels along a strip
constexpr int kMiddleReach = 32; // pixels each side of the screen's middle

// Two frames are the same picture when this share of their points match.
constexpr double kSamePicture = 0.97;
// A still screen with this share of its points of one colour is a bare
// window or page, not a picture.
constexpr double kOneColour = 0.6;
// A frame with more than this share of points that show neither picture is
// a blank frame.
constexpr double kBlankPoints = 0.03;

// One look at the screen: a few rows sampled, and the middle densely (where a
// reveal that grows from the middle shows first).
struct Shot {
    std::vector<unsigned> points;
    std::vector<unsigned> middle;
};

class ScreenSampler {
public:
    explicit ScreenSampler(Display* display) : display_(display) {
        const int screen = DefaultScreen(display);
        width_ = DisplayWidth(display, screen);
        height_ = DisplayHeight(display, screen) - 40;
        image_ = XShmCreateImage(display, DefaultVisual(display, screen),
                                 unsigned(DefaultDepth(display, screen)), ZPixmap, nullptr, &shm_,
                                 unsigned(width_), 1);
        shm_.shmid =
            shmget(IPC_PRIVATE, size_t(image_->bytes_per_line * image_->height), IPC_CREAT | 0600);
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(display, &shm_);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
    }
    ~ScreenSampler() {
        XShmDetach(display_, &shm_);
        XDestroyImage(image_);
        shmdt(shm_.shmaddr);
    }

    Shot shot() {
        Shot s;
        s.points.reserve(size_t(kStrips * width_ / kSampleEvery));
        const Window root = DefaultRootWindow(display_);
        for (int strip = 1; strip <= kStrips; ++strip) {
            XShmGetImage(display_, root, image_, 0, height_ * strip / (kStrips + 1), AllPlanes);
            for (int x = 0; x < width_; x += kSampleEvery)
                s.points.push_back(unsigned(XGetPixel(image_, x, 0)) & 0xFFFFFFu);
        }
        const int middle = (height_ + 40) / 2;
        for (int y = middle - kMiddleReach; y <= middle + kMiddleReach; y += 4) {
            XShmGetImage(display_, root, image_, 0, y, AllPlanes);
            for (int x = width_ / 2 - kMiddleReach; x <= width_ / 2 + kMiddleReach; x += 2)
                s.middle.push_back(unsigned(XGetPixel(image_, x, 0)) & 0xFFFFFFu);
        }
        return s;
    }

private:
    Display* display_;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    int width_ = 0, height_ = 0;
};

bool near(unsigned a, unsigned b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int((a >> shift) & 255) - int((b >> shift) & 255);
        if (d > 24 || d < -24)
            return false;
    }
    return true;
}

double matching(const std::vector<unsigned>& a, const std::vector<unsigned>& b) {
    size_t same = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        same += near(a[i], b[i]) ? 1 : 0;
    return a.empty() ? 0 : double(same) / double(a.size());
}

bool identical(const Shot& a, const Shot& b) {
    return a.points == b.points && a.middle == b.middle;
}

// The share of points of the screen's most common colour, among a few
// candidates taken across it.
double oneColourShare(const Shot& s) {
    double most = 0;
    for (size_t c = 0; c < s.points.size(); c += 97) {
        size_t same = 0;
        for (unsigned p : s.points)
            same += near(p, s.points[c]) ? 1 : 0;
        most = std::max(most, double(same) / double(s.points.size()));
    }
    return most;
}

bool isPicture(const Shot& s) {
    return oneColourShare(s) < kOneColour;
}

// The share of points that show neither of two pictures (either may be
// missing, for a frame that may show only the other).
double neitherShare(const Shot& f, const Shot* a, const Shot* b) {
    size_t neither = 0, total = 0;
    auto count = [&](const std::vector<unsigned>& seen, const std::vector<unsigned>* one,
                     const std::vector<unsigned>* other) {
        for (size_t i = 0; i < seen.size(); ++i) {
            const bool inOne = one && i < one->size() && near(seen[i], (*one)[i]);
            const bool inOther = other && i < other->size() && near(seen[i], (*other)[i]);
            neither += inOne || inOther ? 0 : 1;
        }
        total += seen.size();
    };
    count(f.points, a ? &a->points : nullptr, b ? &b->points : nullptr);
    count(f.middle, a ? &a->middle : nullptr, b ? &b->middle : nullptr);
    return total ? double(neither) / double(total) : 0;
}

struct Frame {
    double ms; // since the watch began
    Shot shot;
};

// Watches the screen from `start` and keeps each frame that differs from the
// one before, until it has stood still for `settleMs` on a picture that
// `done` accepts, or until `limitMs`. Returns whether it ended on one.
bool watch(ScreenSampler& sampler, Clock::time_point start, double settleMs, double limitMs,
           const std::function<bool(const Shot&)>& done, std::vector<Frame>* frames,
           double pauseMs = 0.5) {
    double stillSince = 0;
    while (true) {
        Shot s = sampler.shot();
        const double now = msSince(start);
        if (frames->empty() || !identical(s, frames->back().shot)) {
            frames->push_back({now, std::move(s)});
            stillSince = now;
        }
        if (now - stillSince >= settleMs && done(frames->back().shot))
            return true;
        if (now > limitMs)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(long(pauseMs * 1000)));
    }
}

// What a change from `before` to the frames' last picture showed: when the
// screen first moved, when the new picture came to stay, and the first
// blank frame with the largest share of points that were neither.
struct Change {
    double change = -1, shown = -1, blank = -1, worstShare = 0;
};

Change judge(const Shot& before, const std::vector<Frame>& frames, const Shot& after) {
    Change c;
    for (const Frame& f : frames) {
        if (c.change < 0 && !identical(f.shot, before))
            c.change = f.ms;
        const double neither = neitherShare(f.shot, &before, &after);
        c.worstShare = std::max(c.worstShare, neither);
        if (c.blank < 0 && neither > kBlankPoints)
            c.blank = f.ms;
    }
    // The new picture came to stay with the first frame from which every
    // later one shows it.
    for (size_t i = frames.size(); i-- > 0;) {
        if (matching(frames[i].shot.points, after.points) < kSamePicture)
            break;
        c.shown = frames[i].ms;
    }
    return c;
}

std::string blankText(double ms) {
    if (ms < 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", ms);
    return text;
}

// PSS of a process and all its descendants, in kB; `filePss` gets the part
// of it that is mapped files (the libraries' pages, whose share falls as
// other programs map them too).
long pssOfTree(pid_t root, bool print, const std::string& label = std::string(),
               long* filePss = nullptr) {
    std::set<pid_t> tree{root};
    bool grew = true;
    while (grew) {
        grew = false;
        DIR* proc = opendir("/proc");
        while (dirent* entry = proc ? readdir(proc) : nullptr) {
            const pid_t pid = pid_t(std::atoi(entry->d_name));
            if (pid <= 0 || tree.count(pid))
                continue;
            std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
            std::string line;
            std::getline(stat, line);
            const size_t close = line.rfind(')');
            if (close == std::string::npos || close + 2 >= line.size())
                continue;
            std::istringstream rest(line.substr(close + 2));
            char state;
            pid_t parent;
            rest >> state >> parent;
            if (tree.count(parent)) {
                tree.insert(pid);
                grew = true;
            }
        }
        if (proc)
            closedir(proc);
    }
    long total = 0;
    for (pid_t pid : tree) {
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        std::string key;
        long value;
        long pss = -1, anon = 0, file = 0, shmem = 0;
        std::string unit;
        while (rollup >> key) {
            if (key == "Pss:" || key == "Pss_Anon:" || key == "Pss_File:" || key == "Pss_Shmem:") {
                rollup >> value;
                (key == "Pss:"        ? pss
                 : key == "Pss_Anon:" ? anon
                 : key == "Pss_File:" ? file
                                      : shmem) = value;
            }
            std::getline(rollup, unit);
        }
        if (pss < 0)
            continue;
        total += pss;
        if (filePss)
            *filePss += file;
        if (print) {
            std::ifstream name("/proc/" + std::to_string(pid) + "/comm");
            std::string comm;
            std::getline(name, comm);
            std::printf("%s process %s pss %ld kB anon %ld file %ld shmem %ld pid %d\n",
                        label.c_str(), comm.c_str(), pss, anon, file, shmem, int(pid));
        }
    }
    if (print)
        std::printf("processes %zu\n", tree.size());
    return total;
}

// References: one shot a line, its points then its middle, in hex.
void saveShots(const std::string& path, const std::vector<Shot>& shots) {
    std::ofstream out(path);
    for (const Shot& s : shots) {
        out << s.points.size() << ' ' << s.middle.size() << std::hex;
        for (unsigned p : s.points)
            out << ' ' << p;
        for (unsigned p : s.middle)
            out << ' ' << p;
        out << std::dec << '\n';
    }
}

std::vector<Shot> loadShots(const std::string& path) {
    std::vector<Shot> shots;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        size_t points = 0, middle = 0;
        words >> points >> middle >> std::hex;
        Shot s;
        s.points.resize(points);
        s.middle.resize(middle);
        for (unsigned& p : s.points)
            words >> p;
        for (unsigned& p : s.middle)
            words >> p;
        shots.push_back(std::move(s));
    }
    return shots;
}

struct Options {
    int steps = 10;
    double interval = 1000, settle = 300, limit = 15000;
    std::string keys = "Right", label = "viewer";
    int slides = 0, distinct = 0;
    std::vector<int> pssAt;
    std::string references, saveReferences;
};

std::vector<int> numbers(const std::string& text) {
    std::vector<int> list;
    std::stringstream words(text);
    for (std::string word; std::getline(words, word, ',');)
        list.push_back(std::atoi(word.c_str()));
    return list;
}

void runSteps(Display* display, ScreenSampler& sampler, const Options& o) {
    // "Up,Down" presses the keys in turn: jumps between the ends of the list.
    std::vector<KeyCode> keys;
    std::stringstream names(o.keys);
    for (std::string name; std::getline(names, name, ',');)
        keys.push_back(XKeysymToKeycode(display, XStringToKeysym(name.c_str())));
    for (int step = 1; step <= o.steps; ++step) {
        const KeyCode key = keys[size_t(step - 1) % keys.size()];
        const Shot before = sampler.shot();
        const Clock::time_point pressed = Clock::now();
        XTestFakeKeyEvent(display, key, True, 0);
        XTestFakeKeyEvent(display, key, False, 0);
        XFlush(display);
        std::vector<Frame> frames;
        const bool ended = watch(
            sampler, pressed, o.settle, o.limit,
            [&](const Shot& s) {
                return isPicture(s) && matching(s.points, before.points) < kSamePicture;
            },
            &frames);
        const Shot& after = frames.empty() ? before : frames.back().shot;
        Change c = judge(before, frames, after);
        if (!ended)
            c.shown = msSince(pressed); // never stood on a new picture: as slow as that
        std::printf("%s step %d change %.1f shown %.1f blank %s share %.3f frames %zu%s\n",
                    o.label.c_str(), step, c.change, c.shown, blankText(c.blank).c_str(),
                    c.worstShare, frames.size(), ended ? "" : " unfinished");
        std::fflush(stdout);
        const double rest = o.interval - msSince(pressed);
        if (rest > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(long(rest * 1000)));
    }
}

// How many pictures past the one expected a slide show may have gone when
// the probe finds it again.
constexpr int kSlidesLookedAhead = 4;

void runSlides(ScreenSampler& sampler, pid_t viewer, const Shot& first, const Options& o) {
    std::vector<Shot> refs = o.references.empty() ? std::vector<Shot>() : loadShots(o.references);
    const bool told = !refs.empty();
    const size_t distinct = told ? refs.size() : size_t(std::max(1, o.distinct));
    if (!told)
        refs.push_back(first);
    Shot current = first;
    const Clock::time_point start = Clock::now();
    double lastShown = 0;
    // The first slide is the first picture; its interval is not known.
    for (int slide = 2; slide <= o.slides; ++slide) {
        const Shot* expected = told ? &refs[size_t(slide - 1) % distinct] : nullptr;
        std::vector<Frame> frames;
        bool ended;
        if (expected) {
            // Shown once the screen shows that picture (a frame is enough).
            // A show whose pictures stood whole too briefly to be seen shows
            // one of the pictures after them next: those slides are skipped,
            // and the count goes on from there rather than waiting for a
            // picture gone.
            int ahead = 0;
            ended = watch(
                sampler, start, 0, msSince(start) + o.limit,
                [&](const Shot& s) {
                    if (matching(s.points, expected->points) >= kSamePicture)
                        return true;
                    for (int k = 1; k <= kSlidesLookedAhead && slide + k <= o.slides; ++k) {
                        const Shot& later = refs[size_t(slide - 1 + k) % distinct];
                        if (matching(s.points, later.points) >= kSamePicture) {
                            ahead = k;
                            return true;
                        }
                    }
                    return false;
                },
                &frames, 1);
            if (ended && ahead > 0) {
                for (int k = 0; k < ahead; ++k)
                    std::printf("%s slide %d change %.1f shown %.1f interval 0.0 blank - share "
                                "0.000 skipped\n",
                                o.label.c_str(), slide + k, frames.back().ms, frames.back().ms);
                slide += ahead;
                expected = &refs[size_t(slide - 1) % distinct];
            }
        } else {
            ended = watch(
                sampler, start, o.settle, msSince(start) + o.limit,
                [&](const Shot& s) {
                    return isPicture(s) && matching(s.points, current.points) < kSamePicture;
                },
                &frames, 1);
        }
        const Shot after = expected ? *expected : frames.empty() ? current : frames.back().shot;
        Change c = judge(current, frames, after);
        if (expected && ended) {
            // The first frame that showed it.
            for (const Frame& f : frames)
                if (matching(f.shot.points, expected->points) >= kSamePicture) {
                    c.shown = f.ms;
                    break;
                }
        }
        std::string verdict;
        if (!ended) {
            verdict = " unfinished";
            c.shown = msSince(start);
        } else if (!told && size_t(slide) <= distinct) {
            refs.push_back(after);
            // Saved as soon as they are whole, so that runs with a reveal
            // can start beside the rest of this one.
            if (refs.size() == distinct && !o.saveReferences.empty())
                saveShots(o.saveReferences, refs);
        } else if (!told && matching(after.points, refs[size_t(slide - 1) % distinct].points) <
                                kSamePicture) {
            verdict = " wrong";
        }
        std::printf("%s slide %d change %.1f shown %.1f interval %.1f blank %s share %.3f%s\n",
                    o.label.c_str(), slide, c.change, c.shown, c.shown - lastShown,
                    blankText(c.blank).c_str(), c.worstShare, verdict.c_str());
        lastShown = c.shown;
        current = after;
        if (std::find(o.pssAt.begin(), o.pssAt.end(), slide) != o.pssAt.end()) {
            long file = 0;
            const long pss = pssOfTree(viewer, false, std::string(), &file);
            std::printf("%s pss-at %d %ld kB file %ld kB\n", o.label.c_str(), slide, pss, file);
        }
        std::fflush(stdout);
    }
    if (!o.saveReferences.empty() && refs.size() < distinct)
        saveShots(o.saveReferences, refs);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (first + 1 >= argc)
            break;
        const std::string value = argv[++first];
        if (arg == "--steps")
            o.steps = std::atoi(value.c_str());
        else if (arg == "--interval")
            o.interval = std::atof(value.c_str());
        else if (arg == "--settle")
            o.settle = std::atof(value.c_str());
        else if (arg == "--limit")
            o.limit = std::atof(value.c_str());
        else if (arg == "--key")
            o.keys = value;
        else if (arg == "--label")
            o.label = value;
        else if (arg == "--slides")
            o.slides = std::atoi(value.c_str());
        else if (arg == "--distinct")
            o.distinct = std::atoi(value.c_str());
        else if (arg == "--pss-at")
            o.pssAt = numbers(value);
        else if (arg == "--references")
            o.references = value;
        else if (arg == "--save-references")
            o.saveReferences = value;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: screen_probe [options] -- viewer arguments...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "no X display with the shared-memory extension\n");
        return 2;
    }
    auto samplerOwner = std::make_unique<ScreenSampler>(display);
    ScreenSampler& sampler = *samplerOwner;

    const Shot empty = sampler.shot();
    const Clock::time_point launch = Clock::now();
    const pid_t viewer = fork();
    if (viewer == 0) {
        setpgid(0, 0);
        execvp(argv[first], argv + first);
        std::perror("exec");
        _exit(127);
    }
    // The first picture: a picture where the screen was empty, from the
    // first frame that shows it; with references, the first frame that
    // shows the first of them, stood still or not.
    const std::vector<Shot> refs =
        o.references.empty() ? std::vector<Shot>() : loadShots(o.references);
    std::vector<Frame> frames;
    if (refs.empty())
        watch(
            sampler, launch, 1500, 60000,
            [&](const Shot& s) { return isPicture(s) && matching(s.points, empty.points) < 0.8; },
            &frames);
    else
        watch(
            sampler, launch, 0, 60000,
            [&](const Shot& s) { return matching(s.points, refs[0].points) >= kSamePicture; },
            &frames, 1);
    const Shot shown = frames.empty() ? empty : frames.back().shot;
    const Change start = judge(empty, frames, shown);
    std::printf("%s first picture %.1f ms\n", o.label.c_str(), start.shown);
    std::fflush(stdout);

    if (o.slides > 0)
        runSlides(sampler, viewer, shown, o);
    else
        runSteps(display, sampler, o);

    std::printf("%s pss %ld kB\n", o.label.c_str(), pssOfTree(viewer, true, o.label));
    kill(-viewer, SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(-viewer, SIGKILL);
    waitpid(viewer, nullptr, 0);
    samplerOwner.reset(); // its shared memory is detached through the display
    XCloseDisplay(display);
    return 0;
}
