#!/usr/bin/python3
"""The window in a Wayland session: a headless weston of the test's own, with Xwayland
(the window goes through it, as an X window) or without (the window runs natively). In
both the window starts without Qt's warnings about platforms, shows today, selects a day
that is pressed through the accessibility interface, and a screenshot shows its rounded
corners over weston's background.

    dbus-run-session -- /usr/bin/python3 wayland_test.py --calvox build/calvox --mode native|xwayland

Exit status 77: no weston, Xwayland, session bus or pyatspi here (CTest shows a skip).
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
WAIT = 40.0  # seconds; a compositor, Xwayland and the accessibility bus start first
FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
TODAY = "2026-09-30 09:30:00"
STORED = "[SetLog]\nfrmMainX=1500\nfrmMainY=1500\n"
SKIN = (76, 118, 163)  # the title bar's blue, at its top edge


class Skip(Exception):
    pass


def wait_for(what, check, timeout=WAIT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("gave up waiting for " + what)


class Processes:
    """The servers and clients a session starts in its own folder, ended in reverse order with the folder."""

    def start(self, args, **kw):
        p = subprocess.Popen(args, env=kw.pop("env", self.env), **kw)
        self.procs.append(p)
        return p

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        shutil.rmtree(self.folder, True)


class Session(Processes):
    def __init__(self, calvox, mode):
        self.calvox, self.mode = calvox, mode
        self.folder = tempfile.mkdtemp(prefix="calvox-wayland-")
        self.procs = []
        home = os.path.join(self.folder, "home")
        self.runtime = os.path.join(self.folder, "run")
        os.makedirs(home)
        os.makedirs(self.runtime, mode=0o700)
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                        XDG_DATA_HOME=os.path.join(home, "data"), XDG_RUNTIME_DIR=self.runtime,
                        XDG_SESSION_TYPE="wayland", TZ="Asia/Shanghai", LANG="C.UTF-8", LC_ALL="C.UTF-8",
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"):
            self.env.pop(name, None)
        os.environ.pop("DISPLAY", None)
        if "DBUS_SESSION_BUS_ADDRESS" not in self.env:
            raise Skip("no session bus: run under dbus-run-session")

    def start_weston(self):
        if not shutil.which("weston") or not shutil.which("weston-screenshooter"):
            raise Skip("weston is missing")
        args = ["weston", "--backend=headless-backend.so", "--use-pixman", "--socket=calvox-test",
                "--width=1024", "--height=768", "--idle-time=0", "--debug"]
        if self.mode == "xwayland":
            if not shutil.which("Xwayland"):
                raise Skip("Xwayland is missing")
            args.append("--xwayland")
        self.weston_log = os.path.join(self.folder, "weston.log")
        self.start(args, stdout=open(self.weston_log, "w"), stderr=subprocess.STDOUT)
        socket = os.path.join(self.runtime, "calvox-test")
        wait_for("weston's socket", lambda: os.path.exists(socket))
        self.env["WAYLAND_DISPLAY"] = "calvox-test"
        if self.mode == "xwayland":
            # the X display weston serves through Xwayland, started with the first X client
            display = wait_for("weston's X display", lambda: re.findall(r"listening on display (:\d+)",
                                                                        open(self.weston_log).read()))
            self.env["DISPLAY"] = display[0]

    def settings_file(self):
        return os.path.join(self.env["XDG_CONFIG_HOME"], "Calvox", "Calvox.ini")

    def start_calvox(self):
        # a place stored by an earlier run under X
        os.makedirs(os.path.dirname(self.settings_file()))
        with open(self.settings_file(), "w", encoding="utf-8") as f:
            f.write(STORED)
        env = dict(self.env, LD_PRELOAD=FAKETIME_LIBRARY, FAKETIME="@" + TODAY, NO_FAKE_STAT="1",
                   DONT_FAKE_MONOTONIC="1")
        env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0",
                                                     "strict_string_checks=0"]))
        self.calvox_err = os.path.join(self.folder, "calvox.err")
        self.program = self.start([self.calvox], env=env, stderr=open(self.calvox_err, "w"))

    def screenshot(self):
        before = set(glob.glob(os.path.join(self.folder, "wayland-screenshot-*.png")))
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=self.folder, check=True, timeout=WAIT)
        shot = wait_for("the screenshot", lambda: set(glob.glob(os.path.join(self.folder, "wayland-screenshot-*.png")))
                        - before)
        return read_picture(shot.pop())


def read_picture(path):
    """(width, height, rows of RGB triples) through ImageMagick's plain PPM."""
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
    w, h = int(header.group(1)), int(header.group(2))
    data = ppm[header.end():]
    return w, h, lambda x, y: tuple(data[(y * w + x) * 3:(y * w + x) * 3 + 3])


def near(a, b, tolerance=12):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def check_rounded_corners(picture):
    w, h, pixel = picture
    skin = [(x, y) for y in range(h) for x in range(0, w, 1) if near(pixel(x, y), SKIN, 2)]
    assert skin, "no title bar in the screenshot"
    left = min(x for x, _ in skin)
    top = min(y for _, y in skin)
    # The top-left corner is weston's background, not the skin, a few pixels in it is the skin.
    corner = pixel(left, top)
    assert not near(corner, SKIN, 30), f"the corner at {left},{top} is square: {corner}"
    assert any(near(pixel(left + dx, top), SKIN, 2) for dx in range(2, 10)), "the title bar's top edge"
    assert any(near(pixel(left, top + dy), SKIN, 30) for dy in range(2, 10)), "the window's left edge"


# ---- the tree ----

def walk(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def main_window():
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name.lower() != "calvox":
            continue
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            if window is not None and window.name.startswith("Calvox"):
                return window
    return None


def cells(window):
    return [n for n in walk(window) if n.getRoleName() == "table cell"]


def selected(window):
    import pyatspi
    return [c.name for c in cells(window) if c.getState().contains(pyatspi.STATE_SELECTED)]


def scenario(s):
    s.start_weston()
    s.start_calvox()
    window = wait_for("the main window in the tree", main_window)
    wait_for("today selected", lambda: selected(window) and selected(window)[0].startswith("9月30日 星期三"))
    labels = [n.name for n in walk(window) if n.getRoleName() == "label"]
    assert "公元:2026年9月30日" in labels, labels

    # a day pressed through the accessibility interface is selected and described
    fifteenth = [c for c in cells(window) if c.name.startswith("9月15日 ")][0]
    fifteenth.queryAction().doAction(0)
    wait_for("the 15th selected", lambda: selected(window) and selected(window)[0].startswith("9月15日 "))
    wait_for("the panel on the 15th",
             lambda: "公元:2026年9月15日" in [n.name for n in walk(window) if n.getRoleName() == "label"])

    if s.mode == "xwayland":
        found = subprocess.run(["xdotool", "search", "--name", "^Calvox"], env=s.env, capture_output=True, text=True)
        assert found.stdout.strip(), "the window is no X window under Xwayland"

    check_rounded_corners(wait_for("a screenshot with the window", lambda: s.screenshot()))

    err = open(s.calvox_err).read()
    assert not re.search(r"wayland|XDG_SESSION_TYPE|platform plugin", err, re.I), err
    assert s.program.poll() is None, "the window ended"

    # Natively the window never knew its place: the stored one stays for the next run under X.
    s.program.terminate()
    s.program.wait(WAIT)
    stored = open(s.settings_file(), encoding="utf-8").read()
    if s.mode == "native":
        assert stored == STORED, stored
    else:
        assert re.search(r"frmMainX=\d+", stored), stored


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--calvox", required=True)
    parser.add_argument("--mode", choices=("native", "xwayland"), required=True)
    args = parser.parse_args()
    s = None
    try:
        try:
            import pyatspi  # noqa: F401
        except ImportError:
            raise Skip("python3-pyatspi is missing")
        if not os.path.exists(FAKETIME_LIBRARY):
            raise Skip("libfaketime is missing")
        s = Session(os.path.abspath(args.calvox), args.mode)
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
