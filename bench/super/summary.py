#!/usr/bin/env python3
"""Summarises half.py output: per strategy, problems proved (Theorem or
Unsatisfiable), disproved (Satisfiable or CounterSatisfiable), by folder,
and the union of the strategies named with --union.

  bench/super/summary.py RESULTS.tsv [--union a,b,c] [--versus eprover]
"""
import argparse
import collections
import statistics

PROVED = {"Theorem", "Unsatisfiable"}
SAT = {"Satisfiable", "CounterSatisfiable"}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("results")
    ap.add_argument("--union", default="")
    ap.add_argument("--versus", default="")
    args = ap.parse_args()
    res = collections.defaultdict(dict)
    for line in open(args.results):
        parts = line.rstrip("\n").split("\t")
        if len(parts) != 4:
            continue
        p, n, s, w = parts
        res[n][p] = (s, float(w))
    names = sorted(res)
    for n in names:
        solved = {p for p, (s, _) in res[n].items() if s in PROVED | SAT}
        folders = collections.Counter(p.split("/")[0] for p in solved)
        line = f"{n:14s} solved {len(solved):4d} of {len(res[n]):4d}  " + \
            " ".join(f"{k}:{v}" for k, v in sorted(folders.items()))
        if args.versus and args.versus in res and n != args.versus:
            both = [p for p in solved if res[args.versus].get(p, ("", 0))[0] in PROVED | SAT]
            if both:
                line += "  median both %.2f vs %.2f (%d)" % (
                    statistics.median(res[n][p][1] for p in both),
                    statistics.median(res[args.versus][p][1] for p in both), len(both))
        print(line)
    if args.union:
        u = set()
        for n in args.union.split(","):
            u |= {p for p, (s, _) in res.get(n, {}).items() if s in PROVED | SAT}
        print(f"union({args.union}) solved {len(u)}")


if __name__ == "__main__":
    main()
