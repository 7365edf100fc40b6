#!/usr/bin/env python3
"""The browser edition with a big list, in headless Chromium, beside the native tool.

    web_page_bench.py SITE LINUX_TOOL [--repetitions=N] [--benchmark_min_time=T]

Reports, for a link of 100,000 extended words (seed 1):
  native tool      halvane-words making the same list, wall and processor time;
  page fill        from the start of the page's navigation until the filled list has been drawn
                   and the page answers input;
  arrow key        from a key press in the middle of the list until the next frame is drawn;
  make press       from a click on a make button until the next frame is drawn.
Wall time is measured in the page (event time to the first task after the frame); processor
time is the browser's processes' user and system time over the same step (from /proc), and the
renderer's main-thread task time as Chromium counts it (Performance.getMetrics). Each figure is
the median of the repetitions. --benchmark_min_time (as the other benchmarks take it) asks for a
single short run. Exits 77 (skipped) when Chromium, its driver or Selenium is missing.
"""
import os
import pathlib
import resource
import shutil
import statistics
import subprocess
import sys
import time

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    webdriver = None

SKIPPED = 77
STYLE, COUNT, SEED = "extended", 100_000, 1
TICKS = os.sysconf("SC_CLK_TCK")

# Arms a one-shot measurement of the next event of a type: from the event's time stamp until the
# first task after the frame that shows its effect, and until the page's own handlers are done.
ARM = """
window.benchResult = null;
const type = arguments[0];
const start = (event) => {
    const began = event.timeStamp;
    window.addEventListener(type, () => {
        const handled = performance.now();
        requestAnimationFrame(() => setTimeout(() => {
            window.benchResult = {handler: handled - began, frame: performance.now() - began};
        }, 0));
    }, {once: true});
};
window.addEventListener(type, start, {capture: true, once: true});
"""

AFTER_FRAME = """
const done = arguments[arguments.length - 1];
requestAnimationFrame(() => setTimeout(() => done(performance.now()), 0));
"""


def descendants(root):
    """The process ids under root, root included."""
    parents = {}
    for stat in pathlib.Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parents.setdefault(int(fields[1]), []).append(int(stat.parent.name))
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(parents.get(pid, []))
    return found


def processor_seconds(root):
    total = 0
    for pid in descendants(root):
        try:
            fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        total += int(fields[11]) + int(fields[12])  # utime, stime
    return total / TICKS


class Browser:
    def __init__(self):
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium")
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                         "--window-size=1024,768", "--no-first-run"):
            options.add_argument(argument)
        self.service = Service(shutil.which("chromedriver"))
        self.driver = webdriver.Chrome(service=self.service, options=options)
        self.driver.execute_cdp_cmd("Performance.enable", {})

    def quit(self):
        self.driver.quit()

    def cpu(self):
        return processor_seconds(self.service.process.pid)

    def main_thread(self):
        metrics = self.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
        return next(m["value"] for m in metrics if m["name"] == "TaskDuration")

    def step(self, action):
        """Runs action; returns (wall ms from action's own figure, browser cpu ms, main-thread ms)."""
        cpu, task = self.cpu(), self.main_thread()
        wall = action()
        return wall, (self.cpu() - cpu) * 1000, (self.main_thread() - task) * 1000

    def wait_result(self):
        WebDriverWait(self.driver, 60, poll_frequency=0.01).until(
            lambda d: d.execute_script("return window.benchResult !== null"))
        return self.driver.execute_script("return window.benchResult")


def native_run(tool):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run([tool, STYLE, "--list", "-n", str(COUNT), "-s", str(SEED)], stdout=subprocess.DEVNULL,
                   check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall * 1000, cpu * 1000, None


def page_fill(browser, url):
    def action():
        browser.driver.get("about:blank")
        browser.driver.get(url)
        WebDriverWait(browser.driver, 120, poll_frequency=0.01).until(
            lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))
        return browser.driver.execute_async_script(AFTER_FRAME)

    # A fresh page each time: the main-thread counter belongs to the page, so only the processor
    # figure is taken across the navigation.
    cpu = browser.cpu()
    wall = action()
    return wall, (browser.cpu() - cpu) * 1000, None


def arrow_key(browser):
    def action():
        browser.driver.execute_script(ARM, "keydown")
        browser.driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN)
        return browser.wait_result()["frame"]

    return browser.step(action)


def make_press(browser):
    button = browser.driver.find_element(By.ID, "make-lumai")

    def action():
        browser.driver.execute_script(ARM, "click")
        button.click()
        return browser.wait_result()["frame"]

    return browser.step(action)


def report(name, runs):
    walls = [run[0] for run in runs]
    cpus = [run[1] for run in runs]
    tasks = [run[2] for run in runs if run[2] is not None]
    task = f"{statistics.median(tasks):10.1f} ms" if tasks else f"{'-':>13}"
    print(f"{name:<32}{statistics.median(walls):10.1f} ms{statistics.median(cpus):10.1f} ms{task}"
          f"{len(runs):>6}", flush=True)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    site, tool = sys.argv[1:3]
    repetitions = 5
    for argument in sys.argv[3:]:
        if argument.startswith("--repetitions="):
            repetitions = int(argument.split("=", 1)[1])
        elif argument.startswith("--benchmark_min_time="):
            repetitions = 1
    if webdriver is None or not shutil.which("chromium") or not shutil.which("chromedriver"):
        print("skipped: needs chromium, chromium-driver and python3-selenium")
        return SKIPPED
    url = pathlib.Path(site, "index.html").resolve().as_uri() + f"?style={STYLE}&count={COUNT}&seed={SEED}"
    print(f"{COUNT:,} {STYLE} words, seed {SEED}; median of {repetitions}")
    print(f"{'step':<32}{'wall':>13}{'processor':>13}{'main thread':>13}{'runs':>6}")
    report("native tool, the same list", [native_run(tool) for _ in range(repetitions)])
    browser = Browser()
    try:
        report("page fill from the link", [page_fill(browser, url) for _ in range(repetitions)])
        words = browser.driver.execute_script("return document.querySelectorAll('.word').length")
        browser.driver.execute_script(
            "const item = document.querySelectorAll('.word')[arguments[0]];"
            "item.scrollIntoView({block: 'center'}); item.click();", words // 2)
        report(f"arrow key at {words:,} words", [arrow_key(browser) for _ in range(repetitions * 4)])
        report(f"make press from {words:,} words", [make_press(browser) for _ in range(repetitions * 4)])
    finally:
        browser.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
