#!/usr/bin/python3
"""The run-time pass of scripts/check-deps.py on a run it records: the database maker of the build,
run under the recorder, loads Qt's driver of the database; the pass takes the whole install list for
it, and names the driver and its package when that package is left out of the list.

Usage: check_deps_test.py BUILD_DIR RECORDER DATABASE_MAKER
"""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-deps.py")
BUILD_DIR, RECORDER, DATABASE_MAKER = sys.argv[1:4]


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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
