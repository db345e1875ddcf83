#!/usr/bin/env python3
"""Ratio of each benchmark to its raw twin from --benchmark_format=json output.

The twin of BM_X is BM_X_Raw (of BM_X_Builder also BM_X_Raw, of BM_X also BM_XRaw); a
benchmark without a twin is listed with its own time only.
Usage: build/bench/repquib_bench --benchmark_format=json [--benchmark_repetitions=N] > run.json
       scripts/bench_ratios.py run.json
With repetitions the median is used; otherwise the single run.
"""
import json
import re
import sys


def times(path):
    runs = json.load(open(path))["benchmarks"]
    result = {}
    for run in runs:
        # "/iterations:N" names the fixed iteration count, not the benchmark.
        name = re.sub(r"/iterations:\d+$", "", run.get("run_name", run["name"]))
        if run.get("error_occurred"):
            print(f"{name}: error: {run.get('error_message', '')}")
            continue
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        if run.get("run_type") == "iteration" and name in result:
            continue
        result[name] = (run["real_time"], run["cpu_time"], run.get("peak_MB"))
    return result


def twin(name, found):
    stem = name[: -len("_Builder")] if name.endswith("_Builder") else name
    for candidate in (name + "_Raw", stem + "_Raw", name + "Raw"):
        if candidate in found:
            return candidate
    return None


def main():
    found = times(sys.argv[1])
    twins = {name: twin(name, found) for name in found}
    raws = {raw for raw in twins.values() if raw}
    print(f"{'benchmark':34} {'real ms':>10} {'raw ms':>10} {'ratio':>6} {'cpu ratio':>9}  peak MB")
    for name, (real, cpu, peak) in sorted(found.items()):
        if name in raws:
            continue
        peak_text = f"{peak:.0f}" if peak else ""
        raw = twins[name]
        if raw is None:
            print(f"{name:34} {real:10.1f} {'':>10} {'':>6} {'':>9}  {peak_text}")
            continue
        raw_real, raw_cpu, _ = found[raw]
        print(f"{name:34} {real:10.1f} {raw_real:10.1f} {real / raw_real:6.2f} {cpu / raw_cpu:9.2f}  {peak_text}")


if __name__ == "__main__":
    main()
