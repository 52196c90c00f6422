#!/usr/bin/env python3
"""Summarises half.py output: per strategy, problems proved (Theorem or
Unsatisfiable), disproved (Satisfiable or CounterSatisfiable), by folder,
and the union of the strategies named with --union.  With --problems DIR
(the development problems) it also counts, per strategy, the solved
problems with equality: those whose formulas (includes too) have an
equation or a disequation.

  bench/super/summary.py RESULTS.tsv [--union a,b,c] [--versus eprover]
                         [--problems DIR]
"""
import argparse
import collections
import os
import re
import statistics

# An equation or a disequation: "=" or "!=" that is no part of "=>", "<=",
# "<=>" or "<~>".
EQUALITY = re.compile(r"(?<![<=!~])!?=(?![>=])")


def has_equality(path, root, seen=None):
    seen = seen if seen is not None else set()
    if path in seen or not os.path.exists(path):
        return False
    seen.add(path)
    text = re.sub(r"%.*", "", open(path, errors="replace").read())
    # Quoted names and distinct objects may hold "=".
    text = re.sub(r"'[^']*'|\"[^\"]*\"", "", text)
    if EQUALITY.search(text):
        return True
    for inc in re.findall(r"include\('([^']+)'", open(path, errors="replace").read()):
        if has_equality(os.path.join(root, "tptp", inc), root, seen):
            return True
    return False

PROVED = {"Theorem", "Unsatisfiable"}
SAT = {"Satisfiable", "CounterSatisfiable"}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("results")
    ap.add_argument("--union", default="")
    ap.add_argument("--versus", default="")
    ap.add_argument("--problems", default="")
    args = ap.parse_args()
    res = collections.defaultdict(dict)
    for line in open(args.results):
        parts = line.rstrip("\n").split("\t")
        if len(parts) != 4:
            continue
        p, n, s, w = parts
        res[n][p] = (s, float(w))
    names = sorted(res)
    equality = set()
    if args.problems:
        every = {p for n in names for p in res[n]}
        equality = {p for p in every if has_equality(os.path.join(args.problems, p), args.problems)}
        print(f"problems with equality: {len(equality)} of {len(every)}")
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
        if args.problems:
            line += f"  equality:{len(solved & equality)}"
        print(line)
    if args.union:
        u = set()
        for n in args.union.split(","):
            u |= {p for p, (s, _) in res.get(n, {}).items() if s in PROVED | SAT}
        print(f"union({args.union}) solved {len(u)}")


if __name__ == "__main__":
    main()
