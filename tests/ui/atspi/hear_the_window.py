#!/usr/bin/python3
"""What a screen reader and a keyboard user meet in the real program, through the accessibility
bus and the display's keyboard, with no window manager.

In the About box: Tab moves the focus from Continue to the disclaimer, the web link and back,
and each move changes the picture; the link is a link with its address, and Enter, Space and
its Press action each open it (a stand-in "xdg-open" notes the address) without closing the box.
In the main window: Enter and keypad Enter press the focused button; every press and Clear List
is heard as a sentence with the list's real counts, as the list's new description and as a
notification that shows; entering the list by Tab, the last focus heard is the current row.
Nothing is written under HOME.

    hear_the_window.py ZHORWORD
Exits 77 (skipped) when python3-pyatspi is missing.
"""
import re
import sys

sys.dont_write_bytecode = True  # the source folder stays as it is
from atspi_client import (ABOUT_CAPTION, KEYPAD_ENTER, MAIN_CAPTION_START, RETURN, SPACE, TAB, Listener,
                          Program, Screen, fail, find, focused, press, pyatspi, the_program, type_key, wait_for)

LINK_CAPTION = "www.quillet.example.org/halvane/"
LINK_ADDRESS = "http://" + LINK_CAPTION


def focus_moves_to(listener, role, name=None):
    """Waits for the focus event of the next object of that role (and name); returns its name."""
    def arrived():
        for event_type, event_role, event_name, _, _ in listener.events:
            if event_type == "focus:" and event_role == role and (name is None or event_name == name):
                return event_name
        return None
    found = wait_for("focus on a %s %s" % (role, name or ""), arrived)
    return found


def tab_to(listener, role, name=None):
    listener.clear()
    type_key(TAB)
    return focus_moves_to(listener, role, name)


def heard(listener):
    """The sentence told of the list's last change, as the list's description and as a
    notification showing, which must agree."""
    def told():
        described = [description for event_type, role, _, description, _ in listener.events
                     if event_type == "object:property-change:accessible-description" and role == pyatspi.ROLE_LIST]
        shown = [name for event_type, role, name, _, detail in listener.events
                 if event_type == "object:state-changed:showing" and role == pyatspi.ROLE_NOTIFICATION and detail == 1]
        return (described[-1], shown[-1]) if described and shown else None
    described, shown = wait_for("sentence about the list", told)
    if described != shown:
        fail("the list says %r, the notification %r" % (described, shown))
    return described


def about_box(application, listener, screen, running):
    about = wait_for("About box", lambda: find(application, pyatspi.ROLE_DIALOG, ABOUT_CAPTION))
    go = wait_for("Continue button", lambda: find(about, pyatspi.ROLE_PUSH_BUTTON, "Continue"))
    wait_for("keyboard focus on Continue", lambda: focused(go))

    # Each move of the focus shows: the picture changes, and no two places look the same.
    pictures = [wait_for("a first picture", lambda: screen.grab(about))]
    for role, name in ((pyatspi.ROLE_TEXT, "Disclaimer"), (pyatspi.ROLE_LINK, LINK_CAPTION),
                       (pyatspi.ROLE_PUSH_BUTTON, "Continue")):
        tab_to(listener, role, name)
        last = pictures[-1]
        pictures.append(wait_for("a picture that shows the focus on %s" % name,
                                 lambda: (lambda now: now if now != last else None)(screen.grab(about))))
    # The last picture has the focus back where the first had it; the three places differ.
    if len(set(pictures[1:])) != 3:
        fail("two places of the focus look the same")

    link = find(about, pyatspi.ROLE_LINK, LINK_CAPTION)
    if link is None:
        fail("the web link is not a link to a reader")
    if link.description != LINK_ADDRESS:
        fail("the link describes itself as %r, not its address" % link.description)
    if not link.getState().contains(pyatspi.STATE_FOCUSABLE):
        fail("the link cannot take the focus")

    tab_to(listener, pyatspi.ROLE_TEXT, "Disclaimer")
    tab_to(listener, pyatspi.ROLE_LINK, LINK_CAPTION)
    for count, open_it in enumerate((lambda: type_key(RETURN), lambda: type_key(SPACE), lambda: press(link)), 1):
        open_it()
        wait_for("the link opened %d times" % count,
                 lambda: True if running.opened() == [LINK_ADDRESS] * count else None)
    if not about.getState().contains(pyatspi.STATE_SHOWING):
        fail("opening the link closed the About box")

    tab_to(listener, pyatspi.ROLE_PUSH_BUTTON, "Continue")
    type_key(RETURN)


def main_window(application, listener):
    window = wait_for("main window", lambda: find(application, pyatspi.ROLE_FRAME, name_start=MAIN_CAPTION_START))
    canon = wait_for("Make Zhor -- Canon", lambda: find(window, pyatspi.ROLE_PUSH_BUTTON, "Make Zhor -- Canon"))
    words_list = wait_for("word list", lambda: find(window, pyatspi.ROLE_LIST, "Words"))
    wait_for("keyboard focus on the first button", lambda: focused(canon))

    # Enter, then keypad Enter, each press a batch that is heard with its counts.
    total = 0
    for key, button in ((RETURN, None), (KEYPAD_ENTER, "Make Zhor -- Extended")):
        if button is not None:
            tab_to(listener, pyatspi.ROLE_PUSH_BUTTON, button)
        listener.clear()
        type_key(key)
        sentence = heard(listener)
        match = re.fullmatch(r"(\d+) new words?, (\d+) in the list", sentence)
        if match is None:
            fail("a press is heard as %r" % sentence)
        added, said_total = int(match.group(1)), int(match.group(2))
        if said_total != words_list.childCount or added != said_total - total or added == 0:
            fail("heard %r after %d rows; the list has %d" % (sentence, total, words_list.childCount))
        total = said_total
        print("heard: " + sentence)

    # Into the list by Tab: the list's focus is heard first, the current row's last.
    for button in ("Make Lumai", "Save List", "Clear List"):
        tab_to(listener, pyatspi.ROLE_PUSH_BUTTON, button)
    word = tab_to(listener, pyatspi.ROLE_LIST_ITEM)
    focus_events = [(role, name) for event_type, role, name, _, _ in listener.events if event_type == "focus:"]
    if focus_events != [(pyatspi.ROLE_LIST, "Words"), (pyatspi.ROLE_LIST_ITEM, word)]:
        fail("entering the list, the focus events were %r" % focus_events)
    if words_list.getChildAtIndex(0).name != word:
        fail("the row heard, %r, is not the first row" % word)
    print("entering the list: Words, then %s" % word)

    # Round to Clear List: it is heard, and so is a second press on the empty list.
    for button in ("Make Zhor -- Canon", "Make Zhor -- Extended", "Make Lumai", "Save List", "Clear List"):
        tab_to(listener, pyatspi.ROLE_PUSH_BUTTON, button)
    for expected in ("List cleared, %d words removed" % total, "The list is already empty"):
        listener.clear()
        type_key(RETURN)
        sentence = heard(listener)
        if sentence != expected:
            fail("Clear List is heard as %r, not %r" % (sentence, expected))
        print("heard: " + sentence)
    if words_list.childCount != 0:
        fail("the list holds %d rows after Clear List" % words_list.childCount)


def main():
    listener = Listener()
    screen = Screen()
    running = Program(sys.argv[1])
    try:
        application = wait_for("program on the accessibility bus", the_program)
        about_box(application, listener, screen, running)
        main_window(application, listener)
    finally:
        running.stop()
    print("ok")


main()
