#!/usr/bin/env python3
"""Ratio of each benchmark to its raw twin (<Benchmark>_Raw) from --benchmark_format=json output.

Usage: build/bench/repquib_bench --benchmark_format=json [--benchmark_repetitions=N] > run.json
       scripts/bench_ratios.py run.json
With repetitions the median is used; otherwise the single run.
"""
import json
import sys


def times(path):
    runs = json.load(open(path))["benchmarks"]
    result = {}
    for run in runs:
        name = run.get("run_name", run["name"])
        if run.get("error_occurred"):
            print(f"{name}: error: {run.get('error_message', '')}")
            continue
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        if run.get("run_type") == "iteration" and name in result:
            continue
        result[name] = (run["real_time"], run["cpu_time"], run.get("peak_MB"))
    return result


def main():
    found = times(sys.argv[1])
    print(f"{'benchmark':28} {'real ms':>9} {'raw ms':>9} {'ratio':>6} {'cpu ratio':>9}  peak MB")
    for name, (real, cpu, peak) in sorted(found.items()):
        if name.endswith("_Raw") or name + "_Raw" not in found:
            continue
        raw_real, raw_cpu, _ = found[name + "_Raw"]
        peak_text = f"{peak:.0f}" if peak else ""
        print(f"{name:28} {real:9.1f} {raw_real:9.1f} {real / raw_real:6.2f} {cpu / raw_cpu:9.2f}  {peak_text}")


if __name__ == "__main__":
    main()
