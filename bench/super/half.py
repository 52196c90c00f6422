#!/usr/bin/env python3
"""Runs option sets of the tolvar command line (and optionally E) on one half
of the development problems and writes one line per run.

  bench/super/half.py --half tuning|held-out --limit S --jobs J \
      [--tolvar PROG] [--problems DIR] [--eprover] NAME=OPTIONS ...

Each option set runs alone (`--strategy none --options FILE`), as the
portfolio runs its strategies; NAME=strategy:S runs the built-in strategy S
instead (auto=strategy:auto for the automatic mode).

The halves are those of bench/portfolio/tune.py (sha256 of the problem's
path, first byte even: tuning).  Output (stdout, tab separated):
problem, strategy, SZS status, wall seconds.  Standard library only.
"""
import argparse
import concurrent.futures
import csv
import os
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STATUS_RE = re.compile(r"^[%#]\s*SZS\s+status\s+(\S+)", re.M)
# The halves, and the answers that count, are those of the portfolio's tuning.
sys.path.insert(0, os.path.join(ROOT, "bench", "portfolio"))
from tune import DEFINITE, in_tuning_half  # noqa: E402


def listed_problems(problems, half, only=""):
    """The problems of DIR/STATUS.tsv in `half` (tuning, held-out or all)
    whose path contains `only`."""
    with open(os.path.join(problems, "STATUS.tsv")) as f:
        listed = [r[0] for r in csv.reader(f, delimiter="\t") if r and r[0] != "problem"]
    if half != "all":
        want = half == "tuning"
        listed = [p for p in listed if in_tuning_half(p) == want]
    return [p for p in listed if only in p]


def strategy_arguments(name, opts, tmp, extra=""):
    """The tolvar arguments that run option set `opts` alone (in a file
    under `tmp`, with `extra` added), or the built-in strategy S of
    opts = "strategy:S".  Without --strategy the default strategy's
    commands (set(auto)) would run before the options."""
    if opts.startswith("strategy:"):
        return ["--strategy", opts[len("strategy:"):]]
    path = os.path.join(tmp, name + ".in")
    with open(path, "w") as f:
        f.write(opts + "\n" + extra)
    return ["--strategy", "none", "--options", path]


def run(argv, limit, env, cwd=None):
    start = time.monotonic()
    try:
        p = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, cwd=cwd,
                           timeout=limit + 10, env=env, text=True, errors="replace")
        out = p.stdout
    except subprocess.TimeoutExpired:
        return "Timeout", time.monotonic() - start
    wall = time.monotonic() - start
    m = STATUS_RE.search(out)
    status = m.group(1) if m else "Error"
    if status in DEFINITE and wall > limit + 1:
        status = "Timeout"  # answered too late to count, as tune.py counts it
    return status, wall


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--half", default="tuning", choices=["tuning", "held-out", "all"])
    ap.add_argument("--limit", type=float, default=5)
    ap.add_argument("--jobs", type=int, default=5)
    ap.add_argument("--tolvar", default=os.path.join(ROOT, "build", "cli", "tolvar"))
    ap.add_argument("--problems", default=os.path.join(ROOT, "..", "shared", "problems"))
    ap.add_argument("--eprover", action="store_true")
    ap.add_argument("--filter", default="", help="only problems whose path contains this")
    ap.add_argument("strategies", nargs="*", help="NAME=OPTIONS")
    args = ap.parse_args()
    problems = os.path.abspath(args.problems)
    listed = listed_problems(problems, args.half, args.filter)
    env = dict(os.environ, TPTP=os.path.join(problems, "tptp"))
    tmp = tempfile.mkdtemp(prefix="super-half-")
    tasks = []
    for entry in args.strategies:
        name, _, opts = entry.partition("=")
        how = strategy_arguments(name, opts, tmp)
        lim = str(int(args.limit))
        for p in listed:
            tasks.append((p, name, [args.tolvar, "--cores", "1", "--proof=none"] + how +
                          ["--cpu-limit=" + lim, "--time-limit=" + lim, os.path.join(problems, p)]))
    if args.eprover:
        for p in listed:
            tasks.append((p, "eprover", ["eprover", "--auto", "--cpu-limit=%d" % int(args.limit), "-s",
                                         os.path.join(problems, p)]))
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as ex:
        futs = {ex.submit(run, argv, args.limit, env): (p, n) for p, n, argv in tasks}
        for fu in concurrent.futures.as_completed(futs):
            p, n = futs[fu]
            status, wall = fu.result()
            print(f"{p}\t{n}\t{status}\t{wall:.2f}", flush=True)


if __name__ == "__main__":
    main()
