#!/usr/bin/env python3
"""The Windows build of halvane-words, run under Wine, against the Linux build of the same sources.

    wine_tool_test.py WINDOWS_EXE LINUX_TOOL WINEPREFIX [unittest options]

Every case that both can run runs both executables with the same arguments: the words, the files
and the exit statuses must be the same. Windows ends standard output's lines with CR LF; the saved
list has CR LF on both. Where Windows differs (its names, devices, console, Ctrl+C, the system's
own words for an error, the resources in the .exe), the Windows tool is held to what Windows
users expect.
"""
import fcntl
import os
import pathlib
import pty
import re
import select
import signal
import subprocess
import struct
import sys
import tempfile
import termios
import time
import unittest
import xml.etree.ElementTree as ElementTree

import pe_resources

WINDOWS_EXE = LINUX_TOOL = None
STYLES = ("canon", "extended", "lumai")
TIMEOUT = 60
SOURCE_ROOT = pathlib.Path(__file__).resolve().parents[2]
# What Windows gives a console program that Ctrl+C ends; Wine hands its low byte to Unix.
STATUS_CONTROL_C_EXIT = 0xC000013A
# Words enough to run for minutes: a run that ends without being stopped fails its case.
ENDLESS = "1000000000"
# A failure's one line: the message, then the system's reason.
REASON = r": [^\r\n:][^\r\n]*\r?\n"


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


def start_windows(args, cwd=None, stdout=subprocess.DEVNULL, exe=None):
    """The Windows tool in a process group of its own, as a terminal starts a command."""
    err = tempfile.TemporaryFile()
    process = subprocess.Popen(["wine", exe or WINDOWS_EXE, *args], env=ENV, cwd=cwd, stdin=subprocess.DEVNULL,
                               stdout=stdout, stderr=err, start_new_session=True)
    process.err = err
    return process


def finish(process):
    """The status and standard error of a started process, once it has ended."""
    try:
        status = process.wait(timeout=TIMEOUT)
    finally:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
    with process.err:
        process.err.seek(0)
        return status, process.err.read()


def wait_until(condition, what):
    """Polls for a state of the files, not for time to pass: a state that never comes fails."""
    deadline = time.monotonic() + TIMEOUT
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("never came: " + what)
        time.sleep(0.02)


def run_windows_on_console(args, cwd=None):
    """The Windows tool with a terminal for its console, as a person at one runs it; what the
    terminal shows, with the console's cursor and colour sequences taken out."""
    master, slave = pty.openpty()
    # Wide enough that no line of the tool's wraps.
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 400, 0, 0))
    # A UTF-8 terminal, which Wine's console writes to in UTF-8.
    env = dict(ENV, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    process = subprocess.Popen(["wine", WINDOWS_EXE, *args], env=env, cwd=cwd, stdin=slave, stdout=slave,
                               stderr=slave, start_new_session=True)
    os.close(slave)
    shown = b""
    try:
        while select.select([master], [], [], TIMEOUT)[0]:
            try:
                data = os.read(master, 65536)
            except OSError:  # the terminal has no writer left
                break
            if not data:
                break
            shown += data
        status = process.wait(timeout=TIMEOUT)
    finally:
        os.close(master)
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
    return status, re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", shown).replace(b"\r", b"")


def temporary_files(folder):
    return [p.name for p in pathlib.Path(folder).iterdir() if p.name.startswith(".halvane-")]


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

    def test_slash_question_mark_shows_the_help(self):
        expected = run_linux(["--help"]).stdout
        for args in (["/?"], ["lumai", "-n", "5", "/?"]):
            with self.subTest(args=args):
                result = run_windows(args)
                self.assertEqual((result.returncode, lf(result.stdout), result.stderr), (0, expected, b""))

    def test_help_version_and_counts_say_the_same(self):
        for args in (["--help"], ["--version"], ["extended", "--possible"], ["lumai", "-n", "0"]):
            with self.subTest(args=args):
                windows = run_windows(args)
                linux = run_linux(args)
                self.assertEqual(windows.returncode, linux.returncode)
                self.assertEqual(lf(windows.stdout), linux.stdout)


class InFolder(unittest.TestCase):
    """Each case in a fresh folder of its own."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.path = pathlib.Path(self.folder.name)

    def tearDown(self):
        self.folder.cleanup()


class FileTest(InFolder):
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
        # Each with a word that the system's sentence for it has on Windows and under Wine alike.
        cases = {
            "missing folder": (self.path / "missing" / "words.txt", "path"),
            "a folder": (self.path / "folder", "denied"),
        }
        for why, (target, word) in cases.items():
            with self.subTest(why=why):
                windows = run_windows(["canon", "-o", windows_path(target)])
                linux = run_linux(["canon", "-o", str(target)])
                self.assertEqual(windows.returncode, 1)
                self.assertEqual(linux.returncode, 1)
                # The same message, each naming the path its way, then its own system's reason.
                said = f"halvane-words: Cannot create file {target}".encode()
                self.assertRegex(linux.stderr, re.escape(said) + REASON.encode())
                said = f"halvane-words: Cannot create file {windows_path(target)}".encode()
                self.assertRegex(windows.stderr, b"^" + re.escape(said) + REASON.encode() + b"$")
                self.assertIn(word, windows.stderr.decode().lower())
        self.assertEqual(sorted(p.name for p in self.path.iterdir()), ["folder"])
        self.assertEqual(list((self.path / "folder").iterdir()), [])

    def test_a_read_only_file_is_left_as_it_was(self):
        # Windows refuses to replace a read-only file; root on Linux would not, so only Wine runs.
        target = self.path / "kept.txt"
        target.write_bytes(b"kept\r\n")
        target.chmod(0o444)
        result = run_windows(["canon", "-o", windows_path(target)])
        self.assertEqual(result.returncode, 1)
        said = f"halvane-words: Cannot create file {windows_path(target)}".encode()
        self.assertRegex(result.stderr, b"^" + re.escape(said) + REASON.encode() + b"$")
        self.assertIn("denied", result.stderr.decode().lower())
        self.assertEqual(target.read_bytes(), b"kept\r\n")
        self.assertEqual([p.name for p in self.path.iterdir()], ["kept.txt"])

    def test_full_standard_output_says_stream_write_error(self):
        with open("/dev/full", "wb") as full:
            windows = run_windows(["canon", "-n", "100000"], stdout=full)
            linux = run_linux(["canon", "-n", "100000"], stdout=full)
        self.assertEqual((windows.returncode, linux.returncode), (1, 1))
        self.assertEqual(linux.stderr, b"halvane-words: Stream write error: No space left on device\n")
        self.assertRegex(windows.stderr, b"^halvane-words: Stream write error" + REASON.encode() + b"$")
        self.assertIn("disk", windows.stderr.decode().lower())

class WindowsNamesTest(InFolder):
    """Names as Windows users give them: any letters, devices, and names Windows cannot hold."""

    def test_names_outside_the_code_page_are_saved_and_named_in_messages(self):
        args = ["lumai", "-n", "40", "-s", "3"]
        expected = self.path / "expected.txt"
        self.assertEqual(run_linux([*args, "-o", str(expected)]).returncode, 0)
        (self.path / "日本").mkdir()
        for name in ("日本/単語.txt", "Ωmega ünïcode 😀.txt", "é.txt"):
            with self.subTest(name=name):
                target = self.path / name
                result = run_windows([*args, "-o", windows_path(target)])
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                self.assertEqual(target.read_bytes(), expected.read_bytes())
        # Standard error is a file here: the message is UTF-8, and names the file as given.
        missing = self.path / "nowhere 日本" / "é.txt"
        result = run_windows([*args, "-o", windows_path(missing)])
        self.assertEqual(result.returncode, 1)
        said = f"halvane-words: Cannot create file {windows_path(missing)}".encode()
        self.assertRegex(result.stderr, b"^" + re.escape(said) + REASON.encode() + b"$")
        self.assertEqual(temporary_files(self.path) + temporary_files(self.path / "日本"), [])

    def test_devices_are_written_through(self):
        for name in ("NUL", "nul", "\\\\.\\NUL"):
            with self.subTest(name=name):
                result = run_windows(["canon", "-n", "20000", "-o", name], cwd=self.folder.name)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, b"", b""))
                self.assertEqual(list(self.path.iterdir()), [])

    def test_names_windows_cannot_hold_are_refused_before_any_word(self):
        # Ten gigabytes of words: a tool that made them first would not end within the timeout.
        for name in ("a|b.txt", "a<b.txt", "a>b.txt", 'a"b.txt', "a?b.txt", "a*b.txt"):
            with self.subTest(name=name):
                result = run_windows(["canon", "-n", ENDLESS, "-o", name], cwd=self.folder.name)
                self.assertEqual(result.returncode, 1)
                said = f"halvane-words: Cannot create file {name}".encode()
                self.assertRegex(result.stderr, b"^" + re.escape(said) + REASON.encode() + b"$")
                self.assertEqual(list(self.path.iterdir()), [])


class ConsoleTest(unittest.TestCase):
    """What a person at a Windows console sees."""

    def test_messages_show_every_letter(self):
        with tempfile.TemporaryDirectory() as folder:
            missing = windows_path(pathlib.Path(folder, "nowhere", "é 日本.txt"))
            status, shown = run_windows_on_console(["canon", "-o", missing])
        self.assertEqual(status, 1)
        self.assertRegex(shown, b"^halvane-words: Cannot create file " + re.escape(missing.encode())
                         + b": [^\n]+\n$")

    def test_con_writes_the_words_to_the_console(self):
        status, shown = run_windows_on_console(["lumai", "-n", "30", "-s", "4", "-o", "CON"])
        self.assertEqual(status, 0)
        self.assertEqual(shown, run_linux(["lumai", "-n", "30", "-s", "4"]).stdout)


class InterruptTest(unittest.TestCase):
    """Ctrl+C as Wine delivers it from a terminal: SIGINT to the process group, which Wine turns
    into the console's Ctrl+C event; and a kill, which no handler sees."""

    def test_an_interrupted_or_killed_save_leaves_the_old_file_and_nothing_else(self):
        cases = (
            # While the words are written: the temporary file has grown past a megabyte.
            ("Ctrl+C while writing", ["canon", "-n", ENDLESS], 1 << 20, signal.SIGINT,
             STATUS_CONTROL_C_EXIT & 0xFF),
            # While --list makes its words, before any is written: the file is there, empty.
            ("Ctrl+C while making the list", ["lumai", "--list", "-n", ENDLESS], 0, signal.SIGINT,
             STATUS_CONTROL_C_EXIT & 0xFF),
            ("killed while writing", ["canon", "-n", ENDLESS], 1 << 20, signal.SIGKILL, -signal.SIGKILL),
        )
        for why, args, least, sent, expected_status in cases:
            with self.subTest(why=why), tempfile.TemporaryDirectory() as folder:
                path = pathlib.Path(folder)
                target = path / "words.txt"
                target.write_bytes(b"the old list\r\n")
                process = start_windows([*args, "-o", windows_path(target)])
                try:
                    wait_until(lambda: any((path / name).stat().st_size >= least for name in temporary_files(path)),
                               "a temporary file of %d bytes" % least)
                finally:
                    os.killpg(process.pid, sent)
                status, err = finish(process)
                self.assertEqual((status, err), (expected_status, b""))
                self.assertEqual(target.read_bytes(), b"the old list\r\n")
                # Wine's server closes a killed process's files just after it has gone.
                wait_until(lambda: temporary_files(path) == [], "the temporary file removed")
                self.assertEqual([p.name for p in path.iterdir()], ["words.txt"])

    def test_ctrl_c_on_standard_output_ends_with_the_same_status(self):
        with tempfile.TemporaryFile() as out:
            process = start_windows(["canon", "-n", ENDLESS], stdout=out)
            try:
                wait_until(lambda: os.fstat(out.fileno()).st_size > 0, "the first words")
            finally:
                os.killpg(process.pid, signal.SIGINT)
            self.assertEqual(finish(process), (STATUS_CONTROL_C_EXIT & 0xFF, b""))


class HeldStepTest(unittest.TestCase):
    """The one place where Ctrl+C waits: while a save's temporary file is made and marked, or
    takes the target's name. A small program holds that step, as a save does, and is sent
    Ctrl+C while it holds it."""

    COMPILER = "x86_64-w64-mingw32-g++-posix"

    def test_ctrl_c_waits_for_a_held_step_then_ends_the_process(self):
        with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryFile() as out:
            probe = pathlib.Path(folder, "interrupt_probe.exe")
            subprocess.run([self.COMPILER, "-std=c++20", "-O1", "-static", "-I", str(SOURCE_ROOT),
                            str(SOURCE_ROOT / "tests" / "windows" / "interrupt_probe.cpp"),
                            str(SOURCE_ROOT / "filesave" / "console_interrupt_windows.cpp"), "-o", str(probe)],
                           check=True)
            process = start_windows([], stdout=out, exe=str(probe))
            try:
                wait_until(lambda: os.fstat(out.fileno()).st_size > 0, "the step held")
            finally:
                os.killpg(process.pid, signal.SIGINT)
            status, err = finish(process)
            out.seek(0)
            self.assertEqual((out.read(), status, err),
                             (b"holding\r\nheld\r\nsurvived\r\n", STATUS_CONTROL_C_EXIT & 0xFF, b""))


class ClosedReaderTest(unittest.TestCase):
    def test_a_reader_that_stops_early_ends_the_tool_quietly(self):
        process = start_windows(["canon", "-n", ENDLESS], stdout=subprocess.PIPE)
        lines = [process.stdout.readline() for _ in range(2)]
        process.stdout.close()  # as "| head -2" does
        status, err = finish(process)
        self.assertTrue(all(line.endswith(b"\r\n") for line in lines), lines)
        self.assertEqual((status, err), (1, b""))


class ResourcesTest(unittest.TestCase):
    """What Windows shows of the .exe (Properties, Explorer) and how it runs it."""

    @classmethod
    def setUpClass(cls):
        cls.image = pe_resources.Image(pathlib.Path(WINDOWS_EXE).read_bytes())
        cls.resources = cls.image.resources()
        cls.version = run_linux(["--version"]).stdout.decode().strip()

    def test_only_system_dlls_are_needed(self):
        self.assertEqual(sorted(name.lower() for name in self.image.imported_dlls()), ["kernel32.dll", "msvcrt.dll"])

    def test_version_information_is_the_project_version(self):
        info = self.resources[(pe_resources.RT_VERSION, 1)]
        numbers = ".".join((self.version.split(".") + ["0"] * 4)[:4])
        self.assertEqual(pe_resources.fixed_versions(info), (numbers, numbers))
        strings = pe_resources.version_strings(info)
        self.assertEqual((strings.get("FileVersion"), strings.get("ProductVersion")), (self.version, self.version))
        self.assertEqual(strings.get("OriginalFilename"), "halvane-words.exe")
        self.assertTrue(strings.get("FileDescription"))

    def test_manifest_asks_for_utf8_long_paths_and_names_the_systems(self):
        manifest = ElementTree.fromstring(self.resources[(pe_resources.RT_MANIFEST, 1)])
        settings = "{http://schemas.microsoft.com/SMI/%s/WindowsSettings}"
        self.assertEqual(manifest.find(".//" + settings % "2019" + "activeCodePage").text, "UTF-8")
        self.assertEqual(manifest.find(".//" + settings % "2016" + "longPathAware").text, "true")
        compatibility = "{urn:schemas-microsoft-com:compatibility.v1}"
        systems = {os_.get("Id") for os_ in manifest.iter(compatibility + "supportedOS")}
        self.assertIn("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", systems)  # Windows 10 and 11
        self.assertIn("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", systems)  # Windows 7
        level = manifest.find(".//{urn:schemas-microsoft-com:asm.v3}requestedExecutionLevel")
        self.assertEqual(level.get("level"), "asInvoker")
        identity = manifest.find("{urn:schemas-microsoft-com:asm.v1}assemblyIdentity")
        self.assertEqual(identity.get("version"), ".".join((self.version.split(".") + ["0"] * 4)[:4]))

    def test_icon_is_the_programs_icon(self):
        groups = [data for (kind, _), data in self.resources.items() if kind == pe_resources.RT_GROUP_ICON]
        self.assertEqual(len(groups), 1)
        images = [self.resources[(pe_resources.RT_ICON, icon_id)]
                  for icon_id, _ in pe_resources.group_icon_ids(groups[0])]
        expected = pe_resources.ico_images((SOURCE_ROOT / "app" / "icons" / "zhorword.ico").read_bytes())
        self.assertEqual(images, expected)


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
