#!/usr/bin/env python3
"""The browser edition, opened from its folder in headless Chromium and used as a player would.

    web_page_test.py SITE LINUX_TOOL AXE_SCRIPT [unittest options]

A seeded link and a save are compared with the Linux build of halvane-words; the page is
audited with axe-core in the same browser. Exits 77 (skipped) when Chromium, its driver or
Selenium is missing.
"""
import functools
import http.server
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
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
# The policy README gives for strict hosts: the page must run under it without a console error.
STRICT_POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"
# Screens the page is used on at the table: (width, height, device pixel ratio, touch).
PHONES = {
    "small phone 320x568": (320, 568, 2, True),
    "Galaxy S5 360x640": (360, 640, 3, True),
    "iPhone 13 390x844": (390, 844, 3, True),
}

# Holds the page at each scheduler.yield until the test calls window.heldYield().
HOLD_AT_YIELD = """
window.heldYield = null;
scheduler.yield = () => new Promise((resolve) => { window.heldYield = resolve; });
"""


def tool_words(style, count, seed):
    out = subprocess.run([LINUX_TOOL, style, "--list", "-n", str(count), "-s", str(seed)],
                         capture_output=True, check=True, timeout=60).stdout
    return out.decode("ascii").splitlines()


def list_order(word):
    """The list's order: byte by byte, ASCII letters folded to lower case."""
    return word.lower()


class StrictHost:
    """The site served over http with the strict policy, on a port of its own, until stopped."""

    def __init__(self):
        class Handler(http.server.SimpleHTTPRequestHandler):
            def end_headers(self):
                self.send_header("Content-Security-Policy", STRICT_POLICY)
                self.send_header("Cache-Control", "no-cache")
                super().end_headers()

            def log_message(self, *args):
                pass

        Handler.extensions_map = {**Handler.extensions_map, ".webmanifest": "application/manifest+json",
                                  ".js": "text/javascript"}
        self.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=str(pathlib.Path(SITE).resolve())))
        self.url = f"http://127.0.0.1:{self.server.server_port}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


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

    def open(self, query="", site=None):
        self.driver.get((site or pathlib.Path(SITE, "index.html").resolve().as_uri()) + query)
        WebDriverWait(self.driver, 60).until(
            lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))

    def emulate(self, width, height, ratio, touch):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": touch})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})

    def end_emulation(self):
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def rect(self, selector):
        return self.driver.execute_script(
            "const r = document.querySelector(arguments[0]).getBoundingClientRect();"
            "return {top: r.top, bottom: r.bottom, left: r.left, right: r.right, height: r.height};", selector)

    def capture_clipboard(self):
        self.driver.execute_script(
            "window.copied = null;"
            "navigator.clipboard.writeText = async (text) => { window.copied = text; };")

    def copied(self):
        WebDriverWait(self.driver, 5).until(lambda d: d.execute_script("return window.copied !== null"))
        return self.driver.execute_script("return window.copied")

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
        """Neither violations nor items left for review."""
        self.driver.execute_script(self.axe)
        found = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "const why = n => [...n.any, ...n.all, ...n.none].map(c => c.message).join('; ');"
            "const named = list => list.map(v => v.id + ': ' + v.nodes.slice(0, 3).map("
            "    n => n.target.join(' ') + ' (' + why(n) + ')').join(', ') + (v.nodes.length > 3 ? ', ...' : ''));"
            # Words scrolled wholly or partly out of the list's box cannot be measured; those in
            # view, in the same colours, are.
            "const list = document.getElementById('word-list');"
            "const box = list.getBoundingClientRect();"
            "const hidden = e => e.matches('.word') && (e.getBoundingClientRect().top < box.top + list.clientTop"
            "    || e.getBoundingClientRect().bottom > box.top + list.clientTop + list.clientHeight);"
            "const measurable = v => ({...v, nodes: v.nodes.filter(n => !(v.id === 'color-contrast'"
            "                                     && hidden(document.querySelector(n.target[0]))))});"
            "axe.run(document, {preload: false}).then(r => done({violations: named(r.violations),"
            "    incomplete: named(r.incomplete.map(measurable).filter(v => v.nodes.length > 0))}));")
        self.assertEqual(found["violations"], [], what)
        self.assertEqual(found["incomplete"], [], what)

    def assert_list_shape(self, words):
        self.assertEqual(words, sorted(words, key=list_order))
        self.assertEqual(len({w.lower() for w in words}), len(words), "a repeat, letter case ignored")

    # --- cases ---------------------------------------------------------------------------------

    def test_the_whole_site_weighs_under_200_kb(self):
        site = sum(path.stat().st_size for path in pathlib.Path(SITE).iterdir())
        self.assertLess(site, 200_000)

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

    def test_each_press_adds_a_batch_to_the_sorted_list_and_says_both_counts(self):
        self.open()
        total = 0
        for element_id in ("make-lumai", "make-lumai", "make-canon", "make-extended"):
            self.button(element_id).click()
            words = self.words()
            self.assertGreater(len(words), total, element_id)
            self.assertLessEqual(len(words), total + 100, element_id)
            self.assert_list_shape(words)
            self.assertEqual(self.text("status"), f"{len(words) - total} new words, {len(words):,} in the list.")
            total = len(words)
        self.assertEqual(self.text("word-count"), f"({total})")
        self.button("clear").click()
        self.assertEqual(self.words(), [])
        self.button("make-canon").click()
        self.assertGreater(len(self.words()), 0)

    def test_a_100k_link_fills_in_list_order_and_presses_merge_in_place(self):
        # Every word stays in the document, one element of class "word" each, in list order.
        self.open("?style=extended&count=100000&seed=1")
        expected = tool_words("extended", 100000, 1)
        self.assertEqual(self.words(), expected)
        self.assertEqual(self.text("status"), f"{len(expected):,} words from the link.")
        for element_id in ("make-canon", "make-lumai", "make-extended"):
            self.button(element_id).click()
        words = self.words()
        self.assertGreater(len(words), len(expected))
        self.assert_list_shape(words)
        # The page's rows and the core's list agree word for word after the merges.
        self.button("save").click()
        self.assertEqual(self.downloaded("zhorword.txt"), "".join(f"{w}\r\n" for w in words).encode("ascii"))
        # A click and the arrows find a word's row among 100,000 (the last press's words included).
        for row in (0, 1, len(words) // 2, len(words) - 2):
            with self.subTest(row=row):
                item = self.driver.execute_script("return document.querySelectorAll('.word')[arguments[0]]", row)
                self.driver.execute_script("arguments[0].scrollIntoView(); arguments[0].click()", item)
                self.driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN)
                self.assertEqual(self.driver.switch_to.active_element.text, words[row + 1])
                self.driver.switch_to.active_element.send_keys(Keys.ARROW_UP, Keys.ARROW_UP)
                self.assertEqual(self.driver.switch_to.active_element.text, words[max(0, row - 1)])

    def test_a_seeded_link_gives_the_tools_list_for_each_style(self):
        # The list takes a link's words in chunks of 128: lists of exactly two and four chunks
        # (canon 263 and extended 513 attempts, seed 7) and lists that end inside one.
        cases = [(style, 1234, 7) for style in STYLE_FILES] + [("lumai", 100, 18446744073709551615),
                                                              ("canon", 5, 0), ("canon", 263, 7),
                                                              ("extended", 513, 7)]
        for style, count, seed in cases:
            with self.subTest(style=style, count=count, seed=seed):
                expected = tool_words(style, count, seed)
                if (style, count) in (("canon", 263), ("extended", 513)):
                    self.assertIn(len(expected), (256, 512), "the fixture lost its whole slices")
                self.open(f"?style={style}&count={count}&seed={seed}")
                self.assertEqual(self.words(), expected)

    def test_during_a_links_fill_the_list_buttons_wait_and_no_word_is_lost_or_doubled(self):
        # The page lets the browser draw between slices of a fill through scheduler.yield; held
        # there, the fill stops at a known step while the test acts as an impatient player would.
        hold = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": HOLD_AT_YIELD})
        try:
            expected = tool_words("extended", 20000, 1)
            self.driver.get(pathlib.Path(SITE, "index.html").resolve().as_uri() + "?style=extended&count=20000&seed=1")
            holds = {"making": 0, "listing": 0}
            while True:
                WebDriverWait(self.driver, 60).until(lambda d: d.execute_script(
                    "return window.heldYield !== null || document.body.dataset.ready === 'true'"))
                if self.driver.execute_script("return document.body.dataset.ready === 'true'"):
                    break
                shown = self.driver.execute_script("return document.querySelectorAll('.word').length")
                phase = "listing" if shown else "making"
                holds[phase] += 1
                if phase == "listing" and holds[phase] == 1:
                    self.assertEqual(self.words(), expected[:shown])
                    # The keyboard already moves in the words shown.
                    self.driver.execute_script("document.querySelectorAll('.word')[1].click()")
                    self.driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN)
                    self.assertEqual(self.driver.switch_to.active_element.text, expected[2])
                if holds[phase] == 1:
                    # Every button that changes or takes the list is off: a click does nothing.
                    for element_id in ("make-canon", "make-extended", "make-lumai", "clear", "save", "copy-all"):
                        self.assertFalse(self.button(element_id).is_enabled(), element_id)
                        self.driver.execute_script("document.getElementById(arguments[0]).click()", element_id)
                    self.assertEqual(self.text("status"), "Making the link's words…")
                    self.assertEqual(self.text("problem"), "")
                self.driver.execute_script("const go = window.heldYield; window.heldYield = null; go();")
            self.assertGreater(holds["making"], 0)
            self.assertGreater(holds["listing"], 1)
            self.assertEqual(self.words(), expected)
            self.assertEqual(self.text("status"), f"{len(expected):,} words from the link.")
            self.assertEqual(self.text("problem"), "")
            self.button("save").click()
            self.assertEqual(self.downloaded("zhorword.txt"), "".join(f"{w}\r\n" for w in expected).encode("ascii"))
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", hold)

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

    def test_a_bad_link_says_why_in_the_pages_words_and_makes_nothing(self):
        count_range = "is not a whole number from 0 to 100,000"
        seed_range = "is not a whole number from 0 to 18446744073709551615"
        cases = {
            "?style=klingon": 'the style "klingon" is not one of canon, extended and lumai',
            "?style=": 'the style "" is not one of',
            "?style=" + "x" * 206: 'the style "' + "x" * 40 + '…" is not one of',
            "?style=canon%00junk": 'the style "canon\\x00junk" is not one of',
            "?style=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E": 'the style "<img src=x onerror=alert(1)>"',
            "?style=lumai&count=abc": f'the count "abc" {count_range}',
            "?style=lumai&count=-3": f'the count "-3" {count_range}',
            "?style=lumai&count=100001": f'the count "100001" {count_range}',
            "?style=lumai&count=1000000001": f'the count "1000000001" {count_range}',
            "?style=lumai&count=5%00": f'the count "5\\x00" {count_range}',
            "?style=lumai&count=%2B5": f'the count "+5" {count_range}',
            "?style=lumai&seed=-3": f'the seed "-3" {seed_range}',
            "?style=lumai&seed=18446744073709551616": f'the seed "18446744073709551616" {seed_range}',
            "?style=lumai&seed=" + "9" * 1_000_000: 'the seed "' + "9" * 40 + f'…" {seed_range}',
        }
        self.emulate(*PHONES["small phone 320x568"])
        try:
            for query, message in cases.items():
                with self.subTest(query=query[:60]):
                    self.open(query)
                    shown = self.text("problem")
                    self.assertIn(message, shown)
                    self.assertTrue(shown.startswith("This link cannot fill the list: "), shown)
                    self.assertLess(len(shown), 200, "a value quoted whole")
                    self.assertNotIn("--", shown, "an option of the tool")
                    self.assertEqual(self.words(), [])
                    self.assertTrue(self.button("make-lumai").is_enabled())
                    self.assertEqual(self.driver.execute_script("return document.images.length"), 0)
                    self.assertLessEqual(self.driver.execute_script(
                        "return document.scrollingElement.scrollWidth - window.innerWidth"), 0, "wider than a phone")
        finally:
            self.end_emulation()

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
        self.capture_clipboard()
        self.driver.switch_to.active_element.send_keys(Keys.CONTROL, "c")
        self.assertEqual(self.copied(), words[-1])
        self.assertEqual(self.text("status"), f"Copied {words[-1]}.")
        # Copy All: one word a line with LF ends, as the window's Copy All.
        self.capture_clipboard()
        self.button("copy-all").send_keys(Keys.ENTER)
        self.assertEqual(self.copied(), "".join(f"{w}\n" for w in words))
        self.assertEqual(self.text("status"), f"Copied {len(words)} words.")
        self.audit("list with a current word")
        # Clear List turns itself off: the keyboard lands on the first make button, not the page.
        self.button("clear").send_keys(Keys.ENTER)
        self.assertEqual(self.words(), [])
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "make-canon")
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertGreater(len(self.words()), 0)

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

    def test_on_a_phone_a_press_shows_words_on_the_first_screen(self):
        for phone, screen in PHONES.items():
            with self.subTest(phone=phone):
                self.emulate(*screen)
                try:
                    self.open()
                    self.button("make-extended").click()
                    layout = self.driver.execute_script(
                        "const box = e => { const r = e.getBoundingClientRect();"
                        "                   return {top: r.top, bottom: r.bottom, height: r.height}; };"
                        "return {wide: document.scrollingElement.scrollWidth - window.innerWidth,"
                        "        screen: window.innerHeight,"
                        "        makers: Array.from(document.querySelectorAll('button[data-style]'), box),"
                        "        status: box(document.getElementById('status')),"
                        "        rows: Array.from(document.querySelectorAll('.word'), box).slice(0, 50)};")
                    self.assertLessEqual(layout["wide"], 0, "wider than the screen")
                    for button in layout["makers"]:
                        self.assertGreaterEqual(button["top"], 0)
                        self.assertLessEqual(button["bottom"], layout["screen"], "a make button out of reach")
                        self.assertGreaterEqual(button["height"], 44, "a touch target")
                    self.assertLessEqual(layout["status"]["bottom"], layout["screen"])
                    seen = [row for row in layout["rows"] if row["bottom"] <= layout["screen"]]
                    self.assertGreaterEqual(len(seen), 10, "words on the first screen")
                    self.assertGreaterEqual(min(row["height"] for row in layout["rows"]), 24, "rows a finger can hit")
                    self.audit(phone)
                finally:
                    self.end_emulation()

    def test_on_a_strict_host_it_installs_keeps_its_files_and_works_offline(self):
        host = StrictHost()
        try:
            self.open(site=host.url + "index.html")
            self.driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "navigator.serviceWorker.ready.then(() => done());")
            self.assertEqual(self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"],
                             [])
        finally:
            host.stop()
        # No network at all: the page, a seeded link, a press and a save still work.
        self.open(site=host.url + "index.html", query="?style=lumai&count=300&seed=2002")
        self.assertEqual(self.words(), tool_words("lumai", 300, 2002))
        self.button("make-canon").click()
        words = self.words()
        self.assertGreater(len(words), 300)
        self.button("save").click()
        self.assertEqual(self.downloaded("zhorword.txt"), "".join(f"{w}\r\n" for w in words).encode("ascii"))


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    SITE, LINUX_TOOL, AXE_SCRIPT = sys.argv[1:4]
    if webdriver is None or BROWSER is None or DRIVER is None:
        print("skipped: needs chromium, chromium-driver and python3-selenium")
        sys.exit(SKIPPED)
    unittest.main(argv=[sys.argv[0], *sys.argv[4:]], verbosity=2)
