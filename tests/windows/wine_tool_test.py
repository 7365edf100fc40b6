#!/usr/bin/env python3
"""The Windows build of halvane-words, run under Wine, against the Linux build of the same sources.

    wine_tool_test.py WINDOWS_EXE LINUX_TOOL WINEPREFIX [unittest options]

Every case runs both executables with the same arguments: the words, the files and the exit
statuses must be the same. Windows ends standard output's lines with CR LF; the saved list has
CR LF on both.
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

WINDOWS_EXE = LINUX_TOOL = None
STYLES = ("canon", "extended", "lumai")
TIMEOUT = 60


def wine_environment(prefix):
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all")
    env.pop("DISPLAY", None)  # the tool opens no window; keep Wine off any X server
    return env


ENV = None


def windows_path(path):
    """Wine's Z: drive is the Unix root."""
    return "Z:" + str(path).replace("/", "\\")


def run_windows(args, cwd=None, stdout=None):
    # Files, not pipes: Wine's server and services outlive the tool and would hold a pipe open.
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        status = subprocess.run(["wine", WINDOWS_EXE, *args], env=ENV, cwd=cwd, stdin=subprocess.DEVNULL,
                                stdout=out if stdout is None else stdout, stderr=err, timeout=TIMEOUT,
                                check=False).returncode
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(args, status, out.read(), err.read())


def run_linux(args, cwd=None, stdout=subprocess.PIPE):
    return subprocess.run([LINUX_TOOL, *args], cwd=cwd, stdout=stdout, stderr=subprocess.PIPE,
                          timeout=TIMEOUT, check=False)


def setUpModule():
    # One server for every case, and Wine's services started once: a start costs seconds.
    subprocess.run(["wineserver", "--persistent"], env=ENV, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    run_windows(["--version"])


def tearDownModule():
    subprocess.run(["wineserver", "--kill"], env=ENV, check=False)


def lf(text):
    return text.replace(b"\r\n", b"\n")


class WordsTest(unittest.TestCase):
    def test_standard_output_has_the_same_words(self):
        for style in STYLES:
            for args in (["-n", "300", "-s", "1"], ["-n", "2500", "-s", "18446744073709551615", "--list"]):
                with self.subTest(style=style, args=args):
                    windows = run_windows([style, *args])
                    linux = run_linux([style, *args])
                    self.assertEqual(windows.returncode, 0, windows.stderr)
                    self.assertEqual(linux.returncode, 0, linux.stderr)
                    self.assertGreater(len(linux.stdout), 0)
                    # Text mode on Windows: every line ends with CR LF, and no bare LF is left.
                    self.assertEqual(windows.stdout.count(b"\r\n"), linux.stdout.count(b"\n"))
                    self.assertEqual(lf(windows.stdout), linux.stdout)

    def test_saved_files_are_byte_identical(self):
        with tempfile.TemporaryDirectory() as folder:
            for style in STYLES:
                for seed in ("0", "7", "2024"):
                    for extra in ([], ["--list"]):
                        with self.subTest(style=style, seed=seed, extra=extra):
                            args = [style, "-n", "1000", "-s", seed, *extra]
                            windows_file = pathlib.Path(folder, f"{style}-{seed}-windows.txt")
                            linux_file = pathlib.Path(folder, f"{style}-{seed}-linux.txt")
                            windows = run_windows([*args, "-o", windows_path(windows_file)])
                            linux = run_linux([*args, "-o", str(linux_file)])
                            self.assertEqual((windows.returncode, windows.stdout), (0, b""), windows.stderr)
                            self.assertEqual((linux.returncode, linux.stdout), (0, b""), linux.stderr)
                            self.assertEqual(windows_file.read_bytes(), linux_file.read_bytes())
                            self.assertIn(b"\r\n", windows_file.read_bytes())

    def test_help_version_and_counts_say_the_same(self):
        for args in (["--help"], ["--version"], ["extended", "--possible"], ["lumai", "-n", "0"]):
            with self.subTest(args=args):
                windows = run_windows(args)
                linux = run_linux(args)
                self.assertEqual(windows.returncode, linux.returncode)
                self.assertEqual(lf(windows.stdout), linux.stdout)


class FileTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.path = pathlib.Path(self.folder.name)

    def tearDown(self):
        self.folder.cleanup()

    def test_an_existing_file_is_replaced_whole(self):
        target = self.path / "words.txt"
        target.write_bytes(b"an older and much longer list\r\n" * 200)
        expected = self.path / "expected.txt"
        self.assertEqual(run_linux(["lumai", "-n", "50", "-s", "9", "-o", str(expected)]).returncode, 0)
        # A relative name, as a player types it, and a full Windows path.
        for name in ("words.txt", windows_path(target)):
            with self.subTest(name=name):
                result = run_windows(["lumai", "-n", "50", "-s", "9", "-o", name], cwd=self.folder.name)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(target.read_bytes(), expected.read_bytes())
                self.assertEqual(sorted(p.name for p in self.path.iterdir()), ["expected.txt", "words.txt"])

    def test_failing_writes_exit_one_and_keep_the_old_file(self):
        (self.path / "folder").mkdir()
        cases = {
            "missing folder": self.path / "missing" / "words.txt",
            "a folder": self.path / "folder",
        }
        for why, target in cases.items():
            with self.subTest(why=why):
                windows = run_windows(["canon", "-o", windows_path(target)])
                linux = run_linux(["canon", "-o", str(target)])
                self.assertEqual(windows.returncode, 1)
                self.assertEqual(linux.returncode, 1)
                # The same message and the same reason after it, each naming the path its way.
                said = f"halvane-words: Cannot create file {target}".encode()
                self.assertTrue(linux.stderr.startswith(said + b": "), linux.stderr)
                reason = linux.stderr[len(said):]
                self.assertEqual(lf(windows.stderr),
                                 f"halvane-words: Cannot create file {windows_path(target)}".encode() + reason)
        self.assertEqual(sorted(p.name for p in self.path.iterdir()), ["folder"])
        self.assertEqual(list((self.path / "folder").iterdir()), [])

    def test_a_read_only_file_is_left_as_it_was(self):
        # Windows refuses to replace a read-only file; root on Linux would not, so only Wine runs.
        target = self.path / "kept.txt"
        target.write_bytes(b"kept\r\n")
        target.chmod(0o444)
        result = run_windows(["canon", "-o", windows_path(target)])
        self.assertEqual(result.returncode, 1)
        self.assertEqual(lf(result.stderr),
                         f"halvane-words: Cannot create file {windows_path(target)}: Permission denied\n".encode())
        self.assertEqual(target.read_bytes(), b"kept\r\n")
        self.assertEqual([p.name for p in self.path.iterdir()], ["kept.txt"])

    def test_full_standard_output_says_stream_write_error(self):
        with open("/dev/full", "wb") as full:
            windows = run_windows(["canon", "-n", "100000"], stdout=full)
            linux = run_linux(["canon", "-n", "100000"], stdout=full)
        self.assertEqual((windows.returncode, lf(windows.stderr)), (linux.returncode, linux.stderr))
        self.assertEqual(linux.returncode, 1)


class BadInputTest(unittest.TestCase):
    def test_same_status_and_message(self):
        cases = (
            [],
            ["klingon"],
            ["lumai", "--bogus"],
            ["lumai", "-n", "abc"],
            ["lumai", "-n", "-1"],
            ["lumai", "-s"],
            ["lumai", "-s", "18446744073709551616"],
            ["lumai", "-n", "1", "-n", "1"],
            ["lumai", "extra"],
        )
        for args in cases:
            with self.subTest(args=args):
                windows = run_windows(args)
                linux = run_linux(args)
                self.assertEqual(linux.returncode, 2)
                self.assertEqual(windows.returncode, 2)
                self.assertEqual(windows.stdout, b"")
                self.assertEqual(lf(windows.stderr), linux.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    WINDOWS_EXE, LINUX_TOOL, prefix = (os.path.abspath(arg) for arg in sys.argv[1:4])
    ENV = wine_environment(prefix)
    unittest.main(argv=[sys.argv[0], *sys.argv[4:]], verbosity=2)
