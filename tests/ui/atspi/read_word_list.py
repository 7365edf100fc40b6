#!/usr/bin/python3
"""Drives the real program as a screen reader user would, through the accessibility bus.

Starts zhorword with a fresh, empty HOME, finds its About box, presses "Continue" and then
"Make Zhor -- Canon" through their accessible actions, and reads the word list's rows. Checks
that the main window has the keyboard focus without a window manager, that the windows' X11
class is the desktop entry's StartupWMClass, and that nothing was written under HOME.

    read_word_list.py ZHORWORD DESKTOP_ENTRY
Exits 77 (skipped) when python3-pyatspi is missing.
"""
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # the source folder stays as it is
from atspi_client import (ABOUT_CAPTION, MAIN_CAPTION_START, Program, fail, find, focused, press, pyatspi,
                          the_program, wait_for)


def window_class(caption):
    if shutil.which("xprop") is None:
        return None
    shown = subprocess.run(["xprop", "-name", caption, "WM_CLASS"], capture_output=True, text=True, timeout=10)
    match = re.search(r'= "([^"]*)", "([^"]*)"', shown.stdout)
    return match.group(2) if match else None


def startup_wm_class(desktop_entry):
    with open(desktop_entry, encoding="utf-8") as entry:
        for line in entry:
            if line.startswith("StartupWMClass="):
                return line.rstrip("\n").split("=", 1)[1]
    return None


def main():
    program, desktop_entry = sys.argv[1], sys.argv[2]
    running = Program(program)
    try:
        application = wait_for("program on the accessibility bus", the_program)
        about = wait_for("About box", lambda: find(application, pyatspi.ROLE_DIALOG, ABOUT_CAPTION))
        # The 3-D title is made before any other window: it must be text to a reader all the same.
        if find(about, pyatspi.ROLE_LABEL, "Halvane Alien Word Gen") is None:
            fail("the About box's title is not read as a label")
        press(wait_for("Continue button", lambda: find(about, pyatspi.ROLE_PUSH_BUTTON, "Continue")))

        main_window = wait_for("main window", lambda: find(application, pyatspi.ROLE_FRAME,
                                                            name_start=MAIN_CAPTION_START))
        canon = wait_for("Make Zhor -- Canon", lambda: find(main_window, pyatspi.ROLE_PUSH_BUTTON,
                                                             "Make Zhor -- Canon"))
        # With no window manager to give it, the window takes the keyboard focus itself.
        wait_for("keyboard focus on the first button", lambda: focused(canon))

        words_list = wait_for("word list", lambda: find(main_window, pyatspi.ROLE_LIST, "Words"))
        if words_list.childCount != 0:
            fail("the list holds %d rows before any button" % words_list.childCount)
        press(canon)
        wait_for("rows in the list", lambda: True if words_list.childCount > 0 else None)

        rows = [words_list.getChildAtIndex(i) for i in range(words_list.childCount)]
        words = [row.name for row in rows]
        if len(words) > 100:
            fail("one batch gave %d rows" % len(words))
        if any(row.getRole() != pyatspi.ROLE_LIST_ITEM for row in rows):
            fail("a row is not a list item")
        if not all(re.fullmatch(r"[A-Za-z]+(-[A-Za-z]+)*", word) for word in words):
            fail("rows that are not words: %r" % words[:5])
        if [word.lower() for word in words] != sorted({word.lower() for word in words}):
            fail("rows not sorted without repeats: %r" % words[:5])
        print("read %d words: %s ... %s" % (len(words), words[0], words[-1]))

        expected_class = startup_wm_class(desktop_entry)
        shown_class = window_class(main_window.name)
        if shutil.which("xprop") is not None and shown_class != expected_class:
            fail("WM_CLASS class %r, desktop entry StartupWMClass %r" % (shown_class, expected_class))
    finally:
        running.stop()
    print("ok")


main()
