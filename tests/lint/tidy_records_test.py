#!/usr/bin/env python3
"""scripts/lint-tidy.py checks a unit again exactly when something it depends on changed.

    tidy_records_test.py LINT_TIDY [unittest options]

Each case builds a small Ninja project (two units, one reading a header) and runs the script
with a stand-in for clang-tidy that logs the units it is given and reports a finding wherever
the unit or a header it includes holds the word FINDING.
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

LINT_TIDY = None

STAND_IN = textwrap.dedent("""\
    #!/bin/sh
    if [ "$1" = --version ]; then echo "stand-in clang-tidy $STAND_IN_VERSION"; exit 0; fi
    for argument; do source=$argument; done
    echo "$source" >>"$STAND_IN_LOG"
    folder=$(dirname "$source")
    headers=$(sed -n 's/^#include "\\(.*\\)"$/\\1/p' "$source" | sed "s|^|$folder/|")
    if grep -q FINDING "$source" $headers; then
        echo "$source:1:1: error: a finding [stand-in-check]"
        echo "1 warning generated."
        exit 1
    fi
    echo "2 warnings generated."
    echo "Suppressed 2 warnings (2 in non-user code)."
    """)


class TidyRecordsTest(unittest.TestCase):
    def setUp(self):
        self.scratch = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.scratch)
        self.source = self.scratch / "source"
        self.build = self.scratch / "build"
        self.log = self.scratch / "checked.log"
        stand_in = self.scratch / "clang-tidy"
        stand_in.write_text(STAND_IN)
        stand_in.chmod(0o755)
        self.environment = dict(os.environ, CLANG_TIDY=str(stand_in), STAND_IN_LOG=str(self.log),
                                STAND_IN_VERSION="1", LINT_JOBS="2")
        self.write("CMakeLists.txt", """\
            cmake_minimum_required(VERSION 3.25)
            project(Units LANGUAGES CXX)
            set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
            add_library(units STATIC alone.cpp reader.cpp)
            """)
        self.write(".clang-tidy", "Checks: '-*,stand-in-check'\n")
        self.write("alone.cpp", "int Alone() { return 1; }\n")
        self.write("shared.h", "inline int Shared() { return 2; }\n")
        self.write("reader.cpp", '#include "shared.h"\nint Reader() { return Shared(); }\n')
        self.configure()
        self.make()

    def write(self, name, text):
        path = self.source / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(textwrap.dedent(text))

    def configure(self, *options):
        subprocess.run(["cmake", "-S", self.source, "-B", self.build, "-G", "Ninja", *options],
                       check=True, capture_output=True)

    def make(self):
        subprocess.run(["cmake", "--build", self.build], check=True, capture_output=True)

    def lint(self):
        """Runs the script; returns its status, output and the units it checked, by name."""
        self.log.write_text("")
        run = subprocess.run([sys.executable, LINT_TIDY, self.build, "/source/", "/source/"],
                             env=self.environment, capture_output=True, text=True)
        checked = sorted(pathlib.Path(line).name for line in self.log.read_text().split())
        return run.returncode, run.stdout + run.stderr, checked

    def assert_checks(self, expected, status=0):
        got_status, output, checked = self.lint()
        self.assertEqual(checked, expected, output)
        self.assertEqual(got_status, status, output)
        return output

    def test_each_unit_once_then_none_until_something_changes(self):
        output = self.assert_checks(["alone.cpp", "reader.cpp"])
        self.assertIn("2 of 2 units changed", output)
        self.assertNotIn("warnings generated", output)
        self.assertNotIn("Suppressed", output)
        self.assert_checks([])
        self.make()
        self.assert_checks([])

    def test_what_changed_decides_which_units_are_checked_again(self):
        cases = [
            ("the unit's own text", lambda: self.write("alone.cpp", "int Alone() { return 3; }\n"),
             ["alone.cpp"]),
            ("a header, edited and not yet rebuilt",
             lambda: self.write("shared.h", "inline int Shared() { return 4; }\n"), ["reader.cpp"]),
            ("the checks", lambda: self.write(".clang-tidy", "Checks: '-*,other-check'\n"),
             ["alone.cpp", "reader.cpp"]),
            ("the checks of one folder up", lambda: self.write("../.clang-tidy", "Checks: '-*'\n"),
             ["alone.cpp", "reader.cpp"]),
            ("the compile command", lambda: (self.configure("-DCMAKE_CXX_FLAGS=-DLEVEL=2"), self.make()),
             ["alone.cpp", "reader.cpp"]),
            ("the checker's version", lambda: self.environment.update(STAND_IN_VERSION="2"),
             ["alone.cpp", "reader.cpp"]),
        ]
        self.assert_checks(["alone.cpp", "reader.cpp"])
        for what, change, expected in cases:
            with self.subTest(changed=what):
                change()
                self.assert_checks(expected)
                self.assert_checks([])

    def test_a_unit_with_findings_fails_and_is_checked_until_clean(self):
        self.assert_checks(["alone.cpp", "reader.cpp"])
        self.write("shared.h", "inline int Shared() { return 2; } // FINDING\n")
        output = self.assert_checks(["reader.cpp"], status=1)
        self.assertIn("reader.cpp:1:1: error: a finding [stand-in-check]", output)
        self.assert_checks(["reader.cpp"], status=1)
        self.write("shared.h", "inline int Shared() { return 2; }\n")
        self.assert_checks(["reader.cpp"])
        self.assert_checks([])

    def test_a_unit_not_yet_built_is_checked_every_time(self):
        self.write("CMakeLists.txt", """\
            cmake_minimum_required(VERSION 3.25)
            project(Units LANGUAGES CXX)
            set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
            add_library(units STATIC alone.cpp reader.cpp later.cpp)
            """)
        self.write("later.cpp", "int Later() { return 5; }\n")
        self.configure()
        self.assert_checks(["alone.cpp", "later.cpp", "reader.cpp"])
        self.assert_checks(["later.cpp"])
        self.make()
        self.assert_checks(["later.cpp"])
        self.assert_checks([])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    LINT_TIDY = sys.argv[1]
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
