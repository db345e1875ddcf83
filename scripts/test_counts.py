#!/usr/bin/env python3
"""Counts the tests ctest runs of the test programs ran, from the results each shard wrote, and fails
when a program's shards together left out one of its tests.

Usage: scripts/test_counts.py BUILD_DIR[:LABEL]...

The test programs run as shards (tests/CMakeLists.txt, repquib_add_tests): each shard is a ctest
test that runs a share of the program's tests and writes their results to the file GTEST_OUTPUT
names. For each program whose shards ctest lists in BUILD_DIR (with LABEL, those of the label), the
tests its shards ran together must be the tests the program lists under the same filter: a shard that
ran no file, or a test no shard ran, is named and fails the count. Prints the tests of each program,
the other ctest tests and the sum of each build, and with several builds the sum of all.
"""
import argparse
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree


def ctest_tests(build_dir, label):
    command = ["ctest", "--show-only=json-v1"]
    if label:
        command += ["-L", f"^{label}$"]
    listing = subprocess.run(command, cwd=build_dir, check=True, capture_output=True, text=True).stdout
    return json.loads(listing)["tests"]


def environment_of(test):
    for prop in test.get("properties", []):
        if prop["name"] == "ENVIRONMENT":
            return dict(entry.split("=", 1) for entry in prop["value"])
    return {}


def listed_tests(program, environment):
    """The tests the program runs under its filter, as GoogleTest lists them."""
    env = dict(os.environ)
    env.update({key: value for key, value in environment.items()
                if not key.startswith("GTEST_") or key == "GTEST_FILTER"})
    env["QT_QPA_PLATFORM"] = "offscreen"
    listing = subprocess.run([program, "--gtest_list_tests"], env=env, check=True, capture_output=True,
                             text=True).stdout
    names = set()
    suite = None
    for line in listing.splitlines():
        if not line.strip() or line.startswith("QStandardPaths"):
            continue
        if not line.startswith(" "):
            suite = line.split()[0]
        else:
            names.add(suite + line.split()[0])
    return names


def ran_tests(results_file):
    """The tests a shard's results file holds: name -> skipped or not."""
    ran = {}
    for case in ElementTree.parse(results_file).getroot().iter("testcase"):
        if case.get("status") == "notrun":
            continue
        name = case.get("classname") + "." + case.get("name")
        ran[name] = case.get("result") == "skipped" or case.find("skipped") is not None
    return ran


def count_run(build_dir, label, problems):
    """Prints what the run of build_dir (its tests of label, if any) ran; returns the tests and programs."""
    programs = {}
    others = 0
    for test in ctest_tests(build_dir, label):
        environment = environment_of(test)
        if "GTEST_TOTAL_SHARDS" not in environment:
            others += 1
            continue
        program = test["command"][0]
        entry = programs.setdefault(program, {"environment": environment, "results": []})
        entry["results"].append(environment["GTEST_OUTPUT"].removeprefix("xml:"))

    total = skipped = 0
    for program, entry in sorted(programs.items()):
        ran = {}
        for results_file in entry["results"]:
            if not os.path.exists(results_file):
                problems.append(f"{os.path.basename(program)}: no results in {results_file}")
                continue
            ran.update(ran_tests(results_file))
        missing = listed_tests(program, entry["environment"]) - ran.keys()
        for name in sorted(missing):
            problems.append(f"{os.path.basename(program)}: {name} was run by no shard")
        program_skipped = sum(ran.values())
        print(f"{os.path.basename(program)}: {len(ran)} tests in {len(entry['results'])} shards"
              + (f", {program_skipped} skipped" if program_skipped else ""))
        total += len(ran)
        skipped += program_skipped
    print(f"{build_dir}{':' + label if label else ''}: {total} tests of {len(programs)} programs "
          f"({skipped} skipped) and {others} other tests: {total + others} tests")
    return total + others, len(programs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("runs", nargs="+", metavar="BUILD_DIR[:LABEL]")
    args = parser.parse_args()

    problems = []
    tests = programs = 0
    for run in args.runs:
        build_dir, _, label = run.partition(":")
        run_tests, run_programs = count_run(build_dir, label, problems)
        tests += run_tests
        programs += run_programs
    if len(args.runs) > 1:
        print(f"In all: {tests} tests, {programs} runs of test programs")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
