// Times what a user sees of a picture viewer: it starts the viewer as a
// whole process on the X display (Xvfb), waits for its first picture, then
// presses a key (Right by default) once per interval and grabs strips of the
// screen, and a small square in its middle, every millisecond or so until the
// screen has stood still. For each
// step it reports when the screen first changed, when it showed the new
// picture whole, and whether it went (nearly) black in between. At the end
// it reports the proportional memory (PSS) of the viewer's whole process
// tree, each process's share before it.
//
//   screen_probe [--steps N] [--interval MS] [--key NAME[,NAME...]] [--settle MS]
//                [--label TEXT] -- viewer arguments...
//
// Each step's lines: "step I change MS shown MS black MS(or -)". The bottom
// 40 rows (a button row) are left out of the comparison.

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
#include <memory>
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

// A few rows of the screen, sampled: enough to tell one picture from
// another and from black, cheap enough to take every millisecond.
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

    std::vector<unsigned> sample() {
        std::vector<unsigned> points;
        points.reserve(size_t(kStrips * width_ / kSampleEvery));
        const Window root = DefaultRootWindow(display_);
        for (int strip = 1; strip <= kStrips; ++strip) {
            XShmGetImage(display_, root, image_, 0, height_ * strip / (kStrips + 1), AllPlanes);
            for (int x = 0; x < width_; x += kSampleEvery)
                points.push_back(unsigned(XGetPixel(image_, x, 0)) & 0xFFFFFFu);
        }
        return points;
    }

    // A small square around the middle of the screen, densely: where a
    // reveal that grows from the middle shows first.
    std::vector<unsigned> sampleMiddle() {
        std::vector<unsigned> points;
        const Window root = DefaultRootWindow(display_);
        const int middle = (height_ + 40) / 2;
        for (int y = middle - kMiddleReach; y <= middle + kMiddleReach; y += 4) {
            XShmGetImage(display_, root, image_, 0, y, AllPlanes);
            for (int x = width_ / 2 - kMiddleReach; x <= width_ / 2 + kMiddleReach; x += 2)
                points.push_back(unsigned(XGetPixel(image_, x, 0)) & 0xFFFFFFu);
        }
        return points;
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

double blackShare(const std::vector<unsigned>& a) {
    size_t black = 0;
    for (unsigned p : a)
        black += near(p, 0) ? 1 : 0;
    return a.empty() ? 0 : double(black) / double(a.size());
}

struct Frame {
    double ms;
    std::vector<unsigned> points;
    std::vector<unsigned> middle;
};

// The frames until the screen, once changed, has not changed for
// `settleMs`, or until `limitMs`.
std::vector<Frame> record(ScreenSampler& sampler, Clock::time_point start, double settleMs,
                          double limitMs) {
    std::vector<Frame> frames;
    double lastChange = -1;
    while (true) {
        Frame frame{msSince(start), sampler.sample(), sampler.sampleMiddle()};
        if (!frames.empty() && matching(frame.points, frames.back().points) < 0.999)
            lastChange = frame.ms;
        frames.push_back(std::move(frame));
        const double now = frames.back().ms;
        if ((lastChange >= 0 && now - lastChange > settleMs) || now > limitMs)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return frames;
}

// PSS of a process and all its descendants, in kB.
long pssOfTree(pid_t root) {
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
            if (close == std::string::npos)
                continue;
            if (close + 2 >= line.size())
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
        std::string unit;
        while (rollup >> key) {
            if (key == "Pss:") {
                rollup >> value >> unit;
                total += value;
                std::ifstream name("/proc/" + std::to_string(pid) + "/comm");
                std::string comm;
                std::getline(name, comm);
                std::printf("process %d %s pss %ld kB\n", int(pid), comm.c_str(), value);
                break;
            }
            std::getline(rollup, unit);
        }
    }
    std::printf("processes %zu\n", tree.size());
    return total;
}

} // namespace

int main(int argc, char** argv) {
    int steps = 10;
    double interval = 1000, settle = 300;
    std::string keyName = "Right", label = "viewer";
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (first + 1 >= argc)
            break;
        if (arg == "--steps")
            steps = std::atoi(argv[++first]);
        else if (arg == "--interval")
            interval = std::atof(argv[++first]);
        else if (arg == "--settle")
            settle = std::atof(argv[++first]);
        else if (arg == "--key")
            keyName = argv[++first];
        else if (arg == "--label")
            label = argv[++first];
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

    const Clock::time_point launch = Clock::now();
    const pid_t viewer = fork();
    if (viewer == 0) {
        setpgid(0, 0);
        execvp(argv[first], argv + first);
        std::perror("exec");
        _exit(127);
    }
    // The first picture: the screen has changed from what it was and has
    // stood still.
    const std::vector<unsigned> empty = sampler.sample();
    double firstShown = -1;
    while (msSince(launch) < 60000) {
        const std::vector<Frame> frames = record(sampler, launch, 1500, msSince(launch) + 5000);
        const Frame& last = frames.back();
        // A fifth of the screen or more is new: a window or a picture.
        if (matching(last.points, empty) < 0.8) {
            for (const Frame& f : frames)
                if (matching(f.points, last.points) > 0.97) {
                    firstShown = f.ms;
                    break;
                }
            break;
        }
    }
    std::printf("%s first picture %.1f ms\n", label.c_str(), firstShown);
    std::fflush(stdout);

    // "Up,Down" presses the keys in turn: jumps between the ends of the list.
    std::vector<KeyCode> keys;
    std::stringstream names(keyName);
    for (std::string name; std::getline(names, name, ',');)
        keys.push_back(XKeysymToKeycode(display, XStringToKeysym(name.c_str())));
    for (int step = 1; step <= steps; ++step) {
        const KeyCode key = keys[size_t(step - 1) % keys.size()];
        const std::vector<unsigned> before = sampler.sample();
        const std::vector<unsigned> beforeMiddle = sampler.sampleMiddle();
        const Clock::time_point pressed = Clock::now();
        XTestFakeKeyEvent(display, key, True, 0);
        XTestFakeKeyEvent(display, key, False, 0);
        XFlush(display);
        const std::vector<Frame> frames = record(sampler, pressed, settle, interval * 3 + 3000);
        const Frame& last = frames.back();
        double change = -1, shown = -1, black = -1;
        for (const Frame& f : frames) {
            // The first frame that moved at all: a reveal starts small, in
            // the middle for some.
            if (change < 0 &&
                (matching(f.points, before) < 0.999 || matching(f.middle, beforeMiddle) < 1))
                change = f.ms;
            if (black < 0 && change >= 0 && blackShare(f.points) > 0.9 &&
                blackShare(last.points) < 0.9 && blackShare(before) < 0.9)
                black = f.ms;
            if (shown < 0 && change >= 0 && matching(f.points, last.points) > 0.97)
                shown = f.ms;
        }
        if (matching(last.points, before) > 0.97)
            shown = -1; // nothing new came
        std::printf("%s step %d change %.1f shown %.1f black %s frames %zu\n", label.c_str(), step,
                    change, shown, black < 0 ? "-" : std::to_string(black).c_str(), frames.size());
        std::fflush(stdout);
        const double rest = interval - msSince(pressed);
        if (rest > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(long(rest * 1000)));
    }
    std::printf("%s pss %ld kB\n", label.c_str(), pssOfTree(viewer));
    kill(-viewer, SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(-viewer, SIGKILL);
    waitpid(viewer, nullptr, 0);
    samplerOwner.reset(); // its shared memory is detached through the display
    XCloseDisplay(display);
    return 0;
}
