#!/usr/bin/python3
"""Checks that the packages scripts/install-deps.sh installs are all a fresh Debian machine needs.

What the build and the tests take from the system must belong to a package that
`install-deps.sh --list test` names or that those packages pull in, or to one every Debian system has
(essential or of required priority). A package outside that set passes on a machine that happens to
have it and fails on a fresh one. "Pull in" follows Depends and Pre-Depends recursively, and of a
choice between packages (`a | b`) only the first, the one apt installs on a fresh machine.

The build pass: every system header the build included (ninja's dependency log of the build folder)
and every shared library its programs link (ldd).
The run-time pass (--runtime): what the processes of a run recorded through tests/guards/runtime_trace
(`make test` runs the tests so): the programs they started, the shared objects they loaded after
start-up (Qt's plugins, the database engine's), the fonts, translations and Python modules they
opened, and the other files they read from the system's folders (data such as the certificate store
that TLS trusts). A program, object, font, translation or module that no package installed (one
under /usr/local, a module installed by pip) is a fault too; a data file that no package installed
is the machine's own (its configuration, a cache) unless a package's installation makes it, as
ca-certificates makes the certificate bundle; data that a library reads only because it is there (the
fonts' configuration, poppler's character maps) is left aside, whichever package brought it, while a
program or an object the run started or loaded still needs a listed package. Files of the project, its build and the temporary
folder are not the system's. The pass also takes the outside programs the product starts, named in
platform/outside_programs.h: the tests run stand-ins in their place, so no run records them.

Usage: check-deps.py BUILD_DIR [--without PACKAGE]... [--runtime TRACE_DIR] [--runtime-only]
  --without drops a package from the list first, to see the check fail on it.
  --runtime reads the records of every file named "trace" under TRACE_DIR.
  --runtime-only leaves the build pass out.
Exits 1 naming each file and its package when any is outside the set.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def listed_packages():
    return run([os.path.join(ROOT, "scripts", "install-deps.sh"), "--list", "test"]).split()


def installed_packages():
    """name -> (Essential or Priority required, [Pre-Depends and Depends groups], [Provides]) of every
    package installed here."""
    out = run(["dpkg-query", "-W", "-f=${Package}\t${db:Status-Abbrev}\t${Essential}\t${Priority}\t"
               "${Provides}\t${Pre-Depends}, ${Depends}\n"])
    packages = {}
    for line in out.splitlines():
        name, status, essential, priority, provides, depends = line.split("\t")
        if not status.startswith("ii"):
            continue
        groups = [group for group in (alternatives(text) for text in depends.split(",")) if group]
        packages[name] = (essential == "yes" or priority == "required", groups, alternatives(provides.replace(",", "|")))
    return packages


def alternatives(text):
    """The package names of a dependency such as "libfoo1 (>= 2) | libbar:any", in order."""
    names = []
    for choice in text.split("|"):
        name = re.sub(r"\(.*?\)|\[.*?\]|<.*?>", "", choice).strip().split(":")[0]
        if name:
            names.append(name)
    return names


def dependency_closure(roots, packages):
    """The roots and every package they pull in, recursively, taking the first choice of each `a | b`.
    A name no installed package has but some provide (a virtual package) stands for those providers."""
    providers = {}
    for name, (_, _, provides) in packages.items():
        for virtual in provides:
            providers.setdefault(virtual, []).append(name)
    closure = set()
    pending = list(roots)
    while pending:
        name = pending.pop()
        if name in closure:
            continue
        closure.add(name)
        if name in packages:
            pending.extend(group[0] for group in packages[name][1])
        else:
            pending.extend(providers.get(name, []))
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


# The dynamic loader of the programs, which lists what one links (as ldd does, without ldd trying
# the loaders of other architectures the machine may have).
LOADER = "/lib64/ld-linux-x86-64.so.2"


def linked_libraries(executables):
    libraries = set()
    missing = set()
    for program in executables:
        for line in run([LOADER, "--list", program]).splitlines():
            parts = line.split("=>")
            if len(parts) != 2:
                continue
            target = parts[1].strip()
            if target.startswith("not found"):
                missing.add(f"{parts[0].strip()} (linked by {os.path.relpath(program)})")
            elif target.startswith("/"):
                libraries.add(os.path.normpath(target.split(" (")[0]))
    return libraries, missing


def traced_files(trace_dir, build_dir, exists=os.path.isfile):
    """(kind, path) of what the runs under trace_dir recorded, the project's own files and the files
    gone since (of a package removed, a run's own) left out."""
    own = (ROOT + os.sep, build_dir + os.sep, os.path.realpath(tempfile.gettempdir()) + os.sep, "/proc/", "/dev/")
    machine = startup_modules()
    found = set()
    for folder, _, files in os.walk(trace_dir):
        if "trace" not in files:
            continue
        with open(os.path.join(folder, "trace"), encoding="utf-8", errors="replace") as records:
            for record in records:
                kind, _, path = record.rstrip("\n").partition("\t")
                path = os.path.normpath(path)
                if kind == "python":
                    path = python_source(path)
                    if python_module(path) in machine:
                        continue
                if not path.startswith(own) and not os.path.realpath(path).startswith(own) and exists(path):
                    found.add((kind, path))
    return found


def startup_modules():
    """The modules Python imports as it starts, for every script, because a package installed a .pth
    file that imports them (python3-setuptools' _distutils_hack): the machine's, not the tests'."""
    names = set()
    for folder in ("/usr/lib/python3/dist-packages", "/usr/local/lib/python3/dist-packages"):
        if not os.path.isdir(folder):
            continue
        for name in os.listdir(folder):
            if name.endswith(".pth"):
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    for line in f:
                        if line.startswith(("import ", "import\t")):
                            names.update(re.findall(r"__import__\(\s*['\"]([\w.]+)['\"]", line))
                            names.update(re.findall(r"\bimport\s+([\w.]+)", line))
    return {name.split(".")[0] for name in names}


def python_module(path):
    """The top-level module a file of a Python folder (dist-packages, site-packages, lib-dynload) is
    part of; None for others."""
    parts = path.split(os.sep)
    for i, part in enumerate(parts[:-1]):
        if part in ("dist-packages", "site-packages"):
            return parts[i + 1].split(".")[0]
    return None


def python_source(path):
    """The module a compiled file of a __pycache__ folder was compiled from, where it is there."""
    folder, name = os.path.split(path)
    if os.path.basename(folder) == "__pycache__" and name.endswith(".pyc"):
        source = os.path.join(os.path.dirname(folder), name.split(".")[0] + ".py")
        if os.path.exists(source):
            return source
    return path


KIND_NAMES = {"exec": "program", "object": "loaded object", "font": "font", "translation": "translation",
              "python": "Python module", "data": "data file"}

# Files that a package's installation scripts make, which no package's file list holds: (the file or
# the folder it lies in, the package).
MADE_BY_PACKAGES = [("/etc/ssl/certs/ca-certificates.crt", "ca-certificates"),  # update-ca-certificates
                    ("/usr/share/mime/", "shared-mime-info")]  # update-mime-database


# Data that a library reads because some package put it there, whichever: fontconfig reads the
# configuration every installed font package adds, Python's start-up the .pth files of the installed
# modules, Qt and the X cursor library the icon and cursor themes they find (without one they fall
# back to their own icons and the X server's cursors), and poppler (pdftotext) the character maps and
# encoding tables of poppler-data, a package it only recommends (without them it reads the text of
# PDFs in the common encodings, as the tests' are). Such a file tells what the machine has, not what
# the run needs. A program or a loaded object is never left aside: the run started or loaded it.
READ_BECAUSE_INSTALLED = ("/etc/fonts/", "/usr/share/fontconfig/", "/usr/share/icons/", "/usr/share/poppler/")


def read_because_installed(path):
    return path.startswith(READ_BECAUSE_INSTALLED) or (path.endswith(".pth") and python_module(path) is not None)


def maker_of(path):
    """The package whose installation makes the file; None for a file of no package."""
    for made, package in MADE_BY_PACKAGES:
        if path == made or (made.endswith("/") and path.startswith(made)):
            return package
    return None


# The list of the outside programs the product starts, and the folders a fresh machine looks them up in.
OUTSIDE_PROGRAMS = os.path.join("platform", "outside_programs.h")
SYSTEM_PATH = ["/usr/local/sbin", "/usr/local/bin", "/usr/sbin", "/usr/bin", "/sbin", "/bin"]


def outside_programs():
    """(name, what the list says of it) of each program of platform/outside_programs.h, in order."""
    with open(os.path.join(ROOT, OUTSIDE_PROGRAMS), encoding="utf-8") as f:
        text = f.read()
    found = []
    comment = []
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("//"):
            comment.append(line[2:].strip())
        elif match := re.match(r'inline\s+constexpr\s+char\s+\w+\[\]\s*=\s*"([^"]+)"\s*;', line):
            found.append((match.group(1), " ".join(comment)))
            comment = []
        else:
            comment = []
    return found


def started_programs():
    """(kind, what to call it, path) of the outside programs the product starts, as a fresh machine's
    PATH finds them, and a fault for each that this machine does not have."""
    found, faults = [], []
    for name, purpose in outside_programs():
        paths = [os.path.join(folder, name) for folder in SYSTEM_PATH]
        path = next((p for p in paths if os.path.isfile(p) and os.access(p, os.X_OK)), None)
        if path is None:
            faults.append(f"program {name} ({OUTSIDE_PROGRAMS}: {purpose}) is not on this machine")
        else:
            found.append(("program", f"{path}, which the product starts ({OUTSIDE_PROGRAMS}: {purpose.rstrip('.')}),",
                          path))
    return found, faults


def owners(paths):
    """Maps each path to the packages that installed it (the link's and its target's), through dpkg's
    file lists (dpkg -S per file would take minutes). /lib and /usr/lib are one folder on a merged /usr."""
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
    for name in sorted(os.listdir(info)):
        if not name.endswith(".list"):
            continue
        package = name[:-len(".list")].split(":")[0]
        with open(os.path.join(info, name), encoding="utf-8", errors="replace") as f:
            for line in f:
                for path in wanted.get(line.rstrip("\n"), ()):
                    found.setdefault(path, []).append(package)
    return found


def judge(checked, owner, allowed):
    """The faults among what was checked, (kind, what to call it, path) each: what no package installed,
    or only a package outside `allowed` did, by owner (path -> the packages that installed it)."""
    faults = []
    outside = {}  # package -> the files taken from it
    for kind, called, path in checked:
        packages_of = owner.get(path)
        if kind == KIND_NAMES["data"] and read_because_installed(path):
            continue
        if packages_of is None and kind == KIND_NAMES["data"]:
            maker = maker_of(path)
            if maker is None:
                continue  # the machine's own
            packages_of = [maker]
        if packages_of is None:
            faults.append(f"{kind} {called} belongs to no Debian package")
        elif any(package in allowed for package in packages_of):
            continue
        elif called != path:  # a program the product starts: each is named
            faults.append(f"{kind} {called} comes from {packages_of[0]}, which install-deps.sh does not install")
        else:
            outside.setdefault(packages_of[0], []).append(f"{kind} {path}")
    for package, files in sorted(outside.items()):
        more = f" (and {len(files) - 1} more)" if len(files) > 1 else ""
        faults.append(f"{files[0]}{more} comes from {package}, which install-deps.sh does not install")
    return faults


def allowed_packages(without=()):
    """The packages install-deps.sh names (less those left out), and those with every package they pull
    in and every package a Debian system always has."""
    listed = [p for p in listed_packages() if p not in without]
    packages = installed_packages()
    return listed, dependency_closure(listed + [name for name, (base, _, _) in packages.items() if base], packages)


def checked_records(traced):
    """(kind, what to call it, path) of each (kind, path) a run recorded."""
    return [(KIND_NAMES.get(kind, kind), path, path) for kind, path in sorted(traced)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--without", action="append", default=[])
    parser.add_argument("--runtime", metavar="TRACE_DIR")
    parser.add_argument("--runtime-only", action="store_true")
    args = parser.parse_args()
    build_dir = os.path.realpath(args.build_dir)

    listed, allowed = allowed_packages(args.without)

    checked = []  # (kind, what to call it, path)
    faults = []
    summary = []
    if not args.runtime_only:
        headers = included_headers(build_dir)
        executables = programs(build_dir)
        if not headers or not executables:
            print(f"check-deps: nothing built in {build_dir} to check", file=sys.stderr)
            return 1
        libraries, missing = linked_libraries(executables)
        faults += [f"library not found: {m}" for m in sorted(missing)]
        checked += [("header", path, path) for path in sorted(headers)]
        checked += [("library", path, path) for path in sorted(libraries)]
        summary.append(f"{len(headers)} headers and {len(libraries)} libraries of {len(executables)} programs")
    if args.runtime:
        traced = traced_files(os.path.realpath(args.runtime), build_dir)
        if not traced:
            print(f"check-deps: nothing recorded under {args.runtime} to check", file=sys.stderr)
            return 1
        checked += checked_records(traced)
        summary.append(f"{len(traced)} files the runs took")
        programs_started, missing_programs = started_programs()
        checked += programs_started
        faults += missing_programs
        summary.append(f"{len(programs_started)} outside programs the product starts")

    faults += judge(checked, owners({path for _, _, path in checked}), allowed)
    if faults:
        print("check-deps: the build or its tests need packages a fresh machine would not have:", file=sys.stderr)
        for fault in faults:
            print("  " + fault, file=sys.stderr)
        return 1
    print(f"check-deps: the {' and the '.join(summary)} all come from the {len(listed)} packages "
          f"install-deps.sh names and what they pull in")
    return 0


if __name__ == "__main__":
    sys.exit(main())
