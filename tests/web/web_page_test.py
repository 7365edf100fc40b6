#!/usr/bin/env python3
"""The browser edition, opened from its folder in headless Chromium and used as a player would.

    web_page_test.py SITE LINUX_TOOL AXE_SCRIPT [unittest options]

A seeded link and a save are compared with the Linux build of halvane-words; the page is
audited with axe-core in the same browser. Exits 77 (skipped) when Chromium, its driver or
Selenium is missing.
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    webdriver = None

SKIPPED = 77
# The version and release date as the build shows them, from the same configure as the tool.
VERSION_LABEL = os.environ["HALVANE_VERSION_LABEL"]
SITE = LINUX_TOOL = AXE_SCRIPT = None
BROWSER = shutil.which("chromium")
DRIVER = shutil.which("chromedriver")
STYLE_FILES = {"canon": "zhorword", "extended": "zhorword", "lumai": "lumaiwrd"}


def tool_words(style, count, seed):
    out = subprocess.run([LINUX_TOOL, style, "--list", "-n", str(count), "-s", str(seed)],
                         capture_output=True, check=True, timeout=60).stdout
    return out.decode("ascii").splitlines()


def list_order(word):
    """The list's order: byte by byte, ASCII letters folded to lower case."""
    return word.lower()


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.downloads = tempfile.TemporaryDirectory()
        options = webdriver.ChromeOptions()
        options.binary_location = BROWSER
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                         "--window-size=1024,768", "--no-first-run"):
            options.add_argument(argument)
        options.add_experimental_option("prefs", {
            "download.default_directory": cls.downloads.name,
            "download.prompt_for_download": False,
        })
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        cls.driver = webdriver.Chrome(service=Service(DRIVER), options=options)
        cls.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": cls.downloads.name})
        cls.axe = pathlib.Path(AXE_SCRIPT).read_text(encoding="utf-8")

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.downloads.cleanup()

    def setUp(self):
        for old in pathlib.Path(self.downloads.name).iterdir():
            old.unlink()

    def tearDown(self):
        # Whatever the case did, the console must not show an error.
        errors = [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    # --- helpers -------------------------------------------------------------------------------

    def open(self, query=""):
        self.driver.get(pathlib.Path(SITE, "index.html").resolve().as_uri() + query)
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))

    def button(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def words(self):
        return self.driver.execute_script(
            "return Array.from(document.querySelectorAll('.word'), e => e.textContent)")

    def text(self, element_id):
        return self.button(element_id).text

    def downloaded(self, name):
        path = pathlib.Path(self.downloads.name, name)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if path.exists() and not any(p.suffix == ".crdownload" for p in path.parent.iterdir()):
                return path.read_bytes()
            time.sleep(0.05)
        self.fail(f"no download {name}; found {[p.name for p in path.parent.iterdir()]}")

    def audit(self, what):
        self.driver.execute_script(self.axe)
        violations = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document, {preload: false}).then(r => done(r.violations.map("
            "v => v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', '))));")
        self.assertEqual(violations, [], what)

    def assert_list_shape(self, words):
        self.assertEqual(words, sorted(words, key=list_order))
        self.assertEqual(len({w.lower() for w in words}), len(words), "a repeat, letter case ignored")

    # --- cases ---------------------------------------------------------------------------------

    def test_scripts_with_the_webassembly_weigh_under_200_kb(self):
        scripts = sum(path.stat().st_size for path in pathlib.Path(SITE).glob("*.js"))
        self.assertLess(scripts, 200_000)

    def test_page_loads_from_a_folder_with_the_windows_buttons_and_hints(self):
        self.open()
        self.assertEqual(self.driver.title, "Halvane Alien Word Generator")
        # The header and the About panel, filled in by the build.
        self.assertEqual(self.driver.execute_script(
            "return Array.from(document.querySelectorAll('.version'), e => e.textContent)"),
            [VERSION_LABEL, VERSION_LABEL])
        hints = {
            "make-canon": ("Make Zhor -- Canon", "Based on Ostrand/Velmark words"),
            "make-extended": ("Make Zhor -- Extended", "Based on Teodor's extended table"),
            "make-lumai": ("Make Lumai", "Based on Teodor's extended table"),
        }
        for element_id, (caption, hint) in hints.items():
            with self.subTest(button=element_id):
                self.assertEqual(self.text(element_id), caption)
                self.assertEqual(self.button(element_id).get_attribute("title"), hint)
                self.assertTrue(self.button(element_id).is_enabled())
        self.assertEqual(self.words(), [])
        for element_id in ("save", "clear", "copy", "copy-all"):
            self.assertFalse(self.button(element_id).is_enabled(), element_id)
        self.audit("empty page")

    def test_each_press_adds_a_batch_to_the_sorted_list(self):
        self.open()
        total = 0
        for element_id in ("make-lumai", "make-lumai", "make-canon", "make-extended"):
            self.button(element_id).click()
            words = self.words()
            self.assertGreater(len(words), total, element_id)
            self.assertLessEqual(len(words), total + 100, element_id)
            self.assert_list_shape(words)
            total = len(words)
        self.assertEqual(self.text("word-count"), f"({total})")
        self.button("clear").click()
        self.assertEqual(self.words(), [])
        self.button("make-canon").click()
        self.assertGreater(len(self.words()), 0)

    def test_a_seeded_link_gives_the_tools_list_for_each_style(self):
        cases = [(style, 1234, 7) for style in STYLE_FILES] + [("lumai", 100, 18446744073709551615),
                                                              ("canon", 5, 0)]
        for style, count, seed in cases:
            with self.subTest(style=style, count=count, seed=seed):
                self.open(f"?style={style}&count={count}&seed={seed}")
                self.assertEqual(self.words(), tool_words(style, count, seed))

    def test_save_downloads_the_list_with_cr_lf_named_after_the_last_button(self):
        for style, name in STYLE_FILES.items():
            with self.subTest(style=style):
                self.setUp()
                self.open(f"?style={style}&count=321&seed=42")
                self.button("save").click()
                with tempfile.TemporaryDirectory() as folder:
                    expected = pathlib.Path(folder, "expected.txt")
                    subprocess.run([LINUX_TOOL, style, "--list", "-n", "321", "-s", "42", "-o", str(expected)],
                                   check=True, timeout=60)
                    self.assertEqual(self.downloaded(f"{name}.txt"), expected.read_bytes())

        # Canon, then Lumai: the Lumai name, although the list holds words of both.
        self.setUp()
        self.open()
        self.button("make-canon").click()
        self.button("make-lumai").click()
        self.button("save").click()
        saved = self.downloaded("lumaiwrd.txt")
        self.assertEqual(saved, "".join(f"{w}\r\n" for w in self.words()).encode("ascii"))

    def test_a_bad_link_says_why_and_makes_nothing(self):
        cases = {
            "?style=klingon": 'unknown style "klingon"',
            "?style=lumai&count=abc": '"abc" is not a whole number',
            "?style=lumai&seed=-3": '"-3" is negative',
            "?style=lumai&count=100001": "at most 100000 words",
        }
        for query, message in cases.items():
            with self.subTest(query=query):
                self.open(query)
                self.assertIn(message, self.text("problem"))
                self.assertEqual(self.words(), [])
                self.assertTrue(self.button("make-lumai").is_enabled())

    def test_keyboard_alone_makes_moves_and_copies(self):
        self.open()
        self.button("make-extended").send_keys(Keys.ENTER)
        self.button("make-extended").send_keys(Keys.SPACE)
        words = self.words()
        self.assertGreater(len(words), 100)
        # Tab from the list's heading reaches the list, then the arrows move through it.
        self.button("words-heading").click()
        webdriver.ActionChains(self.driver).send_keys(Keys.TAB).perform()
        active = self.driver.switch_to.active_element
        self.assertEqual(active.text, words[0])
        active.send_keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN)
        active = self.driver.switch_to.active_element
        self.assertEqual(active.text, words[2])
        self.assertEqual(active.get_attribute("aria-current"), "true")
        active.send_keys(Keys.END)
        self.assertEqual(self.driver.switch_to.active_element.text, words[-1])
        self.assertTrue(self.button("copy").is_enabled())
        self.driver.switch_to.active_element.send_keys(Keys.CONTROL, "c")
        WebDriverWait(self.driver, 5).until(lambda d: self.text("status") == f"Copied {words[-1]}.")
        self.button("copy-all").send_keys(Keys.ENTER)
        WebDriverWait(self.driver, 5).until(lambda d: self.text("status") == f"Copied {len(words)} words.")
        self.audit("list with a current word")

    def test_about_panel_holds_the_about_texts_and_link(self):
        self.open()
        self.button("about").click()
        dialog = self.button("about-box")
        self.assertTrue(dialog.is_displayed())
        self.assertIn(VERSION_LABEL, dialog.text)
        self.assertIn("Disclaimer - please read before using this program:", dialog.text)
        link = dialog.find_element(By.TAG_NAME, "a")
        self.assertEqual(link.get_attribute("href"), "http://" + link.text)
        self.assertEqual(self.driver.switch_to.active_element.text, "Continue")
        self.audit("About panel open")
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertFalse(dialog.is_displayed())

    def test_phone_screen_shows_buttons_first_and_never_scrolls_sideways(self):
        self.driver.set_window_size(390, 844)
        try:
            self.open("?style=extended&count=2000&seed=5")
            layout = self.driver.execute_script(
                "const e = document.scrollingElement;"
                "const r = id => document.getElementById(id).getBoundingClientRect();"
                "return {wide: e.scrollWidth - e.clientWidth, button: r('make-canon'), list: r('word-list'),"
                "        view: window.innerWidth};")
            self.assertLessEqual(layout["wide"], 0)
            self.assertLess(layout["button"]["top"], layout["list"]["top"])
            self.assertLessEqual(layout["list"]["right"], layout["view"])
            self.assertGreaterEqual(layout["button"]["height"], 44, "a touch target")
            self.audit("phone screen")
        finally:
            self.driver.set_window_size(1024, 768)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    SITE, LINUX_TOOL, AXE_SCRIPT = sys.argv[1:4]
    if webdriver is None or BROWSER is None or DRIVER is None:
        print("skipped: needs chromium, chromium-driver and python3-selenium")
        sys.exit(SKIPPED)
    unittest.main(argv=[sys.argv[0], *sys.argv[4:]], verbosity=2)
