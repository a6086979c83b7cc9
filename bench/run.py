#!/usr/bin/env python3
"""The one way to run the benchmarks: ours and a peer in interleaved rounds.

    bench/run.py [--build DIR] [--rounds N] [--only REGEX] [--list] [--markdown FILE] [--readme]

Every bench/cases/<area>.py names its rows (see bench/README.md). For each row the runner
runs our side and the peer's side once per round, alternating which goes first, checks that
both produced the same output (or, for pictures, pixels within an agreed error of a
reference), and prints for each measure ours, the peer, the ratio of the medians and the
spread of the per-round ratios. Whole-process measures (wall, cpu, rss) are taken the same
way for both sides; figures a program reports about itself carry the word "in-process" in the
table and stand only beside the peer's figure of the same kind.
"""
import argparse
import hashlib
import importlib.util
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass, field
from typing import Callable, Dict, List, Optional

# Case files say "from run import Case, Side": let that be this very module.
if __name__ == "__main__":
    sys.modules.setdefault("run", sys.modules[__name__])

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


@dataclass
class Result:
    """What one run of one side gave."""
    wall: float      # seconds
    cpu: float       # user + system seconds of the process and its children
    rss: float       # peak resident MiB
    stdout: str
    figures: Dict[str, float]  # "JXBENCH name=value" lines of the program's output
    rss_anon: float = 0.0  # peak anonymous resident MiB (sampled; only when a row asks)
    rss_file: float = 0.0  # peak file-backed resident MiB (sampled; only when a row asks)
    first_byte: Optional[float] = None  # seconds until Side.started first held (sampled)
    transfer: Optional[float] = None    # wall time after that


@dataclass
class Side:
    cmd: List[str]
    env: Dict[str, str] = field(default_factory=dict)
    before: Optional[Callable[[], None]] = None  # runs before every run (not timed)
    # The output that must be equal for both sides (or to Case.expect): a digest of a file the
    # run wrote, a line it printed, ... None means "no output to compare" for this side.
    output: Optional[Callable[[Result], str]] = None
    cwd: Optional[str] = None
    # Whether the run's transfer has begun (a byte counter past a line, say): polled every
    # 10 ms while the program runs; gives the measures "first_byte" and "transfer".
    started: Optional[Callable[[], bool]] = None
    # The picture file (or folder of pictures) the run writes, for the row's pixel check. The
    # runner removes it before every run (before `before`, which may make the empty folder),
    # so that a run that writes nothing cannot pass.
    picture: Optional[str] = None


@dataclass
class Pixels:
    """A row's pixel check: every side's picture (a PPM file, or a folder of them) against a
    reference of the same size, by PSNR over the R, G and B samples; a folder counts its worst
    picture."""
    reference: str     # a file or a folder, as the sides' pictures
    min_psnr: float    # the agreed error: every run of either side at or above this many dB
    against: str       # what the reference is, for the note


@dataclass
class Case:
    name: str
    ours: Side
    peer: Side
    peer_name: str = "peer"
    # Measures to report: "wall", "cpu", "rss", or "figure:<name>" for an in-process figure.
    # A measure may be given per side as "<ours measure>|<peer measure>" (our in-process
    # figure against the peer's whole-process wall time, say); the table says so.
    measures: List[str] = field(default_factory=lambda: ["wall"])
    goal: Optional[float] = None   # the ratio ours/peer the first measure must stay at or below
    expect: Optional[str] = None   # the output both sides must give, when it is known
    note: str = ""
    # Goals of further measures, by measure name: {"cpu": 2.0} (ratio at or below).
    goals: Dict[str, float] = field(default_factory=dict)
    # At least this many rounds whatever --rounds says (short whole-process rows are noisy).
    min_rounds: int = 0
    # Seconds one run of a side may take; a run that takes longer is stopped and fails the row,
    # so that one stuck program costs its row and not the table.
    timeout: float = 600
    pixels: Optional[Pixels] = None

    def goal_of(self, index: int, measure: str) -> Optional[float]:
        if measure in self.goals:
            return self.goals[measure]
        return self.goal if index == 0 else None

    def sampled(self) -> bool:
        return any(m.split("|")[0] in SAMPLED or m.split("|")[-1] in SAMPLED for m in self.measures)


# Measures read from /proc/<pid>/status while the program runs (peak of the samples).
SAMPLED = {"rss_anon": "RssAnon:", "rss_file": "RssFile:"}


class Context:
    """What a case file gets: where things are, and small helpers."""

    def __init__(self, build: str, scratch: str, only: Optional[str] = None):
        self.build = build
        self.only = only
        self.root = ROOT
        self.scratch = scratch
        self.env = {"QT_QPA_PLATFORM": "offscreen"}
        self._cleanups: List[Callable[[], None]] = []
        self.launcher = self.bin("jxbench_launch")

    def selected(self, *names: str) -> bool:
        """Whether --only wants any of these rows: a case file whose set-up is costly (servers,
        seeders) skips it when it does not."""
        return not self.only or any(re.search(self.only, n) for n in names)

    def on_exit(self, fn: Callable[[], None]) -> None:
        """Runs fn when the runner ends (stops a server a case file started), last first."""
        self._cleanups.append(fn)

    def cleanup(self) -> None:
        while self._cleanups:
            fn = self._cleanups.pop()
            try:
                fn()
            except Exception as e:  # a failed clean-up must not hide the table
                print("clean-up failed: %s" % e, file=sys.stderr)

    def bin(self, name: str) -> str:
        for path in (os.path.join(self.build, "bench", name), os.path.join(self.build, name)):
            if os.path.isfile(path) and os.access(path, os.X_OK):
                return path
        raise SkipCase("%s is not built (cmake --build %s --target %s)" % (name, self.build, name))

    def need(self, program: str) -> str:
        path = shutil.which(program)
        if not path:
            raise SkipCase("%s is not installed (scripts/deps.sh)" % program)
        return path

    def path(self, *parts: str) -> str:
        p = os.path.join(self.scratch, *parts)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        return p

    def cache(self, *parts: str) -> str:
        """A folder under the build tree for fixtures worth keeping between runs."""
        p = os.path.join(self.build, "bench-cache", *parts)
        os.makedirs(p, exist_ok=True)
        return p


class SkipCase(Exception):
    pass


def sha256_file(path: str) -> str:
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def output_file(path: str) -> Callable[[Result], str]:
    """The sha256 of the file a run wrote."""
    return lambda _r: sha256_file(path)


def output_stdout(pattern: str = r"(?s)(.*)") -> Callable[[Result], str]:
    """The first group of a regular expression over the run's standard output."""
    rx = re.compile(pattern)

    def get(r: Result) -> str:
        m = rx.search(r.stdout)
        return m.group(1).strip().lower() if m else "<no match in output>"
    return get


FIGURE = re.compile(r"^JXBENCH\s+([\w.:-]+)=([-+0-9.eE]+)\s*$", re.M)


def sample_memory(launcher: int, peaks: Dict[str, float], done: threading.Event) -> None:
    """Keeps the peak of RssAnon and RssFile of the program the launcher started, every 10 ms."""
    pid = None
    while not done.is_set():
        try:
            if pid is None:
                with open("/proc/%d/task/%d/children" % (launcher, launcher)) as f:
                    found = f.read().split()
                pid = int(found[0]) if found else None
            if pid is not None:
                with open("/proc/%d/status" % pid) as f:
                    for line in f:
                        for name, tag in SAMPLED.items():
                            if line.startswith(tag):
                                peaks[name] = max(peaks.get(name, 0.0), int(line.split()[1]) / 1024.0)
        except OSError:
            if pid is not None:
                return  # the program has ended
        done.wait(0.01)


REPORT = re.compile(r"wall=([0-9.]+) cpu=([0-9.]+) maxrss_kb=([0-9]+)")


def watch_start(started: Callable[[], bool], t0: float, seen: List[float],
                done: threading.Event) -> None:
    """Notes when started() first holds, polled every 10 ms."""
    while not done.is_set():
        if started():
            seen.append(time.monotonic() - t0)
            return
        done.wait(0.01)


def run_side(side: Side, ctx: Context, sample: bool = False, timeout: float = 600) -> Result:
    """Runs one side once through jxbench_launch, which reports its wall and CPU time and peak
    resident size (the same way for every program, ours or a peer's)."""
    if side.picture:
        remove(side.picture)
    if side.before:
        side.before()
    env = dict(os.environ)
    env.update(ctx.env)
    env.update(side.env)
    peaks: Dict[str, float] = {}
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err, \
            tempfile.NamedTemporaryFile("r", prefix="jxbench-report-") as report:
        t0 = time.monotonic()
        p = subprocess.Popen([ctx.launcher, report.name] + side.cmd, stdout=out, stderr=err,
                             env=env, cwd=side.cwd, start_new_session=True)
        done = threading.Event()
        threads = []
        if sample:  # threads, so that waiting stays exact
            threads.append(threading.Thread(target=sample_memory, args=(p.pid, peaks, done)))
        seen: List[float] = []
        if side.started:
            threads.append(threading.Thread(target=watch_start, args=(side.started, t0, seen, done)))
        for t in threads:
            t.start()
        try:
            p.wait(timeout)
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, 9)  # the launcher and the program it started
            p.wait()
            raise RuntimeError("%s took more than %.0f s" % (" ".join(side.cmd), timeout))
        finally:
            done.set()
            for t in threads:
                t.join()
        out.seek(0)
        err.seek(0)
        text = out.read().decode("utf-8", "replace")
        if p.returncode != 0:
            raise RuntimeError("%s exited with %d: %s" % (
                " ".join(side.cmd), p.returncode, err.read().decode("utf-8", "replace")[-2000:]))
        m = REPORT.search(report.read())
        if not m:
            raise RuntimeError("%s: the launcher wrote no report" % " ".join(side.cmd))
    figures = {k: float(v) for k, v in FIGURE.findall(text)}
    wall = float(m.group(1))
    first = min(seen[0], wall) if seen else None
    return Result(wall=wall, cpu=float(m.group(2)), rss=int(m.group(3)) / 1024.0,
                  stdout=text, figures=figures, rss_anon=peaks.get("rss_anon", 0.0),
                  rss_file=peaks.get("rss_file", 0.0), first_byte=first,
                  transfer=None if first is None else wall - first)


def remove(path: str) -> None:
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path)
    elif os.path.lexists(path):
        os.remove(path)


PSNR = re.compile(r"^psnr=([0-9.]+|inf)\s*$", re.M)


def psnr(ctx: Context, picture: str, reference: str) -> float:
    """The PSNR in dB of a side's picture (or the worst of a folder's) against the reference,
    by jxbench_pixels; the sizes must be equal."""
    p = subprocess.run([ctx.bin("jxbench_pixels"), "psnr", picture, reference],
                       capture_output=True, text=True)
    m = PSNR.search(p.stdout)
    if p.returncode != 0 or not m:
        raise RuntimeError("pixel check of %s: %s" % (picture, (p.stderr or p.stdout).strip()[-300:]))
    return float(m.group(1))


def is_figure(measure: str) -> bool:
    return measure.startswith("figure:")


def verdict(ratios: List[float], goal: float) -> str:
    """Met only when every round's ratio lies at or under the line, missed when every one
    lies above it; a spread that straddles the line is unclear."""
    if max(ratios) <= goal:
        return "met"
    if min(ratios) > goal:
        return "MISSED"
    return "unclear"


def machine() -> str:
    cpu = ""
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%d cores%s" % (os.cpu_count() or 0, " (%s)" % cpu if cpu else "")


README_BEGIN = "<!-- the runner's table: begin -->"
README_END = "<!-- the runner's table: end -->"


def write_readme(path: str, text: str) -> None:
    """Puts the table between the two markers of bench/README.md (appending them when absent)."""
    with open(path) as f:
        old = f.read()
    block = "%s\n%s\n%s" % (README_BEGIN, text, README_END)
    if README_BEGIN in old and README_END in old:
        head, rest = old.split(README_BEGIN, 1)
        new = head + block + rest.split(README_END, 1)[1]
    else:
        new = old.rstrip("\n") + "\n\n" + block + "\n"
    tmp = path + ".part"
    with open(tmp, "w") as f:
        f.write(new)
    os.replace(tmp, path)


def value(result: Result, measure: str) -> float:
    if measure.startswith("figure:"):
        name = measure[len("figure:"):]
        if name not in result.figures:
            raise RuntimeError("the run printed no JXBENCH %s=... line" % name)
        return result.figures[name]
    got = getattr(result, measure)
    if got is None:
        raise RuntimeError("the transfer was never seen to begin (%s)" % measure)
    return got


def unit(measure: str) -> str:
    return {"wall": "s", "cpu": "s", "rss": "MiB", "rss_anon": "MiB", "rss_file": "MiB",
            "first_byte": "s", "transfer": "s"}.get(measure, "")


def label(measure: str) -> str:
    if measure.startswith("figure:"):
        return measure[len("figure:"):] + " (in-process)"
    return {"wall": "wall time", "cpu": "CPU time", "rss": "peak memory",
            "rss_anon": "peak anonymous memory (sampled)",
            "rss_file": "peak file-backed memory (sampled)",
            "first_byte": "time to the first byte (sampled)",
            "transfer": "transfer time (wall after the first byte)"}[measure]


def load_cases(ctx: Context, only: Optional[str], skipped: List[str]) -> List[Case]:
    cases: List[Case] = []
    folder = os.path.join(HERE, "cases")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".py") or name.startswith("_"):
            continue
        spec = importlib.util.spec_from_file_location("jxbench_case_" + name[:-3],
                                                      os.path.join(folder, name))
        module = importlib.util.module_from_spec(spec)
        sys.modules[spec.name] = module
        spec.loader.exec_module(module)
        try:
            found = module.cases(ctx)
        except SkipCase as e:
            skipped.append("%s: %s" % (name, e))
            print("skipped %s: %s" % (name, e), file=sys.stderr)
            continue
        except Exception as e:  # a broken case file costs its own rows, not the others'
            skipped.append("%s: the case file failed: %r" % (name, e))
            print("skipped %s: the case file failed: %r" % (name, e), file=sys.stderr)
            continue
        for case in found:
            if only and not re.search(only, case.name):
                continue
            cases.append(case)
    return cases


def fmt(x: float) -> str:
    if x == 0:
        return "0"
    if abs(x) >= 100:
        return "%.0f" % x
    if abs(x) >= 1:
        return "%.2f" % x
    if abs(x) >= 0.01:
        return "%.4f" % x
    return "%.3g" % x


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--only", help="run only the rows whose name matches this expression")
    ap.add_argument("--list", action="store_true", help="list the rows and stop")
    ap.add_argument("--markdown", help="also write the table to this file")
    ap.add_argument("--readme", action="store_true",
                    help="also put the table into bench/README.md (its section between the markers)")
    args = ap.parse_args()
    if args.rounds < 1:
        ap.error("--rounds must be at least 1")
    build = os.path.abspath(args.build)
    scratch = tempfile.mkdtemp(prefix="jxbench-")
    ctx = None
    try:
        try:
            ctx = Context(build, scratch, args.only)
        except SkipCase as e:
            print(e, file=sys.stderr)
            return 2
        skipped: List[str] = []
        cases = load_cases(ctx, args.only, skipped)
        if args.list:
            for c in cases:
                print(c.name)
            return 0
        samples = {id(c): {"ours": [], "peer": []} for c in cases}
        quality = {id(c): {"ours": [], "peer": []} for c in cases}  # PSNR of every run
        failed = {}
        load = os.getloadavg()[0]
        started = time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())
        rounds = {id(c): max(args.rounds, c.min_rounds) for c in cases}
        for r in range(max(rounds.values(), default=0)):
            for c in cases:
                if id(c) in failed or r >= rounds[id(c)]:
                    continue
                order = [("ours", c.ours), ("peer", c.peer)]
                if r % 2:
                    order.reverse()
                try:
                    got = {}
                    for who, side in order:
                        res = run_side(side, ctx, c.sampled(), c.timeout)
                        got[who] = (res, side.output(res) if side.output else None)
                        if c.pixels:
                            if not side.picture:
                                raise RuntimeError("%s names no picture for the pixel check" % who)
                            db = psnr(ctx, side.picture, c.pixels.reference)
                            if db < c.pixels.min_psnr:
                                raise RuntimeError("%s's pixels are %.1f dB from %s, below the agreed %.0f dB"
                                                   % (who, db, c.pixels.against, c.pixels.min_psnr))
                            quality[id(c)][who].append(db)
                    outs = {who: o for who, (_, o) in got.items() if o is not None}
                    if c.expect is not None:
                        for who, o in outs.items():
                            if o != c.expect:
                                raise RuntimeError("%s gave %s, expected %s" % (who, o, c.expect))
                    elif len(set(outs.values())) > 1:
                        raise RuntimeError("outputs differ: %s" % outs)
                    for who in ("ours", "peer"):
                        samples[id(c)][who].append(got[who][0])
                except (RuntimeError, SkipCase, OSError) as e:
                    failed[id(c)] = str(e)
            print("round %d done" % (r + 1), file=sys.stderr)

        lines = ["| row | measure | ours | peer | ratio | spread of ratio | goal |",
                 "|---|---|---|---|---|---|---|"]
        for c in cases:
            if id(c) in failed:
                lines.append("| %s | | FAILED: %s | | | | |" % (c.name, failed[id(c)].replace("|", "/")[:300]))
                continue
            ours, peer = samples[id(c)]["ours"], samples[id(c)]["peer"]
            for i, m in enumerate(c.measures):
                mo, mp = (m.split("|") + [m])[:2] if "|" in m else (m, m)
                if is_figure(mo) != is_figure(mp):
                    why = "an in-process figure stands only beside the peer's in-process figure"
                    lines.append("| %s | %s | FAILED: %s | | | | |" % (c.name, m, why))
                    failed[id(c)] = why
                    continue
                try:
                    vo = [value(x, mo) for x in ours]
                    vp = [value(x, mp) for x in peer]
                except RuntimeError as e:
                    lines.append("| %s | %s | FAILED: %s | | | | |" % (c.name, label(mo), e))
                    failed[id(c)] = str(e)
                    continue
                ratios = [a / b if b else float("inf") for a, b in zip(vo, vp)]
                med_o, med_p = statistics.median(vo), statistics.median(vp)
                ratio = med_o / med_p if med_p else float("inf")
                goal = ""
                wanted = c.goal_of(i, m)
                if wanted is not None:
                    goal = "<= %.2fx %s" % (wanted, verdict(ratios, wanted))
                what = label(mo) if mo == mp else "%s vs %s" % (label(mo), label(mp))
                lines.append("| %s | %s | %s %s [%s-%s] | %s: %s %s [%s-%s] | %.2fx | %.2f-%.2f | %s |" % (
                    c.name, what, fmt(med_o), unit(mo), fmt(min(vo)), fmt(max(vo)),
                    c.peer_name, fmt(med_p), unit(mp), fmt(min(vp)), fmt(max(vp)),
                    ratio, min(ratios), max(ratios), goal))
        notes = []
        for c in cases:
            if c.note:
                notes.append("- %s: %s" % (c.name, c.note))
            q = quality[id(c)]
            if c.pixels and id(c) not in failed and q["ours"] and q["peer"]:
                notes.append("- %s: pixels, PSNR against %s (agreed: at least %.0f dB; lowest of the rounds): "
                             "ours %.1f dB, %s %.1f dB" % (c.name, c.pixels.against, c.pixels.min_psnr,
                                                         min(q["ours"]), c.peer_name, min(q["peer"])))
        notes += ["- skipped %s" % s for s in skipped]
        if notes:
            lines += [""] + notes
        table = "\n".join(lines)
        head = ("%d rounds (more where a row asks), medians; [lowest-highest]; ratio = ours / peer; "
                "a goal is met when the spread of the ratio lies under its line, unclear when the "
                "spread straddles it" % args.rounds)
        about = "%s, %s, load average %.1f at the start, %.1f at the end%s" % (
            started, machine(), load, os.getloadavg()[0],
            ", rows matching `%s`" % args.only if args.only else "")
        print(head + "\n" + about + "\n")
        print(table)
        if args.markdown:
            with open(args.markdown, "w") as f:
                f.write(table + "\n")
        if args.readme:
            write_readme(os.path.join(HERE, "README.md"),
                         "`python3 bench/run.py%s`: %s.\n%s.\n\n%s" % (
                             " --rounds %d" % args.rounds if args.rounds != 5 else "", head, about, table))
        return 1 if failed else 0
    finally:
        if ctx is not None:
            ctx.cleanup()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
