#!/usr/bin/python3
"""scripts/check-test-fonts.py on the tests' font configuration and on copies of it that take a font
the install list does not bring: one in a folder of its own beside the tests' fonts, and one that a
widened pattern would take on a machine that has it, whether or not this machine has.

Usage: check_test_fonts_test.py TEST_FONTCONFIG
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-test-fonts.py")
TEST_FONTCONFIG = sys.argv[1]
LISTED_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def check(config):
    run = subprocess.run([sys.executable, SCRIPT, config], capture_output=True, text=True, timeout=300)
    return run.returncode, run.stdout + run.stderr


class TheTestsFontConfiguration(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        with open(TEST_FONTCONFIG, encoding="utf-8") as config:
            self.text = config.read()

    def tearDown(self):
        self.folder.cleanup()

    def changed(self, old, new):
        self.assertIn(old, self.text)
        path = os.path.join(self.folder.name, "fonts.conf")
        with open(path, "w", encoding="utf-8") as config:
            config.write(self.text.replace(old, new))
        return path

    def test_offers_only_fonts_of_listed_packages(self):
        status, report = check(TEST_FONTCONFIG)
        self.assertEqual(status, 0, report)

    def test_a_font_of_no_package_beside_the_tests_fonts_is_named(self):
        stray = os.path.join(self.folder.name, "outros", "OutraFonte.ttf")
        os.makedirs(os.path.dirname(stray))
        shutil.copy(LISTED_FONT, stray)
        self.text = self.text.replace("<acceptfont>", f"<acceptfont>\n\t\t\t<glob>{stray}</glob>", 1)
        config = self.changed("<selectfont>", f"<dir>{os.path.dirname(stray)}</dir>\n\t<selectfont>")
        status, report = check(config)
        self.assertEqual(status, 1, report)
        self.assertIn(f"font file {stray} is offered", report)

    def test_a_pattern_wider_than_the_listed_files_is_named_on_any_machine(self):
        cases = {
            "a folder's every font": (f"<glob>{LISTED_FONT}</glob>", "<glob>/usr/share/fonts/truetype/dejavu/*</glob>",
                                      "/usr/share/fonts/truetype/dejavu/a-font-of-no-package.ttf"),
            "every font": (f"<glob>{LISTED_FONT}</glob>", "<glob>*.ttf</glob>",
                           "/usr/share/fonts/truetype/wqy/a-font-of-no-package.ttf"),
            "nothing rejected": ("<glob>*</glob>\n\t\t</rejectfont>", "</rejectfont>",
                                 "/usr/share/fonts/truetype/liberation2/a-font-of-no-package.ttf"),
        }
        for name, (old, new, named) in cases.items():
            with self.subTest(name):
                status, report = check(self.changed(old, new))
                self.assertEqual(status, 1, report)
                self.assertIn(f"font file {named} (stand-in beside the listed fonts) is offered", report)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
