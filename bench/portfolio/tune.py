#!/usr/bin/env python3
"""Tunes the portfolio's schedule on the development problems and measures it.

  bench/portfolio/tune.py [--tolvar PROG] [--problems DIR] [--cpu-limit S]
      [--cores N] [--jobs J] [--work DIR] [--sample N] [--no-eprover]
      [--schedule-only]

1. Splits the problems of DIR/STATUS.tsv into a tuning half and a held-out
   half by a hash of each problem's path (sha256, first byte even: tuning).
2. Runs every candidate of strategies/candidates.txt on every problem of
   the tuning half: `tolvar --cores=1 --strategy none --options FILE
   --cpu-limit=S --time-limit=S --memory-limit=MB PROBLEM`, J runs at a
   time; the answers are kept in WORK/candidates.csv as they come, and a
   run again reuses them.  The held-out half is never tuned on.
3. Builds a schedule greedily on the tuning half: again and again it takes
   the strategy and time that solve the most problems not solved yet per
   second, until nothing new is solved or the cores x time budget is spent;
   the shares are the chosen times, the order is the order of choice (so
   the strategies that start side by side complement each other).  Writes
   WORK/schedule.txt and prints the schedule replayed on the candidate runs
   under the portfolio's policy on 1, N and the machine's cores.
4. In the same run, on both halves and at the same wall-time limit, runs
   the single default strategy (`tolvar --cores=1`), the portfolio with the
   new schedule (`tolvar --cores=N --schedule=WORK/schedule.txt`, one
   problem at a time; N defaults to the machine's cores but at most 6, what
   a shared machine affords) and E (`eprover --auto`, installed from
   Debian's eprover package through scripts/install-deps.sh --eprover; a
   comparison only, never a dependency of Tolvar), and prints solved
   counts and median times.  --schedule-only stops before this step.

Standard library only.  bench/portfolio/fake-tolvar.py is a stand-in
prover whose answers are made up, to check the pipeline end to end
quickly; its figures mean nothing.
"""
import argparse
import concurrent.futures
import csv
import hashlib
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFINITE = {"Theorem", "Unsatisfiable", "CounterSatisfiable", "Satisfiable"}
STATUS_RE = re.compile(r"^[%#]\s*SZS\s+status\s+(\S+)", re.M)


def read_strategies(path):
    """The strategies of a schedule-format file: (name, share, options)."""
    out = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            m = re.match(r"^name=(\S+)\s+share=(\S+)\s+options=(.*)$", line)
            if not m:
                sys.exit(f"{path}:{number}: expected name=... share=... options=...")
            out.append((m.group(1), float(m.group(2)), m.group(3).strip()))
    return out


def in_tuning_half(path):
    return hashlib.sha256(path.encode()).digest()[0] % 2 == 0


def run(argv, limit, env=None):
    """Runs one prover; (status, wall seconds)."""
    start = time.monotonic()
    try:
        p = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                           timeout=limit + 10, env=env, text=True, errors="replace")
        out = p.stdout
    except subprocess.TimeoutExpired:
        return "Timeout", time.monotonic() - start
    wall = time.monotonic() - start
    m = STATUS_RE.search(out)
    status = m.group(1) if m else "Error"
    if status in DEFINITE and wall > limit + 1:
        status = "Timeout"  # answered too late to count
    return status, wall


def usable_cores():
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except (AttributeError, OSError):
        return os.cpu_count() or 1


def memory_mb():
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemTotal:"):
                return int(line.split()[1]) // 1024
    return 4096


def run_many(tasks, jobs, label, on_result=None):
    """tasks: list of (key, argv, limit, env); returns {key: (status, wall)}.
    on_result(key, result) is called as each run ends."""
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(run, argv, limit, env): key for key, argv, limit, env in tasks}
        for n, fut in enumerate(concurrent.futures.as_completed(futures), 1):
            results[futures[fut]] = fut.result()
            if on_result:
                on_result(futures[fut], results[futures[fut]])
            if sys.stderr.isatty():
                print(f"\r{label}: {n}/{len(tasks)}", end="", file=sys.stderr, flush=True)
    if sys.stderr.isatty() and tasks:
        print(file=sys.stderr)
    return results


def greedy(results, strategies, problems, budget, slots):
    """results: {(strategy, problem): (status, wall)}.  Returns [(name, seconds)]."""
    solved_at = {s: {p: results[(s, p)][1] for p in problems
                     if results.get((s, p), ("", 0))[0] in DEFINITE} for s in strategies}
    left = set(p for s in strategies for p in solved_at[s])
    chosen = {}
    order = []
    spent = 0.0
    while left and spent < budget:
        best = None
        for s in strategies:
            base = chosen.get(s, 0.0)
            times = sorted(max(1.0, float(int(t) + 1)) for p, t in solved_at[s].items() if p in left)
            for t in set(times):
                if t <= base:
                    continue
                gain = sum(1 for p, w in solved_at[s].items() if p in left and max(1.0, float(int(w) + 1)) <= t)
                value = gain / (t - base)
                if gain and (best is None or value > best[0]):
                    best = (value, s, t)
        if best is None:
            break
        _, s, t = best
        spent += t - chosen.get(s, 0.0)
        if s not in chosen:
            order.append(s)
        chosen[s] = t
        left -= {p for p, w in solved_at[s].items() if max(1.0, float(int(w) + 1)) <= t}
    # Nothing new is solved, but cores would stand idle: more strategies, up
    # to one per core, each the one that adds most to the problems solved by
    # fewest chosen strategies (a second way to the problems that hang on
    # one strategy, which is what carries over to problems not tuned on).
    # They run side by side with the others for the whole time when there
    # are cores for all; their share, that of the shortest chosen strategy,
    # keeps the greedy strategies' times on fewer cores.
    fill_time = min(chosen.values(), default=1.0)
    while len(order) < slots:
        cover = {}
        for s in order:
            for p, w in solved_at[s].items():
                if max(1.0, float(int(w) + 1)) <= chosen[s]:
                    cover[p] = cover.get(p, 0) + 1
        best = None
        for s in strategies:
            if s in chosen or not solved_at[s]:
                continue
            score = (sum(1.0 / (1 + cover.get(p, 0)) for p in solved_at[s] if p in problems),
                     len(solved_at[s]))
            if best is None or score > best[0]:
                best = (score, s)
        if best is None:
            break
        order.append(best[1])
        chosen[best[1]] = fill_time
    return [(s, chosen[s]) for s in order]


def write_schedule(path, chosen, options_of, limit, cores):
    total = sum(t for _, t in chosen)
    shares = [round(100.0 * t / total, 2) for _, t in chosen]
    shares[-1] = round(100.0 - sum(shares[:-1]), 2)
    with open(path, "w") as f:
        f.write("# Made by bench/portfolio/tune.py: greedy on the tuning half, "
                f"{cores} cores, {limit:g} s.\n")
        for (name, t), share in zip(chosen, shares):
            f.write(f"name={name} share={share:g} options={options_of[name]}\n")


def budget(share, slots, total, elapsed, nobody_waits):
    """A strategy's time, as the portfolio gives it (runner/schedule.h)."""
    left = max(0.0, total - elapsed)
    if nobody_waits:
        return left
    return min(left, share / 100.0 * max(1, slots) * total)


def simulate(schedule, cores, limit, results, problem):
    """Replays the portfolio's policy (runner/portfolio.h) on the candidate
    runs of one problem: the seconds to its answer, or None.  schedule:
    [(name, share)].  A run that ended without an answer within its time
    frees its slot when it ended."""
    slots = min(cores, len(schedule))
    running = []  # end times of the workers without an answer
    best = None
    now = 0.0
    for i, (name, share) in enumerate(schedule):
        if len(running) >= slots:
            running.sort()
            now = running.pop(0)
        if best is not None and now >= best or limit - now < 0.05:
            break
        waiting = len(schedule) - i - 1
        b = budget(share, slots, limit, now, waiting <= slots - len(running) - 1)
        status, wall = results.get((name, problem), ("Error", 0.0))
        if status in DEFINITE and wall <= b:
            best = now + wall if best is None else min(best, now + wall)
            running.append(limit)  # it would stop the others
        else:
            running.append(now + min(wall, b))
    return best


def summary(rows, problems):
    solved = [rows[p][1] for p in problems if rows.get(p, ("", 0))[0] in DEFINITE]
    median = statistics.median(solved) if solved else float("nan")
    return len(solved), median


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tolvar", default=os.path.join(ROOT, "build/cli/tolvar"))
    ap.add_argument("--problems", default=os.path.join(ROOT, "..", "shared", "problems"))
    ap.add_argument("--candidates", default=os.path.join(ROOT, "strategies/candidates.txt"))
    ap.add_argument("--cpu-limit", type=float, default=10)
    ap.add_argument("--cores", type=int, default=min(usable_cores(), 6),
                    help="the portfolio's cores (default: the machine's, at most 6)")
    ap.add_argument("--jobs", type=int, default=min(6, max(1, usable_cores() // 2)))
    ap.add_argument("--work", default=os.path.join(ROOT, "build/portfolio-tune"))
    ap.add_argument("--sample", type=int, default=0, help="only the first N problems of each half")
    ap.add_argument("--no-eprover", action="store_true")
    ap.add_argument("--schedule-only", action="store_true",
                    help="stop after writing the schedule (no contender runs)")
    ap.add_argument("--eprover-only", action="store_true",
                    help="run only eprover --auto on both halves (no tolvar runs)")
    args = ap.parse_args()

    problems_dir = os.path.abspath(args.problems)
    with open(os.path.join(problems_dir, "STATUS.tsv")) as f:
        listed = [row[0] for row in csv.reader(f, delimiter="\t") if row and row[0] != "problem"]
    halves = {"tuning": [p for p in listed if in_tuning_half(p)],
              "held-out": [p for p in listed if not in_tuning_half(p)]}
    if args.sample:
        halves = {k: v[:args.sample] for k, v in halves.items()}
    everything = halves["tuning"] + halves["held-out"]
    os.makedirs(os.path.join(args.work, "options"), exist_ok=True)
    limit = args.cpu_limit
    worker_mb = memory_mb() // max(1, args.jobs)
    strategies = read_strategies(args.candidates)
    if args.eprover_only:
        strategies = []
    options_of = {name: options for name, _, options in strategies}
    print(f"tune: {len(halves['tuning'])} tuning and {len(halves['held-out'])} held-out problems, "
          f"{len(strategies)} candidates, {limit:g} s each, {args.jobs} at a time", file=sys.stderr)

    # 2. Every candidate on every problem, kept for the next run.
    cache_path = os.path.join(args.work, "candidates.csv")
    results = {}
    if os.path.exists(cache_path):
        with open(cache_path) as f:
            for s, p, status, wall, lim in csv.reader(f):
                if float(lim) == limit:
                    results[(s, p)] = (status, float(wall))
    tasks = []
    for name, _, options in strategies:
        opt_file = os.path.join(args.work, "options", name + ".in")
        with open(opt_file, "w") as f:
            f.write(options.replace("@MAX_MEM_KB@", str(worker_mb * 1024 * 3 // 4)) + "\n")
        for p in halves["tuning"]:
            if (name, p) in results:
                continue
            argv = [args.tolvar, "--cores=1"]
            if options:
                argv += ["--strategy", "none", "--options", opt_file]
            argv += [f"--cpu-limit={limit:g}", f"--time-limit={limit:g}",
                     f"--memory-limit={worker_mb}", os.path.join(problems_dir, p)]
            tasks.append(((name, p), argv, limit, None))
    with open(cache_path, "a", newline="") as f:
        w = csv.writer(f)

        def keep(key, result):  # written as it comes, so an interrupted run keeps it
            w.writerow([key[0], key[1], result[0], f"{result[1]:.3f}", f"{limit:g}"])
            f.flush()
        results.update(run_many(tasks, args.jobs, "candidates", keep))

    for name in options_of:
        solved = sum(1 for p in halves["tuning"] if results.get((name, p), ("", 0))[0] in DEFINITE)
        print(f"tune: candidate {name}: {solved} of {len(halves['tuning'])} tuning problems",
              file=sys.stderr)

    # 3. The schedule, from the tuning half only.
    chosen = greedy(results, list(options_of), halves["tuning"], args.cores * limit, args.cores)
    if args.eprover_only:
        chosen = []
    elif not chosen:
        sys.exit("tune: no candidate solved any tuning problem; no schedule written")
    schedule_path = os.path.join(args.work, "schedule.txt")
    if chosen:
        write_schedule(schedule_path, chosen, options_of, limit, args.cores)
        print(f"tune: schedule {schedule_path}: " + ", ".join(f"{s} {t:g}s" for s, t in chosen),
              file=sys.stderr)

    if chosen:
        # The schedule replayed on the candidate runs (tuning half only:
        # the candidates do not run on the held-out half).
        shares = read_strategies(schedule_path)
        for n in sorted({1, 2, 4, args.cores, usable_cores()}):
            times = [simulate([(s, sh) for s, sh, _ in shares], n, limit, results, p)
                     for p in halves["tuning"]]
            solved = [t for t in times if t is not None]
            med = statistics.median(solved) if solved else float("nan")
            print(f"tune: the schedule replayed on the tuning half's candidate runs, {n} cores: "
                  f"{len(solved)} solved (median {med:.2f} s)", file=sys.stderr)
    if args.schedule_only:
        return

    # 4. The contenders, side by side in this run.
    contenders = {}
    default = [((p,), [args.tolvar, "--cores=1", f"--time-limit={limit:g}", f"--cpu-limit={limit:g}",
                       os.path.join(problems_dir, p)], limit, None) for p in everything]
    portfolio = [((p,), [args.tolvar, f"--cores={args.cores}", f"--schedule={schedule_path}",
                         f"--time-limit={limit:g}", os.path.join(problems_dir, p)], limit, None)
                 for p in everything]
    if not args.eprover_only:
        contenders["tolvar --cores 1"] = {k[0]: v for k, v in run_many(default, args.jobs, "default").items()}
        contenders[f"portfolio, {args.cores} of {usable_cores()} cores"] = {
            k[0]: v for k, v in run_many(portfolio, 1, "portfolio").items()}
    if not args.no_eprover:
        subprocess.run([os.path.join(ROOT, "scripts/install-deps.sh"), "--eprover"], check=True)
        eprover = shutil.which("eprover")
        env = dict(os.environ, TPTP=os.path.join(problems_dir, "tptp"))
        e_tasks = [((p,), [eprover, "--auto", "--tstp-format", "-s", f"--cpu-limit={int(limit)}",
                           os.path.join(problems_dir, p)], limit, env) for p in everything]
        contenders["eprover --auto"] = {k[0]: v for k, v in run_many(e_tasks, args.jobs, "eprover").items()}

    print(f"\nsolved (median seconds of the solved), {limit:g} s wall limit:")
    header = f"{'':28}" + "".join(f"{h + ' (' + str(len(halves[h])) + ')':>24}" for h in halves)
    print(header)
    for name, rows in contenders.items():
        cells = []
        for h in halves:
            n, med = summary(rows, halves[h])
            cells.append(f"{n:>10} ({med:6.2f} s)      ")
        print(f"{name:28}" + "".join(f"{c:>24}" for c in cells))
    with open(os.path.join(args.work, "comparison.csv"), "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["contender", "half", "problem", "status", "wall_s"])
        for name, rows in contenders.items():
            for h in halves:
                for p in halves[h]:
                    status, wall = rows.get(p, ("Error", 0))
                    w.writerow([name, h, p, status, f"{wall:.3f}"])


if __name__ == "__main__":
    main()
