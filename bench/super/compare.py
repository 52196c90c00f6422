#!/usr/bin/env python3
"""Runs two or more tolvar programs (say, before and after a change) with the
same option sets on one half of the development problems, in one run, and
compares them: SZS status, clauses given, clauses generated and CPU seconds
from the native report of every run.

  bench/super/compare.py run --half tuning --limit 5 --jobs 4 \
      --prog base=/tmp/tolvar-base --prog new=build/cli/tolvar \
      [--filter TEXT] NAME=OPTIONS ... > RESULTS.tsv
  bench/super/compare.py summary RESULTS.tsv

OPTIONS is a job-file option text, or `strategy:NAME` for a built-in
strategy of `--strategy`; `--extra TEXT` adds options to every option set
(such as `assign(max_given, 800).` for a throughput comparison on equal
searches: with a fixed number of given clauses both programs do the same
work, and the CPU seconds compare).  Output of `run` (tab separated): problem,
program, strategy, SZS status, given, generated, user CPU seconds.

`summary` prints per strategy and program the problems solved (Theorem,
Unsatisfiable, Satisfiable, CounterSatisfiable), the problems solved by
every program whose clauses-given count differs between programs (the loop
is deterministic, so a change that only makes it faster keeps every count),
and, on the problems that every program ran out of time on, the ratio of
generated clauses per CPU second of each program to the first one's.
The halves are those of bench/portfolio/tune.py (sha256 of the path, first
byte even: tuning).  Standard library only.
"""
import argparse
import collections
import concurrent.futures
import os
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from half import listed_problems, strategy_arguments  # noqa: E402  the halves of half.py

STATUS_RE = re.compile(r"^[%#]\s*SZS\s+status\s+(\S+)", re.M)
SOLVED = {"Theorem", "Unsatisfiable", "Satisfiable", "CounterSatisfiable"}


def stat_of(report, name):
    m = re.search(r"^" + re.escape(name) + r"\s+([0-9.]+)", report, re.M)
    return m.group(1) if m else "-"


def run_one(argv, report_path, limit, env):
    try:
        p = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=limit + 20,
                           env=env, text=True, errors="replace")
        m = STATUS_RE.search(p.stdout)
        status = m.group(1) if m else "Error"
    except subprocess.TimeoutExpired:
        status = "Timeout"
    try:
        with open(report_path, errors="replace") as f:
            report = f.read()
        os.unlink(report_path)
    except OSError:
        report = ""
    return (status, stat_of(report, "clauses given"), stat_of(report, "clauses generated"),
            stat_of(report, "user CPU time"))


def run(args):
    problems = os.path.abspath(args.problems)
    listed = listed_problems(problems, args.half, args.filter)
    env = dict(os.environ, TPTP=os.path.join(problems, "tptp"))
    tmp = tempfile.mkdtemp(prefix="super-compare-")
    lim = str(int(args.limit))
    tasks = []
    for entry in args.strategies:
        name, _, opts = entry.partition("=")
        how = strategy_arguments(name, opts, tmp, "clear(print_given).\n" + args.extra + "\n")
        # The programs take turns on each problem, so that a change in the
        # machine's load falls on all of them alike.
        for i, p in enumerate(listed):
            for prog in args.prog:
                pname, _, exe = prog.partition("=")
                report = os.path.join(tmp, "%s.%s.%d.txt" % (name, pname, i))
                argv = [exe, "--cores", "1", "--proof=none", *how, "--cpu-limit=" + lim,
                        "--time-limit=" + lim, "--report", report, os.path.join(problems, p)]
                tasks.append((p, pname, name, argv, report))
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as ex:
        futs = {ex.submit(run_one, argv, report, args.limit, env): (p, pn, n) for p, pn, n, argv, report in tasks}
        for fu in concurrent.futures.as_completed(futs):
            p, pn, n = futs[fu]
            print("\t".join([p, pn, n, *fu.result()]), flush=True)


def summary(args):
    res = collections.defaultdict(dict)  # (strategy) -> {(problem, program): row}
    progs = []
    for line in open(args.results):
        parts = line.rstrip("\n").split("\t")
        if len(parts) != 7:
            continue
        p, prog, strat, status, given, gen, cpu = parts
        if prog not in progs:
            progs.append(prog)
        res[strat][(p, prog)] = (status, given, gen, cpu)
    for strat in sorted(res):
        rows = res[strat]
        problems = sorted({p for p, _ in rows})
        counts = {prog: sum(1 for p in problems if rows.get((p, prog), ("",))[0] in SOLVED) for prog in progs}
        print("%s: %s" % (strat, ", ".join("%s %d" % (prog, counts[prog]) for prog in progs)))
        differ = []
        ratios = collections.defaultdict(list)
        for p in problems:
            got = [rows.get((p, prog)) for prog in progs]
            if any(g is None for g in got):
                continue
            if all(g[0] in SOLVED for g in got):
                if len({g[1] for g in got}) > 1:
                    differ.append("%s (%s)" % (p, " / ".join(g[1] for g in got)))
            elif all(g[0] not in SOLVED for g in got):
                try:
                    rates = [float(g[2]) / float(g[3]) for g in got]
                except (ValueError, ZeroDivisionError):
                    continue
                if float(got[0][3]) < args.limit * 0.8:
                    continue
                for prog, r in zip(progs[1:], rates[1:]):
                    ratios[prog].append(r / rates[0])
            else:
                only = [prog for prog, g in zip(progs, got) if g[0] in SOLVED]
                print("  solved only by %s: %s (given %s)" % (
                    ",".join(only), p, " / ".join(g[1] for g in got)))
        print("  solved by all, given counts differ: %d%s" % (len(differ), "".join("\n    " + d for d in differ)))
        for prog in progs[1:]:
            if ratios[prog]:
                r = ratios[prog]
                print("  generated per CPU second, %s / %s on %d unsolved problems: median %.2f, min %.2f, max %.2f"
                      % (prog, progs[0], len(r), statistics.median(r), min(r), max(r)))


def main():
    ap = argparse.ArgumentParser()
    sub = ap.add_subparsers(dest="cmd", required=True)
    r = sub.add_parser("run")
    r.add_argument("--half", default="tuning", choices=["tuning", "held-out", "all"])
    r.add_argument("--limit", type=float, default=5)
    r.add_argument("--jobs", type=int, default=4)
    r.add_argument("--prog", action="append", required=True, help="NAME=PATH of a tolvar program")
    r.add_argument("--problems", default=os.path.join(ROOT, "..", "shared", "problems"))
    r.add_argument("--filter", default="", help="only problems whose path contains this")
    r.add_argument("--extra", default="", help="options added to every option set (not to built-in strategies)")
    r.add_argument("strategies", nargs="+", help="NAME=OPTIONS or NAME=strategy:BUILTIN")
    s = sub.add_parser("summary")
    s.add_argument("results")
    s.add_argument("--limit", type=float, default=5, help="the run's limit (unsolved runs below 80%% of it are not rated)")
    args = ap.parse_args()
    run(args) if args.cmd == "run" else summary(args)


if __name__ == "__main__":
    main()
