#!/usr/bin/python3
"""Dragging the window natively on Wayland, with real pointer input: a weston of the test's
own on its X11 backend inside a private Xvfb (weston's headless backend has no input
devices), the window a native Wayland client of it (no DISPLAY), xdotool's pointer on
the X server reaching it through weston. The title bar dragged moves the window by the
pointer's way, the compositor doing the move; afterwards the pointer over × lights it
(the control that had the press no longer holds the mouse) and the window stays put as
the pointer goes on.

    /usr/bin/python3 wayland_drag_test.py --calvox build/calvox

Exit status 77: no Xvfb, xdotool, weston or its X11 backend here (CTest shows a skip).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from wayland_test import SKIN, WAIT, Processes, Skip, near, read_picture, wait_for

SKIP = 77
SCREEN = (1280, 800)  # the X screen, with room right of and below weston's 1024x768 output
BACKEND = "/usr/lib/x86_64-linux-gnu/libweston-10/x11-backend.so"


class Session(Processes):
    def __init__(self, calvox):
        self.calvox = calvox
        self.folder = tempfile.mkdtemp(prefix="calvox-wayland-drag-")
        self.procs = []
        home = os.path.join(self.folder, "home")
        self.runtime = os.path.join(self.folder, "run")
        os.makedirs(home)
        os.makedirs(self.runtime, mode=0o700)
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                        XDG_DATA_HOME=os.path.join(home, "data"), XDG_RUNTIME_DIR=self.runtime,
                        TZ="Asia/Shanghai", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        # No session bus: nothing here needs one, and the accessibility bus it would bring
        # is shared by the tests that read the tree.
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(name, None)

    def start_x(self):
        r, w = os.pipe()
        self.start(["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % SCREEN, "-nolisten", "tcp"],
                   pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        deadline = time.monotonic() + WAIT
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        if not number.strip():
            raise Skip("Xvfb did not start")
        self.x_env = dict(self.env, DISPLAY=":" + number.decode().strip())

    def start_weston(self):
        self.weston_log = os.path.join(self.folder, "weston.log")
        self.start(["weston", "--backend=x11-backend.so", "--use-pixman", "--socket=calvox-drag", "--width=1024",
                    "--height=768", "--idle-time=0"], env=self.x_env, stdout=open(self.weston_log, "w"),
                   stderr=subprocess.STDOUT)
        wait_for("weston's socket", lambda: os.path.exists(os.path.join(self.runtime, "calvox-drag")))
        self.env["WAYLAND_DISPLAY"] = "calvox-drag"

    def start_calvox(self):
        env = dict(self.env, CALVOX_STARTUP_TRACE="1")
        env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0",
                                                     "strict_string_checks=0"]))
        self.calvox_err = os.path.join(self.folder, "calvox.err")
        self.program = self.start([self.calvox], env=env, stderr=open(self.calvox_err, "w"))

    def xdo(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.x_env, check=True)

    def shot(self):
        path = os.path.join(self.folder, "shot.png")
        subprocess.run(["import", "-window", "root", path], env=self.x_env, check=True)
        return read_picture(path)


def title_bar(picture):
    """The top-left corner of the window's title bar (its blue top edge), or None."""
    w, h, pixel = picture
    for y in range(0, 768, 1):
        for x in range(0, 1024, 2):
            if near(pixel(x, y), SKIN, 2):
                while x > 0 and near(pixel(x - 1, y), SKIN, 2):
                    x -= 1
                return x, y
    return None


def lit_close(picture, corner):
    """Whether × at the title bar's right end shows its red hover look."""
    _, _, pixel = picture
    x0, y0 = corner
    # × sits in the last 30 pixels of the 556 wide title bar, within its top 22 rows
    red = [(x, y) for y in range(y0, y0 + 22) for x in range(x0 + 520, x0 + 556)
           if pixel(x, y)[0] > 170 and pixel(x, y)[1] < 110 and pixel(x, y)[2] < 110]
    return len(red) > 20


def scenario(s):
    s.start_x()
    s.start_weston()
    s.start_calvox()
    start = wait_for("the window on weston's output", lambda: title_bar(s.shot()))
    x, y = start
    # The first paint comes before the window takes input; the last trace line comes after it does.
    wait_for("the window settled", lambda: "personal dates shown" in open(s.calvox_err).read())
    # Its first frame can stand a few pixels off the place the compositor then settles it in.
    start = wait_for("the window at its place", lambda: (lambda a, b: a if a and a == b else None)(
        title_bar(s.shot()), title_bar(s.shot())))
    x, y = start
    # The pointer enters weston's output from outside it, so that weston follows it.
    s.xdo("mousemove", SCREEN[0] - 10, SCREEN[1] - 10)
    s.xdo("mousemove", x + 150, y + 12)
    s.xdo("mousemove", x + 151, y + 12)
    s.xdo("mousedown", 1)
    # The pointer steps right a pixel at a time, each step seen on the screen before the next, until the
    # window follows. The compositor moves the window from where the pointer was when the move started, so
    # the pointer's lead over the window tells when that was: a move started at the desktop's drag
    # distance (10) would lead by 10 or more.
    lead = None
    for step in range(1, 40):
        s.xdo("mousemove", x + 151 + step, y + 12)
        place = title_bar(s.shot())
        if place and place != start:
            place = wait_for("the window at rest", lambda: (lambda a, b: a if a == b else None)(
                title_bar(s.shot()), title_bar(s.shot())))
            lead = step - (place[0] - x)
            break
    assert lead is not None, "the window never followed the pointer"
    assert 0 <= lead < 10 and place[1] == y, "the move started %d pixels after the press (window at %s)" % (
        lead, place)
    for i in range(1, 11):
        s.xdo("mousemove", x + 151 + 10 * i, y + 12 + 8 * i)
    s.xdo("mouseup", 1)
    moved = (x + 100 - lead, y + 80)
    try:
        wait_for("the window moved with the pointer", lambda: title_bar(s.shot()) == moved, timeout=10)
    except AssertionError:
        raise AssertionError("the window is at %s, moved from %s, expected %s" % (title_bar(s.shot()), start, moved))

    # Over × it lights: the title bar no longer holds the mouse.
    s.xdo("mousemove", moved[0] + 536, moved[1] + 11)
    s.xdo("mousemove", moved[0] + 538, moved[1] + 12)
    wait_for("× lit under the pointer", lambda: lit_close(s.shot(), moved))

    # The pointer goes on without the window.
    s.xdo("mousemove", moved[0] + 300, moved[1] + 200)
    s.xdo("mousemove", moved[0] + 320, moved[1] + 230)
    wait_for("× no longer lit", lambda: not lit_close(s.shot(), moved))
    assert title_bar(s.shot()) == moved, "the window follows the pointer with no button held"
    assert s.program.poll() is None, "the window ended"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--calvox", required=True)
    args = parser.parse_args()
    s = None
    try:
        for tool in ("Xvfb", "xdotool", "weston", "import"):
            if not shutil.which(tool):
                raise Skip(tool + " is missing")
        if not os.path.exists(BACKEND):
            raise Skip("weston's X11 backend is missing")
        s = Session(os.path.abspath(args.calvox))
        scenario(s)
    except Skip as why:
        print("skipped:", why)
        return SKIP
    finally:
        if s:
            s.close()
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
