"""What the screen-reader tests share: starting the program as a user would, finding its objects
on the accessibility bus, pressing them, typing, hearing its events, and looking at the screen.

Exits 77 (skipped) on import when python3-pyatspi is missing.
"""
import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("python3-pyatspi is missing (scripts/install-deps.sh test)", file=sys.stderr)
    sys.exit(77)

TITLE = "Halvane Alien Word Generator"
ABOUT_CAPTION = "About Halvane Alien Word Gen"
MAIN_CAPTION_START = "Halvane Alien Word Gen by Brannoc"
# Generous: a busy machine (a parallel test run) can take many seconds to start a program.
PATIENCE_S = 60

# X keysyms, for typing.
TAB = 0xFF09
RETURN = 0xFF0D
KEYPAD_ENTER = 0xFF8D
SPACE = 0x20


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def pump():
    """Delivers the accessibility events that have come in."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, find):
    deadline = time.monotonic() + PATIENCE_S
    while time.monotonic() < deadline:
        pump()
        try:
            found = find()
        except Exception:  # an object may vanish while it is read
            found = None
        if found is not None:
            return found
        time.sleep(0.05)
    fail("no " + what + " within %d s" % PATIENCE_S)


def descendants(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        # The list's rows are read separately; a window's tree is small otherwise.
        if child.getRole() != pyatspi.ROLE_LIST:
            yield from descendants(child)


def find(node, role, name=None, name_start=None):
    for child in descendants(node):
        if child.getRole() != role:
            continue
        if name is not None and child.name != name:
            continue
        if name_start is not None and not child.name.startswith(name_start):
            continue
        return child
    return None


def the_program():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == TITLE:
            return application
    return None


def press(accessible):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("%r offers no Press action, only %r" % (accessible.name, names))
    action.doAction(names.index("Press"))


def type_key(keysym):
    """Types one key as the keyboard would, through the display."""
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def focused(accessible):
    return True if accessible.getState().contains(pyatspi.STATE_FOCUSED) else None


class Listener:
    """Hears the program's events as a screen reader does, in the order they come, each with
    what its source said at that moment: (type, role, name, description, detail1)."""

    TYPES = ("focus:", "object:state-changed:focused", "object:state-changed:showing",
             "object:property-change:accessible-name", "object:property-change:accessible-description")

    def __init__(self):
        self.events = []
        for event_type in self.TYPES:
            pyatspi.Registry.registerEventListener(self._hear, event_type)

    def _hear(self, event):
        try:
            source = event.source
            self.events.append((event.type, source.getRole(), source.name, source.description, event.detail1))
        except Exception:  # a source gone before it is read
            self.events.append((event.type, None, None, None, event.detail1))

    def clear(self):
        pump()
        self.events = []


class Program:
    """zhorword started with a fresh, empty HOME, and "xdg-open" replaced by a script that notes
    the addresses it is asked to open, so that no browser starts."""

    def __init__(self, path):
        self.home = tempfile.mkdtemp()
        self._tools = tempfile.mkdtemp()
        self.opened_log = os.path.join(self._tools, "opened")
        opener = os.path.join(self._tools, "xdg-open")
        with open(opener, "w", encoding="utf-8") as script:
            script.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % self.opened_log)
        os.chmod(opener, 0o755)
        home = self.home
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config",
                           XDG_DATA_HOME=home + "/.local/share", XDG_CACHE_HOME=home + "/.cache",
                           XDG_STATE_HOME=home + "/.local/state",
                           PATH=self._tools + os.pathsep + os.environ.get("PATH", ""))
        self._process = subprocess.Popen([path], env=environment)

    def opened(self):
        try:
            with open(self.opened_log, encoding="utf-8") as log:
                return log.read().splitlines()
        except FileNotFoundError:
            return []

    def stop(self):
        """Ends the program; fails if it wrote anything under HOME."""
        self._process.send_signal(signal.SIGTERM)
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._process.kill()
        left = [os.path.join(root, name) for root, folders, files in os.walk(self.home) for name in folders + files]
        shutil.rmtree(self.home, ignore_errors=True)
        shutil.rmtree(self._tools, ignore_errors=True)
        if left:
            fail("written under HOME: %r" % left)


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


class Screen:
    """The display's pixels, read as a screenshot tool reads them."""

    ALL_PLANES = 0xFFFFFFFF
    Z_PIXMAP = 2

    def __init__(self):
        self._x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self._x.XOpenDisplay.restype = ctypes.c_void_p
        self._x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x.XDefaultRootWindow.restype = ctypes.c_ulong
        self._x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self._x.XGetImage.restype = ctypes.POINTER(_XImage)
        self._x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self._x.XFree.argtypes = [ctypes.c_void_p]
        self._display = self._x.XOpenDisplay(None)
        if not self._display:
            fail("cannot open the display")
        self._root = self._x.XDefaultRootWindow(self._display)

    def grab(self, accessible):
        """The pixels of the object's extents on the screen, as bytes."""
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        image = self._x.XGetImage(self._display, self._root, box.x, box.y, box.width, box.height,
                                  self.ALL_PLANES, self.Z_PIXMAP)
        if not image:
            fail("cannot read the screen at %r" % (box,))
        pixels = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * image.contents.height)
        self._x.XFree(ctypes.c_void_p(image.contents.data))
        self._x.XFree(image)
        return pixels
