#!/usr/bin/env python3
"""Smoke run of the benchmarks: every benchmark twice (two repetitions) on small data
(REPQUIB_BENCH_SMALL=1, one iteration each).

The second repetition runs where the first left its data: a benchmark that only works on fresh data
fails there.

Usage: scripts/bench_smoke.py build-test/bench/repquib_bench
Fails when the program fails, when a repetition of a benchmark ends with an error (the program reports
those in its results and still exits with 0) or when a listed benchmark has fewer results than
repetitions.
"""
import json
import os
import subprocess
import sys
import tempfile

REPETITIONS = 2


def main():
    program = sys.argv[1]
    env = dict(os.environ, REPQUIB_BENCH_SMALL="1")
    listed = subprocess.run([program, "--benchmark_list_tests=true"], env=env, check=True,
                            capture_output=True, text=True).stdout.split()
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "smoke.json")
        run = subprocess.run([program, f"--benchmark_repetitions={REPETITIONS}", f"--benchmark_out={out}",
                              "--benchmark_out_format=json"], env=env)
        if run.returncode != 0:
            print(f"bench smoke: {program} ended with status {run.returncode}", file=sys.stderr)
            return 1
        with open(out) as results:
            runs = [r for r in json.load(results)["benchmarks"] if r.get("run_type", "iteration") == "iteration"]

    problems = [f"{r['name']}, repetition {r.get('repetition_index', 0) + 1}: {r.get('error_message', 'error')}"
                for r in runs if r.get("error_occurred")]
    ran = {}
    for r in runs:
        ran[r.get("run_name", r["name"])] = ran.get(r.get("run_name", r["name"]), 0) + 1
    problems += [f"{name}: {ran.get(name, 0)} of {REPETITIONS} repetitions ran" for name in listed
                 if ran.get(name, 0) < REPETITIONS]
    if not listed:
        problems.append("no benchmark listed")
    for problem in problems:
        print(f"bench smoke: {problem}", file=sys.stderr)
    if problems:
        return 1
    print(f"bench smoke: {len(listed)} benchmarks ran {REPETITIONS} times each without an error")
    return 0


if __name__ == "__main__":
    sys.exit(main())
