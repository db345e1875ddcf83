#!/usr/bin/env python3
"""Smoke run of the benchmarks: every benchmark once, on small data (REPQUIB_BENCH_SMALL=1).

Usage: scripts/bench_smoke.py build-test/bench/repquib_bench
Fails when the program fails, when a benchmark ends with an error (the program reports those
in its results and still exits with 0) or when a listed benchmark has no result.
"""
import json
import os
import subprocess
import sys
import tempfile


def main():
    program = sys.argv[1]
    env = dict(os.environ, REPQUIB_BENCH_SMALL="1")
    listed = subprocess.run([program, "--benchmark_list_tests=true"], env=env, check=True,
                            capture_output=True, text=True).stdout.split()
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "smoke.json")
        run = subprocess.run([program, f"--benchmark_out={out}", "--benchmark_out_format=json"], env=env)
        if run.returncode != 0:
            print(f"bench smoke: {program} ended with status {run.returncode}", file=sys.stderr)
            return 1
        with open(out) as results:
            runs = json.load(results)["benchmarks"]

    problems = [f"{run['name']}: {run.get('error_message', 'error')}" for run in runs if run.get("error_occurred")]
    ran = {run.get("run_name", run["name"]) for run in runs}
    problems += [f"{name}: no result" for name in listed if name not in ran]
    if not listed:
        problems.append("no benchmark listed")
    for problem in problems:
        print(f"bench smoke: {problem}", file=sys.stderr)
    if problems:
        return 1
    print(f"bench smoke: {len(listed)} benchmarks ran without an error")
    return 0


if __name__ == "__main__":
    sys.exit(main())
