#!/usr/bin/python3
"""Checks that the packages scripts/install-deps.sh installs are all a fresh Debian machine needs.

Every system header the build included (ninja's dependency log of the build folder) and every shared
library its programs link (ldd) must belong to a package that `install-deps.sh --list test` names or
that those packages pull in (their Depends and Pre-Depends, recursively), or to an essential package.
A package outside that set passes on a machine that happens to have it and fails on a fresh one.

Usage: check-deps.py BUILD_DIR [--without PACKAGE]...
  --without drops a package from the list first, to see the check fail on it.
Exits 1 naming each header or library and its package when any is outside the set.
"""

import argparse
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def listed_packages():
    return run([os.path.join(ROOT, "scripts", "install-deps.sh"), "--list", "test"]).split()


def essential_packages():
    out = run(["dpkg-query", "-W", "-f=${Package} ${Essential}\n"])
    return [line.split()[0] for line in out.splitlines() if line.endswith(" yes")]


def dependency_closure(roots):
    """The roots and every package they depend on, recursively (virtual names included)."""
    out = run(["apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests", "--no-conflicts",
               "--no-breaks", "--no-replaces", "--no-enhances", *roots])
    closure = set()
    for line in out.splitlines():
        if line and not line[0].isspace():
            closure.add(line.strip().strip("<>").split(":")[0])
    return closure


def outside_build(path, build_dir):
    """Whether path is a file of the system rather than of the project or its build."""
    return os.path.isabs(path) and not path.startswith((ROOT + os.sep, build_dir + os.sep))


def included_headers(build_dir):
    out = run(["ninja", "-C", build_dir, "-t", "deps"])
    headers = set()
    for line in out.splitlines():
        if line.startswith("    "):
            path = os.path.normpath(os.path.join(build_dir, line.strip()))
            # A header gone since an earlier build of this folder is not needed any more.
            if outside_build(path, build_dir) and os.path.exists(path):
                headers.add(path)
    return headers


def programs(build_dir):
    """The ELF executables the build made."""
    found = []
    for folder, dirs, files in os.walk(build_dir):
        dirs[:] = [d for d in dirs if not d.endswith("_autogen") and d != "CMakeFiles"]
        for name in files:
            path = os.path.join(folder, name)
            if os.access(path, os.X_OK) and not os.path.islink(path):
                with open(path, "rb") as f:
                    if f.read(4) == b"\x7fELF":
                        found.append(path)
    return found


def linked_libraries(executables):
    libraries = set()
    missing = set()
    for program in executables:
        for line in run(["ldd", program]).splitlines():
            parts = line.split("=>")
            if len(parts) != 2:
                continue
            target = parts[1].strip()
            if target.startswith("not found"):
                missing.add(f"{parts[0].strip()} (linked by {os.path.relpath(program)})")
            elif target.startswith("/"):
                libraries.add(os.path.normpath(target.split(" (")[0]))
    return libraries, missing


def owners(paths):
    """Maps each path to the package that installed it, through dpkg's file lists (dpkg -S per
    file would take minutes). /lib and /usr/lib are one folder on a merged /usr."""
    def variants(path):
        yield path
        yield os.path.realpath(path)
        for a, b in (("/usr/lib/", "/lib/"), ("/usr/bin/", "/bin/"), ("/usr/sbin/", "/sbin/")):
            if path.startswith(a):
                yield b + path[len(a):]
            elif path.startswith(b):
                yield a + path[len(b):]

    wanted = {}
    for path in paths:
        for v in variants(path):
            wanted.setdefault(v, set()).add(path)
    found = {}
    info = "/var/lib/dpkg/info"
    for name in os.listdir(info):
        if not name.endswith(".list"):
            continue
        package = name[:-len(".list")].split(":")[0]
        with open(os.path.join(info, name), encoding="utf-8", errors="replace") as f:
            for line in f:
                for path in wanted.get(line.rstrip("\n"), ()):
                    found.setdefault(path, package)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--without", action="append", default=[])
    args = parser.parse_args()
    build_dir = os.path.realpath(args.build_dir)

    listed = [p for p in listed_packages() if p not in args.without]
    allowed = dependency_closure(listed + essential_packages())

    headers = included_headers(build_dir)
    executables = programs(build_dir)
    if not headers or not executables:
        print(f"check-deps: nothing built in {build_dir} to check", file=sys.stderr)
        return 1
    libraries, missing = linked_libraries(executables)
    owner = owners(headers | libraries)

    faults = [f"library not found: {m}" for m in sorted(missing)]
    outside = {}  # package -> the headers and libraries the build took from it
    for kind, paths in (("header", headers), ("library", libraries)):
        for path in sorted(paths):
            package = owner.get(path)
            if package is None:
                faults.append(f"{kind} {path} belongs to no Debian package")
            elif package not in allowed:
                outside.setdefault(package, []).append(f"{kind} {path}")
    for package, files in sorted(outside.items()):
        more = f" (and {len(files) - 1} more)" if len(files) > 1 else ""
        faults.append(f"{files[0]}{more} comes from {package}, which install-deps.sh does not install")
    if faults:
        print("check-deps: the build needs packages a fresh machine would not have:", file=sys.stderr)
        for fault in faults:
            print("  " + fault, file=sys.stderr)
        return 1
    print(f"check-deps: {len(headers)} headers and {len(libraries)} libraries of {len(executables)} programs "
          f"all come from the {len(listed)} packages install-deps.sh names and what they pull in")
    return 0


if __name__ == "__main__":
    sys.exit(main())
