#!/usr/bin/env python3
"""Side-by-side benchmark of the menu against `dialog --menu` and
`whiptail --menu`, each in an 80 x 25 pseudo-terminal with
TERM=xterm-256color (the main menu also with TERM=tmux-256color and centred
in 120 x 40, and its first frame under vt100), and of the help viewer
against `whiptail --textbox` under both (and quill's centred in 120 x 40),
the programs alternating run after run. Prints tables of medians, the
ratios and the targets met or missed; nothing here asserts.

The pseudo-terminal answers a cursor position query (CSI 6 n) as xterm
does, from the cursor it follows in what the program writes; with
--no-answers it answers nothing. --frames-only times only the main menu's
first frame under each of FRAME_TERMS (with --compare, another build's
beside it). --idle-only measures only the idle main menu's clock under each
of FRAME_TERMS: its ticks, and with QUILL_CLOCK=minutes the minute's writes
(the wall clock moved on by the tests' clock shift, built here).

usage: bench/menu_bench.py [--build build] [--runs 10] [--idle 10] [--no-install]
                           [--compare other-build] [--no-answers] [--frames-only]
                           [--idle-only]
"""
import argparse
import fcntl
import math
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

QUIET_S = 0.050          # the output counts as quiet after this long
TERMS = ("xterm-256color", "tmux-256color")
FRAME_TERMS = ("xterm-256color", "tmux-256color", "vt100")
HELP_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "docs", "QUILL.HLP")
# The wall clock run ahead by the seconds in a file, as the e2e tests move it.
CLOCK_SHIFT_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e",
                                  "clock_shift.cpp")
# The help viewer's bytes before its scrolls went as terminal scrolls (the
# encoder of 2026-12-20): one page (PgDn) from the top, per terminal.
PAGE_BYTES_BEFORE = {"xterm-256color": 860, "tmux-256color": 1063}
# The main menu's first frame then, under tmux-256color (no rep).
TMUX_FRAME_BYTES_BEFORE = 6869
IDLE_BURST_GAP_S = 0.100  # chunks closer than this are one write burst
MENU_ITEMS = [f"Item {i}" for i in range(1, 8)]
SCREEN = (25, 80)        # rows, columns
LARGER = (40, 120)       # a larger window, where the screen stands centred


# ---------------------------------------------------------------- children

class CursorTracker:
    """Where xterm's cursor would be after the bytes a program writes, far
    enough to answer its cursor position queries (CSI 6 n) as xterm does:
    the moves, the line feeds, the characters (one cell each) and their
    repeats, the cursor saved and restored (ESC 7, ESC 8). Sequences cut
    between two reads wait for the rest."""

    SEQUENCE = re.compile(rb"\x1b\[([0-9;?]*)([ -/]*)([@-~])|\x1b[()][0-9A-Za-z]|\x1b[^\[()]")

    def __init__(self, size, answers=True):
        self.rows, self.columns = size
        self.row = self.column = 1
        self.saved = (1, 1)
        self.answers = answers
        self.cut = b""

    def feed(self, data):
        """Takes what the program wrote; returns the answers to send back."""
        data, self.cut, out, i = self.cut + data, b"", b"", 0
        while i < len(data):
            byte = data[i]
            if byte == 0x1b:
                match = self.SEQUENCE.match(data, i)
                if not match:
                    self.cut = data[i:]
                    break
                out += self.sequence(match)
                i = match.end()
                continue
            if byte == 0x0d:
                self.column = 1
            elif byte == 0x0a:
                self.row = min(self.row + 1, self.rows)
            elif byte == 0x08:
                self.column = max(self.column - 1, 1)
            elif byte >= 0x20 and not 0x80 <= byte < 0xc0:
                self.column += 1
            i += 1
        return out if self.answers else b""

    def sequence(self, match):
        if not match.group(3):
            if match.group(0) == b"\x1b7":
                self.saved = (self.row, self.column)
            elif match.group(0) == b"\x1b8":
                self.row, self.column = self.saved
            return b""
        params, final = match.group(1).decode(), match.group(3)
        numbers = [int(p) if p.isdigit() else 0 for p in params.split(";")]
        n = max(numbers[0], 1)
        if final == b"H" or final == b"f":
            self.row = min(max(numbers[0], 1), self.rows)
            self.column = min(max(numbers[1] if len(numbers) > 1 else 1, 1), self.columns)
        elif final == b"C":
            self.column = min(self.column + n, self.columns)
        elif final == b"D":
            self.column = max(self.column - n, 1)
        elif final == b"A":
            self.row = max(self.row - n, 1)
        elif final == b"B":
            self.row = min(self.row + n, self.rows)
        elif final == b"b":
            self.column += n
        elif final == b"r":
            self.row = self.column = 1
        elif final == b"n" and params == "6":
            return b"\x1b[%d;%dR" % (self.row, min(self.column, self.columns))
        return b""


class Child:
    """One program on its own pseudo-terminal, which answers its queries
    (unless told not to); `stop` ends its whole session."""

    answers = True  # --no-answers: the terminal answers no query

    def __init__(self, argv, cwd, env, size=SCREEN):
        self.tracker = CursorTracker(size, Child.answers)
        self.start = time.perf_counter()
        self.pid, self.fd = pty.fork()
        window = struct.pack("HHHH", size[0], size[1], 0, 0)
        if self.pid == 0:
            try:
                # The size is the terminal's before the program asks for it.
                fcntl.ioctl(0, termios.TIOCSWINSZ, window)
                os.chdir(cwd)
                os.execvpe(argv[0], argv, env)
            finally:
                os._exit(127)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, window)
        self.seen = b""

    def read_until_quiet(self, quiet=QUIET_S, limit=5.0, until=None):
        """Bytes until the output has been quiet for `quiet` seconds (and,
        with `until`, that text has been seen); returns (bytes, time of the
        last byte). Gives up after `limit` seconds."""
        data, last = b"", time.perf_counter()
        deadline = last + limit
        while time.perf_counter() < deadline:
            ready, _, _ = select.select([self.fd], [], [], quiet)
            if not ready:
                if data and (until is None or until in data):
                    break
                continue
            chunk = self._read()
            if not chunk:
                break
            data += chunk
            last = time.perf_counter()
        self.seen += data
        return data, last

    def wait_for_tick(self, limit=1.2):
        """Returns just after the next burst of output (the clock's tick),
        so that a key sent now gets an answer without the clock in it."""
        self.read_until_quiet(quiet=0.002, limit=limit)

    def send_down(self):
        """The Down key as the terminal sends it in the mode the program set."""
        app_cursor = self.seen.rfind(b"\x1b[?1h") > self.seen.rfind(b"\x1b[?1l")
        os.write(self.fd, b"\x1bOB" if app_cursor else b"\x1b[B")

    def timed_key(self, key):
        """(ms from the key to the last byte of the answer, its bytes)."""
        sent = time.perf_counter()
        if key == "Down":
            self.send_down()
        else:
            os.write(self.fd, key)
        answer, last = self.read_until_quiet()
        return (last - sent) * 1000, len(answer)

    def idle(self, seconds):
        """Processor time (% of a core), bytes and write bursts over `seconds`."""
        cpu0, bursts, last = cpu_seconds(self.pid), [], 0.0
        end = time.perf_counter() + seconds
        while (left := end - time.perf_counter()) > 0:
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                chunk = self._read()
                if not chunk:
                    break
                now = time.perf_counter()
                if now - last > IDLE_BURST_GAP_S:
                    bursts.append(0)
                bursts[-1] += len(chunk)
                last = now
        cpu = cpu_seconds(self.pid) - cpu0
        return {"idle cpu %": cpu / seconds * 100, "idle bytes/s": sum(bursts) / seconds,
                "idle writes/s": len(bursts) / seconds, "idle largest write": max(bursts, default=0),
                "idle tick": statistics.median(bursts) if bursts else 0}

    def peak_rss_kib(self):
        try:
            with open(f"/proc/{self.pid}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return float("nan")

    def stop(self):
        """SIGTERM, a bounded grace, then SIGKILL to every process of the session."""
        if self.pid is None:
            return
        signal_quietly(self.pid, signal.SIGTERM)
        if not reap(self.pid, 1.0):
            for member in session_members(self.pid):
                signal_quietly(member, signal.SIGKILL)
            signal_quietly(self.pid, signal.SIGKILL)
            reap(self.pid, 2.0)
        for member in session_members(self.pid):
            signal_quietly(member, signal.SIGKILL)
        os.close(self.fd)
        self.pid = None

    def _read(self):
        try:
            chunk = os.read(self.fd, 65536)
        except OSError:
            return b""
        answers = self.tracker.feed(chunk)
        if answers:
            os.write(self.fd, answers)
        return chunk


def signal_quietly(pid, sig):
    try:
        os.kill(pid, sig)
    except (ProcessLookupError, PermissionError):
        pass


def reap(pid, limit):
    deadline = time.perf_counter() + limit
    while time.perf_counter() < deadline:
        try:
            done, _ = os.waitpid(pid, os.WNOHANG)
        except ChildProcessError:
            return True
        if done:
            return True
        time.sleep(0.005)
    return False


def session_members(sid):
    members = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    if int(f.read().rsplit(")", 1)[1].split()[3]) == sid:
                        members.append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    return members


def cpu_seconds(pid):
    """On-processor time in seconds: nanoseconds from schedstat where the
    kernel keeps it, else the 10 ms ticks of stat."""
    try:
        with open(f"/proc/{pid}/schedstat") as f:
            return int(f.read().split()[0]) / 1e9
    except (OSError, ValueError, IndexError):
        pass
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except (OSError, ValueError, IndexError):
        return float("nan")


class Running:
    """`with Running(...) as child`: the child is stopped on every path."""

    def __init__(self, argv, cwd, env, size=SCREEN):
        self.args = (argv, cwd, env, size)

    def __enter__(self):
        self.child = Child(*self.args)
        return self.child

    def __exit__(self, *exc):
        self.child.stop()
        return False


# ------------------------------------------------------------------ setup

def record(title, drive="C", path="", run="", option=" ", pause=" "):
    """One 101-byte page record, fields blank-filled."""
    fields = [(title, 26), (drive, 1), (path, 32), (run, 32), (option, 1), (pause, 1), ("", 8)]
    return b"".join(text.encode("cp437").ljust(width)[:width] for text, width in fields)


def make_drive(records):
    drive = tempfile.mkdtemp(prefix="quill-bench-")
    os.makedirs(os.path.join(drive, "QUILL"))
    with open(os.path.join(drive, "QUILL", "QUILL.DAT"), "wb") as f:
        f.write(b"".join(records))
    return drive


def fifteen_entries():
    return [record(f"Program {chr(65 + i)}^{chr(65 + i)}", run="true") for i in range(15)]


def plain_env(term="xterm-256color", **extra):
    """The caller's environment with TERM set, without COLORTERM and without
    the variables of a multiplexer the benchmark itself may run in."""
    env = dict(os.environ, TERM=term, **extra)
    for name in ("COLORTERM", "TMUX", "STY"):
        env.pop(name, None)
    env.setdefault("LANG", "C.UTF-8")
    return env


FLOOR_SOURCE = r"""
#include <string>
#include <unistd.h>
int main() {
  std::string s = "\x1b[?1049h\x1b[H\x1b[38;5;16;48;5;248m";
  for (int r = 0; r < 25; ++r) {
    s += "\x1b[" + std::to_string(r + 1) + "H";
    for (int c = 0; c < 80; ++c) s += "\xe2\x95\x90";
  }
  (void)!write(1, s.data(), s.size());
  usleep(200000);
  return 0;
}
"""


def build_floor(workdir):
    src, exe = os.path.join(workdir, "floor.cpp"), os.path.join(workdir, "floor")
    with open(src, "w") as f:
        f.write(FLOOR_SOURCE)
    subprocess.run(["g++", "-O2", "-o", exe, src], check=True, timeout=120)
    return exe


def build_clock_shift(workdir):
    """The tests' clock shift as a library to preload, and the file whose
    seconds it puts the wall clock ahead by."""
    lib = os.path.join(workdir, "clock_shift.so")
    subprocess.run(["g++", "-O2", "-shared", "-fPIC", "-o", lib, CLOCK_SHIFT_SOURCE, "-ldl"],
                   check=True, timeout=120)
    return lib, os.path.join(workdir, "clock-shift")


def set_clock_shift(path, seconds):
    with open(path + ".new", "w") as f:
        f.write(f"{seconds}\n")
    os.replace(path + ".new", path)


def ensure_peers(install):
    """dialog and whiptail from Debian's packages when missing, as root or
    through sudo; the names of those still missing."""
    missing = [p for p in ("dialog", "whiptail") if shutil.which(p) is None]
    if not missing or not install:
        return missing
    prefix = [] if os.geteuid() == 0 else ["sudo", "-n"]
    if prefix and (shutil.which("sudo") is None or subprocess.run(
            ["sudo", "-n", "true"], capture_output=True, timeout=20).returncode != 0):
        print(f"cannot install {' '.join(missing)}: not root and no sudo", file=sys.stderr)
        return missing
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    for cmd in (["apt-get", "update"], ["apt-get", "install", "-y", *missing]):
        try:
            subprocess.run(prefix + cmd, env=env, capture_output=True, timeout=600, check=True)
        except (subprocess.SubprocessError, OSError) as err:
            print(f"{' '.join(cmd)} failed: {err}", file=sys.stderr)
            break
    return [p for p in ("dialog", "whiptail") if shutil.which(p) is None]


def peer_argv(program):
    return [program, "--menu", "Main", "15", "40", "7"] + [
        x for i, text in enumerate(MENU_ITEMS, 1) for x in (str(i), text)]


# ----------------------------------------------------------- measurements

def measure_keys(child, idle_s, tick):
    """One Down key and the idle seconds after it, then the peak memory
    (neither with idle_s None)."""
    if tick:
        child.wait_for_tick()
    ms, size = child.timed_key("Down")
    result = {"Down ms": ms, "Down bytes": size}
    if idle_s is not None:
        result.update(child.idle(idle_s))
        result["peak RSS KiB"] = child.peak_rss_kib()
    return result


def measure_quill_menu(quill, drive, idle_s, term="xterm-256color", size=SCREEN, keys=True):
    """The main menu's first frame (with the queries behind it) and, with
    keys, one Down key and the idle seconds after it."""
    env = plain_env(term, QUILL_DRIVE_C=drive)
    with Running([quill], os.path.join(drive, "QUILL"), env, size) as child:
        frame, last = child.read_until_quiet()
        result = {"frame ms": (last - child.start) * 1000, "frame bytes": len(frame)}
        if keys:
            result.update(measure_keys(child, idle_s, tick=True))
        return result


def measure_quill_list(quill, drive, idle_s):
    """The list of a full 15-entry page: from its hot key to its last byte."""
    with Running([quill], os.path.join(drive, "QUILL"), plain_env(QUILL_DRIVE_C=drive)) as child:
        child.read_until_quiet()
        child.wait_for_tick()
        sent = time.perf_counter()
        os.write(child.fd, b"p")
        frame, last = child.read_until_quiet()
        result = {"frame ms": (last - sent) * 1000, "frame bytes": len(frame)}
        result.update(measure_keys(child, idle_s, tick=True))
        return result


def measure_peer(program, cwd, idle_s):
    with Running(peer_argv(program), cwd, plain_env()) as child:
        frame, last = child.read_until_quiet()
        result = {"frame ms": (last - child.start) * 1000, "frame bytes": len(frame)}
        result.update(measure_keys(child, idle_s, tick=False))
        return result


def measure_pages(child):
    """One page down (PgDn) from the top, then one line (Down)."""
    page_ms, page_bytes = child.timed_key(b"\x1b[6~")
    line_ms, line_bytes = child.timed_key("Down")
    return {"page ms": page_ms, "page bytes": page_bytes, "line ms": line_ms,
            "line bytes": line_bytes}


def measure_quill_help(quill, drive, term, size=SCREEN):
    """The help viewer (hot key h) on the help document, then its pages."""
    env = plain_env(term, QUILL_DRIVE_C=drive)
    with Running([quill], os.path.join(drive, "QUILL"), env, size) as child:
        child.read_until_quiet()
        child.wait_for_tick()
        os.write(child.fd, b"h")
        child.read_until_quiet(until=b"HELP document")
        return measure_pages(child)


def measure_textbox(cwd, term):
    """whiptail's scrolling text box on the same document, about the help
    window's size."""
    argv = ["whiptail", "--scrolltext", "--textbox", HELP_FILE, "17", "74"]
    with Running(argv, cwd, plain_env(term)) as child:
        child.read_until_quiet()
        return measure_pages(child)


def measure_idle(quill, drive, idle_s, term):
    """The main menu left alone: the first tick after the first frame (it
    sets the clock's colours), then the idle seconds after it."""
    env = plain_env(term, QUILL_DRIVE_C=drive)
    with Running([quill], os.path.join(drive, "QUILL"), env) as child:
        child.read_until_quiet()
        first, _ = child.read_until_quiet(quiet=0.002, limit=1.2)
        result = {"first tick": len(first)}
        result.update(child.idle(idle_s))
        return result


def measure_minutes(quill, drive, term, shift):
    """With QUILL_CLOCK=minutes: the write when the minute first turns (two
    seconds after the start, the clock moved to hh:mm:58) and the next,
    the clock then moved on by a minute."""
    lib, path = shift
    ahead = 58 - time.localtime().tm_sec
    set_clock_shift(path, ahead)
    env = plain_env(term, QUILL_DRIVE_C=drive, QUILL_CLOCK="minutes", LD_PRELOAD=lib,
                    QUILL_TEST_CLOCK_SHIFT=path)
    with Running([quill], os.path.join(drive, "QUILL"), env) as child:
        child.read_until_quiet()
        first, _ = child.read_until_quiet(quiet=0.002, limit=4.0)
        set_clock_shift(path, ahead + 60)
        later, _ = child.read_until_quiet(quiet=0.002, limit=2.5)
        return {"first minute": len(first), "later minute": len(later)}


def measure_floor(floor, cwd):
    with Running([floor], cwd, plain_env()) as child:
        frame, last = child.read_until_quiet()
        return {"frame ms": (last - child.start) * 1000, "frame bytes": len(frame),
                "peak RSS KiB": child.peak_rss_kib()}


def measure_cycle(qlr, drive):
    """From a launched program's end (its last output) to the main menu
    drawn again by the start cycle (its last item and 50 ms of quiet)."""
    with Running([qlr], drive, plain_env(QUILL_DRIVE_C=drive)) as child:
        child.read_until_quiet()
        os.write(child.fd, b"p")
        child.read_until_quiet()
        os.write(child.fd, b"e")
        marker, menu_end = wait_for_text(child, b"launched-and-done", 0.001)
        if marker is None:
            return {"cycle ms": float("nan")}
        last, _ = wait_for_text(child, b"uit Menu", QUIET_S, menu_end)
        return {"cycle ms": (last - marker) * 1000 if last else float("nan")}


def wait_for_text(child, text, quiet, data=b"", limit=5.0):
    """Reads until `text` has come and then `quiet` seconds passed; returns
    (time of the last byte, bytes after the text) or (None, b"")."""
    deadline = time.perf_counter() + limit
    last = time.perf_counter() if data else None
    while time.perf_counter() < deadline:
        ready, _, _ = select.select([child.fd], [], [], quiet)
        if not ready:
            if text in data:
                return last, data[data.index(text) + len(text):]
            continue
        chunk = child._read()
        if not chunk:
            break
        data, last = data + chunk, time.perf_counter()
    return None, b""


# ------------------------------------------------------------------ report

COLUMNS = [("menu", "quill, main menu (7)"), ("list", "quill, programs list (15)"),
           ("dialog", "dialog --menu (7)"), ("whiptail", "whiptail --menu (7)"),
           ("floor", "floor"), ("menu tmux", "quill, main menu, tmux-256color"),
           ("menu larger", "quill, main menu, centred in 120 x 40"),
           ("menu vt100", "quill, main menu, vt100"),
           ("compared", "quill of --compare, main menu"),
           ("compared tmux", "quill of --compare, main menu, tmux-256color"),
           ("compared vt100", "quill of --compare, main menu, vt100")]
ROWS = [("frame ms", "first full frame, ms", 1), ("frame bytes", "first full frame, bytes", 0),
        ("Down ms", "one Down key: to the last byte, ms", 2), ("Down bytes", "one Down key: bytes", 0),
        ("idle cpu %", "idle: processor, % of a core", 3),
        ("idle bytes/s", "idle: bytes per second", 1),
        ("idle writes/s", "idle: writes per second", 1),
        ("idle largest write", "idle: largest write, bytes", 0),
        ("idle tick", "idle: a tick (the median write), bytes", 0),
        ("peak RSS KiB", "peak resident memory, KiB", 0), ("cycle ms", "qlr cycle back to the menu, ms", 1)]
HELP_COLUMNS = [(f"{program} {term}", f"{title}, {term}") for term in TERMS
                for program, title in (("help", "quill help"), ("textbox", "whiptail --textbox"))]
HELP_COLUMNS.append(("help larger", f"quill help, {TERMS[0]}, centred in 120 x 40"))
HELP_ROWS = [("page ms", "one page (PgDn): to the last byte, ms", 2),
             ("page bytes", "one page (PgDn): bytes", 0),
             ("line ms", "one line (Down after PgDn): to the last byte, ms", 2),
             ("line bytes", "one line (Down after PgDn): bytes", 0)]


def medians(runs):
    """Medians per figure over the runs that produced it (a run that timed
    out gives NaN and is left out, and counted)."""
    keys = {k for r in runs for k in r}
    med = {}
    for k in keys:
        values = [r[k] for r in runs if k in r and not math.isnan(r[k])]
        med[k] = statistics.median(values) if values else float("nan")
        if len(values) < len(runs):
            print(f"note: {k}: {len(runs) - len(values)} of {len(runs)} runs gave no figure",
                  file=sys.stderr)
    return med


def cell(value, digits):
    return "-" if value is None else f"{value:.{digits}f}"


def table(med, columns=COLUMNS, rows=ROWS):
    head = "| what | " + " | ".join(title for key, title in columns if key in med) + " |"
    lines = [head, "|---" * (head.count("|") - 1) + "|"]
    for key, title, digits in rows:
        values = [cell(med[c].get(key), digits) for c, _ in columns if c in med]
        if any(v != "-" for v in values):
            lines.append(f"| {title} | " + " | ".join(values) + " |")
    return "\n".join(lines)


def ratio(a, b):
    return a / b if b else float("inf")


def targets(med):
    """(target, measured, PASS/MISS) from the medians of this run."""
    menu, out = med["menu"], []

    def add(name, text, ok):
        out.append((name, text, "PASS" if ok else "MISS"))
    if "dialog" in med:
        r = ratio(menu["frame ms"], med["dialog"]["frame ms"])
        add("first full frame no slower than dialog", f"quill / dialog = {r:.2f}", r <= 1.0)
    else:
        out.append(("first full frame no slower than dialog", "dialog not installed", "SKIPPED"))
    r = ratio(menu["frame ms"], med["floor"]["frame ms"])
    add("first full frame within 1.5x the floor", f"quill / floor = {r:.2f}", r <= 1.5)
    for column, what in (("menu", "main menu"), ("list", "15-entry list")):
        down = med[column]["Down bytes"]
        add(f"one Down key at most 100 bytes ({what})", f"{down:.0f} bytes", down <= 100)
    cpu = max(med[c]["idle cpu %"] for c in ("menu", "list"))
    add("idle processor at most 0.3% of a core", f"{cpu:.3f} % (worse of menu and list)", cpu <= 0.3)
    writes = max(med[c]["idle writes/s"] for c in ("menu", "list"))
    largest = max(med[c]["idle largest write"] for c in ("menu", "list"))
    add("idle: only the clock's cells, about one short write a second",
        f"{writes:.1f} writes/s, largest {largest:.0f} bytes", 0.5 <= writes <= 1.5 and largest <= 64)
    tick = max(med[c]["idle tick"] for c in ("menu", "list"))
    add("idle: a clock tick at most 14 bytes", f"{tick:.0f} bytes", tick <= 14)
    if "dialog" in med:
        r = ratio(menu["peak RSS KiB"], med["dialog"]["peak RSS KiB"])
        add("peak memory at most dialog's", f"quill / dialog = {r:.2f}", r <= 1.0)
    else:
        out.append(("peak memory at most dialog's", "dialog not installed", "SKIPPED"))
    r = ratio(menu["cycle ms"], menu["frame ms"])
    add("qlr cycle within 3x the menu's start-up", f"cycle / start-up = {r:.2f}", r <= 3.0)
    add("first full frame at most 2.5 KB (xterm-256color)", f"{menu['frame bytes']:.0f} bytes",
        menu["frame bytes"] <= 2500)
    before = TMUX_FRAME_BYTES_BEFORE
    tmux = med["menu tmux"]["frame bytes"]
    add("first full frame no larger than before (tmux-256color)",
        f"{tmux:.0f} bytes, before {before}", tmux <= before)
    if "compared" in med and "dialog" in med:
        now = ratio(menu["frame ms"], med["dialog"]["frame ms"])
        then = ratio(med["compared"]["frame ms"], med["dialog"]["frame ms"])
        add("first full frame no slower than the --compare build's (ratios to dialog)",
            f"{now:.2f} against {then:.2f}", now <= then)
    out.extend(help_targets(med))
    return out


def help_targets(med):
    out = []
    for term in TERMS:
        line, page = med[f"help {term}"]["line bytes"], med[f"help {term}"]["page bytes"]
        out.append((f"help: one line at most 200 bytes ({term})", f"{line:.0f} bytes",
                    "PASS" if line <= 200 else "MISS"))
        before = PAGE_BYTES_BEFORE[term]
        out.append((f"help: one page no larger than before ({term})",
                    f"{page:.0f} bytes, before {before}", "PASS" if page <= before else "MISS"))
    return out


def ratios(med):
    menu, lines = med["menu"], []
    for peer in ("dialog", "whiptail", "floor"):
        if peer in med:
            parts = [f"first frame {ratio(menu['frame ms'], med[peer]['frame ms']):.2f}",
                     f"frame bytes {ratio(menu['frame bytes'], med[peer]['frame bytes']):.2f}",
                     f"peak memory {ratio(menu['peak RSS KiB'], med[peer]['peak RSS KiB']):.2f}"]
            if peer != "floor":
                parts.append(f"Down bytes {ratio(menu['Down bytes'], med[peer]['Down bytes']):.2f}")
            lines.append(f"quill / {peer}: " + ", ".join(parts))
    return lines


# -------------------------------------------------------------------- run

def run_all(args, quill, qlr, peers, work, compared=None):
    """All programs in turn, round after round; the medians per program."""
    floor = build_floor(work)
    runs = {key: [] for key in ("menu", "list", "floor", "cycle", "menu tmux", "menu larger",
                                "menu vt100", "help larger", *peers)}
    if compared:
        runs.update({key: [] for key in ("compared", "compared tmux", "compared vt100")})
    runs.update({key: [] for key, _ in HELP_COLUMNS
                 if not key.startswith("textbox") or "whiptail" in peers})
    list_drive = make_drive(fifteen_entries())
    shutil.copy(HELP_FILE, os.path.join(list_drive, "QUILL", "QUILL.HLP"))
    cycle_drive = make_drive([record("^Echo", run="echo launched-and-done")])
    try:
        for i in range(args.runs):
            print(f"round {i + 1} of {args.runs}", file=sys.stderr, flush=True)
            # The compared build goes just before the menu in one round and
            # just after it in the next, so that neither gains by its place.
            if compared and i % 2 == 0:
                runs["compared"].append(measure_quill_menu(compared, list_drive, None))
            runs["menu"].append(measure_quill_menu(quill, list_drive, args.idle))
            if compared and i % 2 == 1:
                runs["compared"].append(measure_quill_menu(compared, list_drive, None))
            for term, key in ((TERMS[1], "compared tmux"), ("vt100", "compared vt100")):
                if compared:
                    runs[key].append(measure_quill_menu(compared, list_drive, None, term, keys=False))
            if "dialog" in peers:
                runs["dialog"].append(measure_peer("dialog", work, args.idle))
            runs["list"].append(measure_quill_list(quill, list_drive, args.idle))
            if "whiptail" in peers:
                runs["whiptail"].append(measure_peer("whiptail", work, args.idle))
            runs["floor"].append(measure_floor(floor, work))
            runs["cycle"].append(measure_cycle(qlr, cycle_drive))
            runs["menu tmux"].append(measure_quill_menu(quill, list_drive, None, TERMS[1]))
            runs["menu larger"].append(measure_quill_menu(quill, list_drive, None, TERMS[0], LARGER))
            runs["menu vt100"].append(
                measure_quill_menu(quill, list_drive, None, "vt100", keys=False))
            runs["help larger"].append(measure_quill_help(quill, list_drive, TERMS[0], LARGER))
            for term in TERMS:
                runs[f"help {term}"].append(measure_quill_help(quill, list_drive, term))
                if "whiptail" in peers:
                    runs[f"textbox {term}"].append(measure_textbox(work, term))
    finally:
        shutil.rmtree(list_drive, ignore_errors=True)
        shutil.rmtree(cycle_drive, ignore_errors=True)
    med = {k: medians(v) for k, v in runs.items()}
    med["menu"].update(med.pop("cycle"))
    return med


def run_frames(args, quill, compared):
    """Only the main menu's first frame under each of FRAME_TERMS, the
    compared build just before quill in one round and just after it in the
    next."""
    drive = make_drive(fifteen_entries())
    runs = {}
    try:
        for i in range(args.runs):
            print(f"round {i + 1} of {args.runs}", file=sys.stderr, flush=True)
            for term in FRAME_TERMS:
                pair = [(f"quill, {term}", quill)]
                if compared:
                    pair.append((f"quill of --compare, {term}", compared))
                for column, program in pair if i % 2 else reversed(pair):
                    runs.setdefault(column, []).append(
                        measure_quill_menu(program, drive, None, term, keys=False))
    finally:
        shutil.rmtree(drive, ignore_errors=True)
    med = {k: medians(v) for k, v in runs.items()}
    columns = [(key, key) for key in runs]
    print(f"{args.runs} runs each, alternating, medians; the terminal "
          f"{'answers nothing' if not Child.answers else 'answers as xterm'}; "
          f"{os.cpu_count()} cores; {time.strftime('%Y-%m-%d')}\n")
    print(table(med, columns, ROWS[:2]))


IDLE_ROWS = [("first tick", "the first tick after the first frame, bytes", 0),
             ("idle bytes/s", "idle: bytes per second", 1),
             ("idle writes/s", "idle: writes per second", 1),
             ("idle tick", "idle: a tick (the median write), bytes", 0),
             ("idle largest write", "idle: largest write, bytes", 0),
             ("first minute", "QUILL_CLOCK=minutes: the first minute's write, bytes", 0),
             ("later minute", "QUILL_CLOCK=minutes: a later minute's write, bytes", 0)]


def run_idle(args, quill, compared):
    """Only the idle main menu's clock under each of FRAME_TERMS, the
    compared build just before quill in one round and just after it in the
    next; the targets of the clock's tick."""
    drive = make_drive(fifteen_entries())
    work = tempfile.mkdtemp(prefix="quill-bench-work-")
    runs = {}
    try:
        shift = build_clock_shift(work)
        for i in range(args.runs):
            print(f"round {i + 1} of {args.runs}", file=sys.stderr, flush=True)
            for term in FRAME_TERMS:
                pair = [(f"quill, {term}", quill)]
                if compared:
                    pair.append((f"quill of --compare, {term}", compared))
                for column, program in pair if i % 2 else reversed(pair):
                    result = measure_idle(program, drive, args.idle, term)
                    result.update(measure_minutes(program, drive, term, shift))
                    runs.setdefault(column, []).append(result)
    finally:
        shutil.rmtree(drive, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)
    med = {k: medians(v) for k, v in runs.items()}
    print(f"{args.runs} runs each, alternating, medians; idle over {args.idle:g} s; "
          f"{os.cpu_count()} cores; {time.strftime('%Y-%m-%d')}\n")
    columns = [(f"{who}, {term}", f"{who}, {term}") for term in FRAME_TERMS
               for who in ("quill", "quill of --compare") if f"{who}, {term}" in med]
    print(table(med, columns, IDLE_ROWS))
    print("\n| target | measured | |\n|---|---|---|")
    for term in FRAME_TERMS:
        tick = med[f"quill, {term}"]["idle tick"]
        print(f"| a clock tick at most 14 bytes ({term}) | {tick:.0f} bytes | "
              f"{'PASS' if tick <= 14 else 'MISS'} |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--idle", type=float, default=10.0)
    parser.add_argument("--no-install", action="store_true")
    parser.add_argument("--compare", help="another build directory whose quill is timed beside")
    parser.add_argument("--no-answers", action="store_true",
                        help="the pseudo-terminal answers no cursor position query")
    parser.add_argument("--frames-only", action="store_true",
                        help="only the main menu's first frame under each of FRAME_TERMS")
    parser.add_argument("--idle-only", action="store_true",
                        help="only the idle main menu's clock under each of FRAME_TERMS")
    args = parser.parse_args()
    Child.answers = not args.no_answers
    quill = os.path.abspath(os.path.join(args.build, "quill"))
    qlr = os.path.abspath(os.path.join(args.build, "qlr"))
    compared = os.path.abspath(os.path.join(args.compare, "quill")) if args.compare else None
    for exe in (quill, qlr, *([compared] if compared else [])):
        if not os.access(exe, os.X_OK):
            sys.exit(f"no program at {exe}: build it first (make build)")
    if args.frames_only:
        run_frames(args, quill, compared)
        return
    if args.idle_only:
        run_idle(args, quill, compared)
        return
    missing = ensure_peers(not args.no_install)
    for name in missing:
        print(f"SKIPPED: {name} is not installed; its column is left out", file=sys.stderr)
    peers = [p for p in ("dialog", "whiptail") if p not in missing]
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    signal.signal(signal.SIGHUP, lambda *_: sys.exit(1))

    work = tempfile.mkdtemp(prefix="quill-bench-work-")
    try:
        med = run_all(args, quill, qlr, peers, work, compared)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print(f"{args.runs} runs each, alternating, medians; idle over {args.idle:g} s; "
          f"{os.cpu_count()} cores; {time.strftime('%Y-%m-%d')}\n")
    print(table(med))
    print("\nThe list's frame is timed from its hot key p in the main menu; the floor is a")
    print("bare program writing one 80 x 25 screen of box characters in colour.\n")
    print(table(med, HELP_COLUMNS, HELP_ROWS))
    print("\nThe help viewer on docs/QUILL.HLP from its first line; whiptail's text box")
    print("(--scrolltext, 17 x 74, the help window's size) on the same file.\n")
    for line in ratios(med):
        print(line)
    print("\n| target | measured | |\n|---|---|---|")
    for name, text, verdict in targets(med):
        print(f"| {name} | {text} | {verdict} |")


if __name__ == "__main__":
    main()
