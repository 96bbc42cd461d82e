#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How long kavelo-cli takes to end after Ctrl+C, in each kind of run.

Usage: ctrl_c_latency.py PROGRAM [RUNS]

Starts each run, sends SIGINT at a random moment, and times from the signal
to the end of the process (which must end by SIGINT with its one line).
Prints the median and the worst of RUNS (7) for each. A measurement to run
by hand, not a test: the machine's load decides the figures.
"""
import random
import signal
import statistics
import subprocess
import sys
import tempfile
import time

prog = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
# A board with no symmetry of its own, whose search runs for seconds.
board = tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False)
board.write(".........#\n" + "..........\n" * 5 + ".\n")
board.close()
on_board = ["--board=" + board.name]
modes = {
    "tiling engine: --count": on_board + ["--count"],
    "tiling engine: --count --distinct": on_board + ["--count", "--distinct"],
    "tiling engine: --first 100000": on_board + ["--first", "100000"],
    "tiling engine: --first 100000 --format=json": on_board + ["--first", "100000", "--format=json"],
    "window board: --fix I@1,0 --first 1000": ["--fix", "I@1,0", "--first", "1000"],
}
for name, args in modes.items():
    times = []
    for _ in range(runs):
        p = subprocess.Popen([prog] + args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        # The Solve command's run is over in about 0.1 s.
        time.sleep(random.uniform(0.02, 0.06) if "Solve" in name else random.uniform(0.05, 0.3))
        start = time.monotonic()
        p.send_signal(signal.SIGINT)
        said = p.stderr.read()
        p.wait()
        end = time.monotonic()
        if p.returncode != -signal.SIGINT or b"interrupted after" not in said:
            print("%s: ended with %d before the signal or without the line" % (name, p.returncode))
            continue
        times.append((end - start) * 1000)
    if times:
        print("%-46s median %5.1f ms, worst %5.1f ms (%d runs)"
              % (name, statistics.median(times), max(times), len(times)))
