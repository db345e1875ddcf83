#!/usr/bin/python3
"""The run-time pass of scripts/check-deps.py on a run it records: the database maker of the build,
run under the recorder, loads Qt's driver of the database, and the product's TLS client loads the
system's certificate store; the pass takes the whole install list for them and for the outside
programs the product starts, and names what needs a package when that package is left out of the list.
And its verdict on the records of a machine with packages beyond the list (an office suite's), given
as that machine's package database would tell them. And the fonts a run takes under the tests' font
configuration: those of listed packages only, however many fonts the machine has.

Usage: check_deps_test.py BUILD_DIR RECORDER DATABASE_MAKER TLS_PROBE FONT_PROBE TEST_FONTCONFIG
"""

import importlib.util
import os
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-deps.py")
BUILD_DIR, RECORDER, DATABASE_MAKER, TLS_PROBE, FONT_PROBE, TEST_FONTCONFIG = sys.argv[1:7]


def run_against_a_listener_that_hangs_up(program, env):
    """Runs the program with the port of a listener on 127.0.0.1 that closes each connection at once."""
    with socket.create_server(("127.0.0.1", 0)) as listener:
        def hang_up():
            while True:
                try:
                    connection, _ = listener.accept()
                except OSError:
                    return
                connection.close()
        threading.Thread(target=hang_up, daemon=True).start()
        subprocess.run([program, str(listener.getsockname()[1])], env=env, check=True, capture_output=True,
                       timeout=120)


class RunTimePass(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.trace = os.path.join(cls.folder.name, "trace")
        os.mkdir(cls.trace)
        data = os.path.join(cls.folder.name, "dados")
        os.mkdir(data)
        env = dict(os.environ, REPQUIB_RUNTIME_TRACE=cls.trace, LD_PRELOAD=RECORDER, LD_AUDIT=RECORDER)
        subprocess.run([DATABASE_MAKER, data], env=env, check=True, capture_output=True)
        run_against_a_listener_that_hangs_up(TLS_PROBE, env)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def check(self, *arguments):
        run = subprocess.run([sys.executable, SCRIPT, BUILD_DIR, "--runtime-only", "--runtime", self.trace, *arguments],
                             capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr

    def test_the_install_list_covers_the_run(self):
        status, report = self.check()
        self.assertEqual(status, 0, report)

    def test_the_database_driver_left_out_of_the_list_is_named(self):
        status, report = self.check("--without", "libqt6sql6-ibase")
        self.assertEqual(status, 1, report)
        self.assertRegex(report, r"loaded object /\S*/sqldrivers/libqsqlibase\.so comes from libqt6sql6-ibase, "
                                 r"which install-deps.sh does not install")

    def test_each_package_left_out_of_the_list_is_named_with_what_needs_it(self):
        # The programs the product starts, which the tests replace, and the certificate store, which
        # a package's installation makes.
        cases = {
            "cups-client": [r"program /\S*/lp, which the product starts \(platform/outside_programs.h: Takes a "
                            r"plain-text print job[^\n]*\), comes from cups-client, which install-deps.sh does not install"],
            "xdg-utils": [rf"program /\S*/{name}, which the product starts \(platform/outside_programs.h: [^\n]*\), "
                          r"comes from xdg-utils, which install-deps.sh does not install"
                          for name in ("xdg-email", "xdg-open")],
            "ca-certificates": [r"data file /etc/ssl/certs/ca-certificates\.crt comes from ca-certificates, "
                                r"which install-deps.sh does not install"],
        }
        for package, expected in cases.items():
            with self.subTest(package):
                status, report = self.check("--without", package)
                self.assertEqual(status, 1, report)
                for pattern in expected:
                    self.assertRegex(report, pattern)


class TheTestsFonts(unittest.TestCase):
    """The font probe writes text in the layouts' families with characters that none of the listed
    fonts holds, so that fontconfig offers a fallback from every font it knows, as the tests run it:
    under the recorder, with the tests' font configuration. On a machine with an office suite the
    machine's own configuration hands over its symbol font (fonts-opensymbol) there; the tests'
    configuration offers only the fonts of the listed packages, and the pass takes the run."""

    def test_a_run_with_the_tests_fonts_takes_only_fonts_of_the_list(self):
        with tempfile.TemporaryDirectory() as folder:
            trace = os.path.join(folder, "trace")
            os.mkdir(trace)
            env = dict(os.environ, REPQUIB_RUNTIME_TRACE=trace, LD_PRELOAD=RECORDER, LD_AUDIT=RECORDER,
                       FONTCONFIG_FILE=TEST_FONTCONFIG, QT_QPA_PLATFORM="offscreen")
            subprocess.run([FONT_PROBE, os.path.join(folder, "probe.pdf")], env=env, check=True, capture_output=True,
                           timeout=120)
            fonts = set()
            for run_folder, _, files in os.walk(trace):
                if "trace" in files:
                    with open(os.path.join(run_folder, "trace"), encoding="utf-8") as records:
                        fonts.update(line.rstrip("\n").partition("\t")[2] for line in records
                                     if line.startswith("font\t"))
            self.assertIn("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", fonts)  # "Arial"
            self.assertIn("/usr/share/wine/fonts/tahoma.ttf", fonts)
            run = subprocess.run([sys.executable, SCRIPT, BUILD_DIR, "--runtime-only", "--runtime", trace],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)


def load_guard():
    found = importlib.util.spec_from_file_location("check_deps", SCRIPT)
    guard = importlib.util.module_from_spec(found)
    found.loader.exec_module(guard)
    return guard


class AMachineWithMorePackages(unittest.TestCase):
    """Records of pdftotext (the tests read their PDFs with it) on a machine that has poppler-data, which
    an office suite brings and libpoppler only recommends: the library reads its tables because they are
    there. The files of poppler-data, and of a program no listed package brings, are given with their
    packages as dpkg would give them there; the rest of the verdict is this machine's, the list untouched."""

    PDFTOTEXT = "/usr/bin/pdftotext"
    POPPLER_TABLES = {"/usr/share/poppler/cMap/Adobe-Japan1/UniJIS-UTF16-H": ["poppler-data"],
                      "/usr/share/poppler/nameToUnicode/Greek": ["poppler-data"],
                      "/usr/share/poppler/unicodeMap/Latin2": ["poppler-data"]}

    @classmethod
    def setUpClass(cls):
        cls.guard = load_guard()
        _, cls.allowed = cls.guard.allowed_packages()

    def verdict(self, records, elsewhere):
        """The faults the pass finds in a run that recorded `records` (kind, path), the files of
        `elsewhere` (path -> packages) being that machine's only."""
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "trace"), "w", encoding="utf-8") as trace:
                trace.writelines(f"{kind}\t{path}\n" for kind, path in records)
            traced = self.guard.traced_files(folder, os.path.realpath(BUILD_DIR),
                                             exists=lambda path: path in elsewhere or os.path.isfile(path))
        checked = self.guard.checked_records(traced)
        owner = self.guard.owners({path for _, _, path in checked if path not in elsewhere})
        owner.update(elsewhere)
        return self.guard.judge(checked, owner, self.allowed)

    def pdftotext_run(self):
        return [("exec", self.PDFTOTEXT)] + [("data", path) for path in self.POPPLER_TABLES]

    def test_the_tables_poppler_reads_because_they_are_there_pass(self):
        self.assertEqual(self.verdict(self.pdftotext_run(), self.POPPLER_TABLES), [])

    def test_a_program_that_no_listed_package_brings_is_named(self):
        office = "/usr/lib/libreoffice/program/soffice.bin"
        records = self.pdftotext_run() + [("exec", office)]
        self.assertEqual(self.verdict(records, dict(self.POPPLER_TABLES, **{office: ["libreoffice-core"]})),
                         [f"program {office} comes from libreoffice-core, which install-deps.sh does not install"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
