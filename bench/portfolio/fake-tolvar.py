#!/usr/bin/env python3
"""A stand-in for the tolvar TPTP command line, to run tune.py end to end
before the real one exists.  Its answers are made up: they depend only on a
hash of the options and the problem's name, so its figures mean nothing.

With --cores=N (N > 1) or --schedule it runs the real portfolio
(build/cli/runner/tolvar-portfolio) with itself as the worker; otherwise it
acts as one strategy: it "proves" about half of the problems after a short
time, gives up on most of the others and runs to its time limit on a few.
"""
import hashlib
import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

args = sys.argv[1:]
cores, schedule, options, limit, problem = 1, None, "", 10.0, None
i = 0
while i < len(args):
    a = args[i]
    if a.startswith("--cores="):
        cores = int(a.split("=", 1)[1])
    elif a.startswith("--schedule"):
        schedule = a
    elif a == "--options":
        i += 1
        with open(args[i]) as f:
            options = f.read()
    elif a.startswith("--time-limit=") or a.startswith("--cpu-limit="):
        limit = min(limit, float(a.split("=", 1)[1]))
    elif a == "--report":
        i += 1
    elif not a.startswith("-"):
        problem = a
    i += 1

if cores > 1 or schedule:
    portfolio = os.path.join(ROOT, "build/cli/runner/tolvar-portfolio")
    os.execv(portfolio, [portfolio, "--worker=" + os.path.abspath(__file__)] + args)

name = os.path.basename(problem or "none")
if name.endswith(".p"):
    name = name[:-2]
h = hashlib.sha256((options + "|" + name).encode()).digest()
if h[0] < 128:
    time.sleep(min(limit, h[1] / 255.0 * 1.5))
    print(f"% SZS status Theorem for {name}")
    print(f"% SZS output start CNFRefutation for {name}")
    for k in range(1 + h[2] % 9):
        print(f"cnf(c{k}, plain, p{k}).")
    print(f"% SZS output end CNFRefutation for {name}")
elif h[0] < 230:
    time.sleep(0.05)
    print(f"% SZS status GaveUp for {name}")
else:
    time.sleep(limit)
    print(f"% SZS status Timeout for {name}")
