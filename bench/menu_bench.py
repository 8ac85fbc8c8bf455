#!/usr/bin/env python3
"""Measures the menu in an 80 x 25 pseudo-terminal: time to the first full
frame and its bytes, the bytes and time of the answer to one Down key, and
processor time and bytes written over idle seconds. Prints a table; no
figure here is a test, so nothing asserts on time.

usage: bench/menu_bench.py [--build build] [--runs 10] [--idle 10]
"""
import argparse
import fcntl
import os
import pty
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

QUIET_S = 0.050


def spawn(argv, cwd, env):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.execvpe(argv[0], argv, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd


def read_until_quiet(fd, quiet=QUIET_S, limit=5.0):
    """Bytes until the output has been quiet for `quiet` seconds; returns
    (bytes, time of the last byte)."""
    data = b""
    last = time.perf_counter()
    deadline = last + limit
    while time.perf_counter() < deadline:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            if data:
                break
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
        last = time.perf_counter()
    return data, last


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def peak_rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def stop(pid, fd):
    try:
        os.kill(pid, 15)
        os.waitpid(pid, 0)
    except (ProcessLookupError, ChildProcessError):
        pass
    os.close(fd)


def menu_env(drive):
    env = dict(os.environ, TERM="xterm-256color", QUILL_DRIVE_C=drive)
    env.pop("COLORTERM", None)
    return env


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


def measure_menu(quill, idle_s):
    drive = make_drive(fifteen_entries())
    try:
        start = time.perf_counter()
        pid, fd = spawn([quill], os.path.join(drive, "QUILL"), menu_env(drive))
        frame, last = read_until_quiet(fd)
        result = {"first frame ms": (last - start) * 1000, "first frame bytes": len(frame)}
        # Send Down just after a clock tick so the answer holds the bar only.
        read_until_quiet(fd, quiet=0.002, limit=1.2)
        sent = time.perf_counter()
        os.write(fd, b"\x1b[B")
        answer, last = read_until_quiet(fd)
        result["Down ms"] = (last - sent) * 1000
        result["Down bytes"] = len(answer)
        # The programs list of a full 15-entry page, by its hot key.
        read_until_quiet(fd, quiet=0.002, limit=1.2)
        sent = time.perf_counter()
        os.write(fd, b"p")
        answer, last = read_until_quiet(fd)
        result["15-entry list ms"] = (last - sent) * 1000
        result["15-entry list bytes"] = len(answer)
        if idle_s > 0:
            cpu0 = cpu_seconds(pid)
            written = 0
            end = time.perf_counter() + idle_s
            while time.perf_counter() < end:
                ready, _, _ = select.select([fd], [], [], max(0.0, end - time.perf_counter()))
                if ready:
                    written += len(os.read(fd, 65536))
            result["idle cpu %"] = (cpu_seconds(pid) - cpu0) / idle_s * 100
            result["idle bytes/s"] = written / idle_s
        result["peak RSS KiB"] = peak_rss_kb(pid)
        stop(pid, fd)
        return result
    finally:
        shutil.rmtree(drive, ignore_errors=True)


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
    src = os.path.join(workdir, "floor.cpp")
    exe = os.path.join(workdir, "floor")
    with open(src, "w") as f:
        f.write(FLOOR_SOURCE)
    subprocess.run(["g++", "-O2", "-o", exe, src], check=True)
    return exe


def measure_first_frame(argv, cwd, env):
    start = time.perf_counter()
    pid, fd = spawn(argv, cwd, env)
    frame, last = read_until_quiet(fd)
    stop(pid, fd)
    return {"first frame ms": (last - start) * 1000, "first frame bytes": len(frame)}


def measure_cycle(qlr):
    """From a launched program's end (its last output) to the main menu
    drawn again by the start cycle."""
    drive = make_drive([record("^Echo", run="echo launched-and-done")])
    try:
        pid, fd = spawn([qlr], drive, menu_env(drive))
        read_until_quiet(fd)
        os.write(fd, b"p")
        read_until_quiet(fd)
        os.write(fd, b"e")
        data, marker = b"", None
        deadline = time.perf_counter() + 5
        while marker is None and time.perf_counter() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.5)
            if ready:
                data += os.read(fd, 65536)
                if b"launched-and-done" in data:
                    marker = time.perf_counter()
        _, last = read_until_quiet(fd)
        stop(pid, fd)
        return {"cycle back to menu ms": (last - marker) * 1000 if marker else float("nan")}
    finally:
        shutil.rmtree(drive, ignore_errors=True)


def median_table(name, runs):
    keys = runs[0].keys()
    return name, {k: statistics.median(r[k] for r in runs) for k in keys}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--idle", type=float, default=10.0)
    args = parser.parse_args()
    quill = os.path.abspath(os.path.join(args.build, "quill"))
    if not os.access(quill, os.X_OK):
        sys.exit(f"no menu program at {quill}: build it first (make build)")

    rows = []
    work = tempfile.mkdtemp(prefix="quill-bench-floor-")
    try:
        floor = build_floor(work)
        env = dict(os.environ, TERM="xterm-256color")
        menu_runs, floor_runs, dialog_runs, cycle_runs = [], [], [], []
        qlr = os.path.abspath(os.path.join(args.build, "qlr"))
        have_dialog = shutil.which("dialog") is not None
        dialog = ["dialog", "--menu", "Main", "15", "40", "7"] + [
            x for i in range(1, 8) for x in (str(i), f"Item {i}")]
        # Alternate the programs so drift hits them alike; idle only once.
        for i in range(args.runs):
            menu_runs.append(measure_menu(quill, args.idle if i == 0 else 0))
            cycle_runs.append(measure_cycle(qlr))
            floor_runs.append(measure_first_frame([floor], work, env))
            if have_dialog:
                dialog_runs.append(measure_first_frame(dialog, work, env))
        idle = {k: menu_runs[0][k] for k in ("idle cpu %", "idle bytes/s") if k in menu_runs[0]}
        for r in menu_runs[1:]:
            r.update(idle)
        rows.append(median_table("quill", menu_runs))
        rows.append(median_table("qlr cycle", cycle_runs))
        rows.append(median_table("floor (one screen of box characters)", floor_runs))
        if have_dialog:
            rows.append(median_table("dialog --menu", dialog_runs))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print(f"{args.runs} runs each, medians; {os.cpu_count()} cores; {time.strftime('%Y-%m-%d')}")
    for name, values in rows:
        print(f"\n{name}")
        for key, value in values.items():
            print(f"  {key:20} {value:10.2f}")


if __name__ == "__main__":
    main()
