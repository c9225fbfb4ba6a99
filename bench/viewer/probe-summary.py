#!/usr/bin/env python3
"""The screen probe's table: each row's figures over all its runs, then the
goals against the floor, then the slide show soak. Reads the files that
run-screen-probe.sh gathers (one per row label).

    probe-summary.py RESULTS_FOLDER SCREEN(WxHxD)
"""
import os
import statistics
import sys


def spread(values, unit="ms", digits=1):
    if not values:
        return "-"
    v = sorted(values)
    return f"{statistics.median(v):.{digits}f} {unit} ({v[0]:.{digits}f}-{v[-1]:.{digits}f})"


def median_of(row, figures):
    """The median of a row's figures of that name, or None without any."""
    values = getattr(row, figures) if row else None
    return statistics.median(values) if values else None


def p95(values):
    v = sorted(values)
    return v[min(len(v) - 1, int(len(v) * 0.95))]


class Row:
    def __init__(self, label, path):
        self.label = label
        self.steps, self.changes, self.starts, self.pss, self.loads = [], [], [], [], []
        self.blank = self.unfinished = 0
        self.slides = []  # (slide, change, shown, interval, blank, verdict)
        self.pss_at = {}
        self.own_at = {}  # less the mapped files' share
        # Each run's processes by name: [pss, anon, file, shmem] in MB, summed
        # over the processes of one name.
        self.processes, run = [], {}
        for line in open(path):
            words = line.split()
            # A run still going may end its file in the middle of a line.
            if len(words) < 3 or words[0] != label or not line.endswith("\n"):
                continue
            kind = words[1]
            if kind == "load":
                self.loads.append(float(words[2]))
            elif kind == "first" and float(words[3]) >= 0:
                self.starts.append(float(words[3]))
            elif kind == "step":
                self.steps.append(float(words[words.index("shown") + 1]))
                change = float(words[words.index("change") + 1])
                if change >= 0:
                    self.changes.append(change)
                self.blank += words[words.index("blank") + 1] != "-"
                self.unfinished += "unfinished" in words
            elif kind == "process":
                name = words[2]
                figures = [int(words[words.index(k) + 1]) / 1024
                           for k in ("pss", "anon", "file", "shmem")]
                run[name] = [a + b for a, b in zip(run.get(name, [0, 0, 0, 0]), figures)]
            elif kind == "pss":
                self.pss.append(int(words[2]) / 1024)
                if run:
                    self.processes.append(run)
                    run = {}
            elif kind == "pss-at":
                self.pss_at.setdefault(int(words[2]), []).append(int(words[3]) / 1024)
                if len(words) > 6 and words[5] == "file":
                    self.own_at.setdefault(int(words[2]), []).append(
                        (int(words[3]) - int(words[6])) / 1024)
            elif kind == "slide":
                self.slides.append(
                    (int(words[2]), float(words[words.index("change") + 1]),
                     float(words[words.index("shown") + 1]),
                     float(words[words.index("interval") + 1]),
                     words[words.index("blank") + 1] != "-", words[-1]))


def main():
    folder, screen = sys.argv[1], sys.argv[2]
    width, height = (int(x) for x in screen.split("x")[:2])
    rows = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".txt"):
            label = name[:-4]
            rows[label] = Row(label, os.path.join(folder, name))

    print(f"Key to picture shown whole (screen probe, {screen}; medians (min-max) over every "
          "step of every round; load: the 1-minute load average at each run's start):")
    for label, r in rows.items():
        if not r.steps and r.starts and not r.slides:
            line = f"  {label:28} start {spread(r.starts)}"
            if r.pss:
                line += f"  PSS {spread(r.pss, 'MB', 0)}"
            if r.loads:
                line += f"  load {spread(r.loads, '', 1)}"
            print(line)
        if not r.steps or label.endswith("soak"):
            continue
        field = r.changes if label.endswith("circle-out") else r.steps
        what = "first change" if label.endswith("circle-out") else "shown"
        line = f"  {label:28} {what} {spread(field)}  p95 {p95(field):.1f}  worst {max(field):.1f}"
        line += f"  blank frames {r.blank}/{len(r.steps)}"
        if r.unfinished:
            line += f"  unfinished {r.unfinished}"
        if r.starts:
            line += f"  start {spread(r.starts)}"
        if r.pss:
            line += f"  PSS {spread(r.pss, 'MB', 0)}"
        if r.loads:
            line += f"  load {spread(r.loads, '', 1)}"
        print(line)

    print("\nPSS by process after the steps (medians over the runs, MB: pss = anon + file "
          "+ shmem; processes of one name summed):")
    for label, r in rows.items():
        if not r.processes:
            continue
        names = sorted({n for run in r.processes for n in run})
        parts = []
        for n in names:
            figures = [statistics.median(run.get(n, [0, 0, 0, 0])[k] for run in r.processes)
                       for k in range(4)]
            parts.append(f"{n} {figures[0]:.0f} (anon {figures[1]:.0f}, file {figures[2]:.0f}, "
                         f"shmem {figures[3]:.0f})")
        print(f"  {label:28} " + "; ".join(parts))

    screen_picture_mb = width * height * 4 / 1024 / 1024
    print("\nGoals against the floor (medians; ours / the floor's same row):")

    for s in ("big", "small"):
        ours, floor = rows.get(f"orvane-{s}"), rows.get(f"floor-{s}")
        ours_jump, floor_jump = rows.get(f"orvane-{s}-jump"), rows.get(f"floor-{s}-jump")
        if ours and floor and ours.starts and floor.starts:
            starts_ours = ours.starts + (ours_jump.starts if ours_jump else [])
            starts_floor = floor.starts + (floor_jump.starts if floor_jump else [])
            a, b = statistics.median(starts_ours), statistics.median(starts_floor)
            print(f"  start to the first picture, {s}: {a:.1f} against {b:.1f} ms = {a / b:.2f}x "
                  f"(goal 1.2x: {'holds' if a <= 1.2 * b else 'does not hold'})")
        if ours_jump and floor_jump and ours_jump.steps and floor_jump.steps:
            a, b = statistics.median(ours_jump.steps), statistics.median(floor_jump.steps)
            print(f"  jump, {s}: {a:.1f} against {b:.1f} ms = {a / b:.2f}x "
                  f"(goal 1.15x: {'holds' if a <= 1.15 * b else 'does not hold'})")
            print(f"    the floor's blank frames: {floor_jump.blank}/{len(floor_jump.steps)}, ours "
                  f"{ours_jump.blank}/{len(ours_jump.steps)}")
            swap = rows.get(f"floor-swap-{s}-jump")
            if c := median_of(swap, "steps"):
                print(f"    the floor jumping with no blank frame, in a view beneath: {c:.1f} ms, "
                      f"blank frames {swap.blank}/{len(swap.steps)}; ours = {a / c:.2f}x that")
        if ours and ours_jump and ours.pss and ours_jump.pss:
            a, b = statistics.median(ours_jump.pss), statistics.median(ours.pss)
            print(f"  PSS after 10 jumps against after 10 steps, {s}: {a:.0f} against {b:.0f} MB "
                  f"= {a / b:.2f}x (goal 1.05x: {'holds' if a <= 1.05 * b else 'does not hold'})")
        if ours and floor and ours.pss and floor.pss:
            a, b = statistics.median(ours.pss), statistics.median(floor.pss)
            allowed = 40 if s == "small" else 3 * screen_picture_mb
            print(f"  PSS after 10 steps, {s}: {a:.0f} against the floor's {b:.0f} MB = floor + "
                  f"{a - b:.0f} MB (goal floor + {allowed:.0f} MB: "
                  f"{'holds' if a - b <= allowed else 'does not hold'})")
            if c := median_of(rows.get(f"floor-views-{s}"), "pss"):
                print(f"    the floor holding as many pages drawn: {c:.0f} MB; ours = that "
                      f"{a - c:+.0f} MB")

    for label, r in rows.items():
        if not r.slides:
            continue
        missed = ("wrong", "unfinished", "skipped")
        shown = [x for x in r.slides if x[5] not in missed]
        # A turn's interval, between two slides both seen: the second's
        # after the first's (the first slide's is not known).
        intervals = [x[3] for before, x in zip(r.slides, r.slides[1:])
                     if before[5] not in missed and x[5] not in missed]
        blank = sum(1 for x in r.slides if x[4])
        print(f"\nSlide show soak {label}: {len(r.slides) + 1} slides, "
              f"{len(shown) + 1} shown as they should be, "
              f"{sum(1 for x in r.slides if x[5] == 'wrong')} wrong, "
              f"{sum(1 for x in r.slides if x[5] in ('unfinished', 'skipped'))} never shown "
              f"({sum(1 for x in r.slides if x[5] == 'skipped')} passed over for the next), "
              f"blank frames {blank}")
        if intervals:
            print(f"  interval {spread(intervals)}  p95 {p95(intervals):.1f}")
        if r.pss_at:
            marks = sorted(r.pss_at)
            print("  PSS " + ", ".join(f"{k}: {statistics.median(r.pss_at[k]):.0f}" for k in marks)
                  + " MB")
            if 100 in r.pss_at and marks[-1] > 100:
                a, b = statistics.median(r.pss_at[marks[-1]]), statistics.median(r.pss_at[100])
                print(f"  PSS at slide {marks[-1]} against slide 100: {a / b:.3f}x "
                      f"(goal within 5 %: {'holds' if abs(a / b - 1) <= 0.05 else 'does not hold'})")
        if 100 in r.own_at and max(r.own_at) > 100:
            marks = sorted(r.own_at)
            print("  less the mapped files' share " +
                  ", ".join(f"{k}: {statistics.median(r.own_at[k]):.0f}" for k in marks) + " MB")
            a, b = statistics.median(r.own_at[marks[-1]]), statistics.median(r.own_at[100])
            print(f"  that at slide {marks[-1]} against slide 100: {a / b:.3f}x "
                  f"(within 5 %: {'holds' if abs(a / b - 1) <= 0.05 else 'does not hold'})")
        if r.loads:
            print(f"  load at the start {spread(r.loads, '', 1)}")


if __name__ == "__main__":
    main()
