#!/usr/bin/python3
"""Checks that the tests' font configuration offers only fonts of the packages install-deps.sh installs.

Two passes, each through fontconfig's own listing (fc-list) under the configuration:
- as it stands on this machine: every font file it offers must be a file of a listed package;
- on a stand-in of its folders, the same on every machine: each folder the configuration reads holds
  there the font files the listed packages install in it, and beside them a font file of no package.
  A configuration that would take a font the list does not bring (a folder or a pattern wider than the
  listed files) offers that file, though no such font is on this machine.

Usage: check-test-fonts.py FONTS_CONF
Exits 1 naming each font file offered that no listed package installs.
"""

import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT_ENDINGS = (".ttf", ".ttc", ".otf", ".pfb", ".pcf", ".pcf.gz")
# The stand-in for a font that came from no package.
STRAY_NAME = "a-font-of-no-package.ttf"


def run(args, env=None):
    return subprocess.run(args, check=True, capture_output=True, text=True, env=env).stdout


def listed_font_files():
    """Every font file the packages of the install list install."""
    packages = run([os.path.join(ROOT, "scripts", "install-deps.sh"), "--list", "test"]).split()
    listing = subprocess.run(["dpkg-query", "-L", *packages], capture_output=True, text=True)
    if listing.returncode != 0:
        sys.exit(f"{listing.stderr.strip()}: run `make test` (or install-deps.sh test) first")
    files = {path for path in listing.stdout.splitlines() if path.endswith(FONT_ENDINGS)}
    return files


def offered_fonts(config):
    # fontconfig takes a relative name for one under its own folder.
    env = dict(os.environ, FONTCONFIG_FILE=os.path.abspath(config))
    return set(run(["fc-list", "--format", "%{file}\n"], env=env).split("\n")) - {""}


def folders_read(tree):
    return [element.text.strip() for element in tree.iter("dir") if element.text]


def stand_in(config, listed, scratch):
    """The configuration with every folder it names moved under scratch, where each holds the listed
    font files of its folder and one font file of no package. Returns the new configuration's path."""
    tree = ElementTree.parse(config)
    folders = folders_read(tree)
    any_font = sorted(listed)[0]
    for folder in folders:
        moved = scratch + folder
        os.makedirs(moved, exist_ok=True)
        for path in listed:
            if path.startswith(folder.rstrip("/") + "/"):
                os.makedirs(os.path.dirname(scratch + path), exist_ok=True)
                os.symlink(path, scratch + path)
        os.symlink(any_font, os.path.join(moved, STRAY_NAME))
    # Folders and patterns of file names move together; the cache stays out of the machine's.
    for element in list(tree.iter("dir")) + list(tree.iter("glob")):
        if element.text and element.text.strip().startswith("/"):
            element.text = scratch + element.text.strip()
    for element in tree.iter("cachedir"):
        element.attrib.pop("prefix", None)
        element.text = os.path.join(scratch, "cache")
    moved_config = os.path.join(scratch, "fonts.conf")
    tree.write(moved_config, encoding="utf-8", xml_declaration=True)
    return moved_config


def stray_fonts(config):
    listed = listed_font_files()
    strays = sorted(path for path in offered_fonts(config) if path not in listed)
    with tempfile.TemporaryDirectory() as scratch:
        offered = offered_fonts(stand_in(config, listed, scratch))
        strays += sorted(f"{path[len(scratch):]} (stand-in beside the listed fonts)" for path in offered
                         if not path.startswith(scratch) or path[len(scratch):] not in listed)
    return strays


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    strays = stray_fonts(sys.argv[1])
    for path in strays:
        print(f"font file {path} is offered by {sys.argv[1]} but no package install-deps.sh installs it")
    return 1 if strays else 0


if __name__ == "__main__":
    sys.exit(main())
