#!/usr/bin/python3
"""Calvox as its users meet it: the real program on a private X server, driven with
real input events (xdotool), judged by window geometry (xwininfo), screen pixels
(ImageMagick's import) and the settings file it writes.

Every case starts its own Xvfb, its own HOME, config and runtime folders, so cases may
run in parallel. "Today" is fixed with libfaketime.

    calvox_e2e.py --calvox build/calvox                  run every case
    calvox_e2e.py --calvox build/calvox WindowCases.test_clicking_a_day_selects_it
                                                         run one case
    calvox_e2e.py --list                                 print the case names

The controls' places come from the window's layout table, printed as JSON by the
build's calvox_layout_json (--layout; by default the one in the build tree of --calvox).

Exit status 77 means no X server could be started here (CTest shows the case skipped).
"""

import argparse
import configparser
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

SKIP_STATUS = 77

CALVOX = None  # path of the program under test, from --calvox

FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
TODAY = "2026-02-14 09:30:00"  # a Saturday; February 2026 begins on a Sunday

SCREEN_W, SCREEN_H = 1280, 800

MAIN_TITLE = r"^Calvox 1\.0\.3$"
BOX_TITLE = r"^Calvox$"

ROOT_COLOUR = (0, 0, 0)  # Xvfb -br
WHITE = (255, 255, 255)
HIGHLIGHT = (192, 192, 255)
NAVY = (0, 0, 128)  # the current entry of an open list

WAIT = 20.0  # seconds; generous, the sanitizer build starts slowly


# ---- places on the window, in window pixels, from the window's layout table ----------

class Layout:
    """The layout table as calvox_layout_json prints it: places in twips."""

    def __init__(self, table):
        self.twips = table["twips_per_pixel"]
        self.form = table["form"]
        self.frame_parts = table["frame_parts"]
        self.rows = table["controls"]

    def px(self, twips):
        """Twips to pixels as the window rounds them, halves away from zero."""
        half = self.twips // 2
        return (twips + half) // self.twips if twips >= 0 else -((-twips + half) // self.twips)

    def row(self, name, index=None):
        for row in self.rows:
            if row["name"] == name and (index is None and row["first"] < 0
                                        or index is not None and row["first"] <= index < row["first"] + row["count"]):
                return row
        raise KeyError("%s(%s) is not in the layout table" % (name, index))

    def place(self, name, index=None, grid_slot=None):
        """Twips (left, top, width, height) of a control, of an array element, or of the
        slot of an array's grid that an element is moved to."""
        row = self.row(name, index)
        i = grid_slot if grid_slot is not None else (index - row["first"] if index is not None else 0)
        return (row["left"] + i % row["columns"] * row["column_step"], row["top"] + i // row["columns"] * row["row_step"],
                row["width"], row["height"])

    def rect(self, name, index=None):
        return tuple(self.px(t) for t in self.place(name, index))


def load_places(layout):
    """Sets the window's places used by the cases from the layout table."""
    global TWIPS, WINDOW_W, WINDOW_H, CENTRED, CELL_GRID, NOTE_OFFSET, FRAME1, IMBAR_POINT, LABEL7_POINT
    global LABEL10_POINT, LABEL1_POINT, IMCLOSE, IMMIN_POINT, IMCLOSE_POINT, CBOYEAR_POINT, CBOMONTH_POINT
    global XPBUTTON1, LBBL_POINT, CLOCK_STRIP, BARE_SURFACE_POINT, LABEL2, LBLDATE, px
    px = layout.px
    TWIPS = layout.twips
    WINDOW_W, WINDOW_H = px(layout.form["width"]), px(layout.form["height"])  # 558 x 362
    CENTRED = ((SCREEN_W - WINDOW_W) // 2, (SCREEN_H - WINDOW_H) // 2)  # 361, 219
    # the day numbers lblnumber(0..30) and the line under each, lblnumber(31..61)
    CELL_GRID = lambda slot: tuple(px(t) for t in layout.place("lblnumber", 0, grid_slot=slot))
    NOTE_OFFSET = px(layout.place("lblnumber", 31)[1] - layout.place("lblnumber", 0)[1])
    FRAME1 = layout.rect("Frame1")
    LABEL2 = lambda index: layout.rect("Label2", index)  # the weekday headers, 0 = 日
    heading = layout.rect("lbldate")  # "公元:" and today's date, bold, in the panel
    LBLDATE = (FRAME1[0] + heading[0], FRAME1[1] + heading[1], heading[2], heading[3])
    bar = layout.rect("IMBar")
    IMBAR_POINT = (bar[0] + 120, bar[1] + 13)  # on the title bar, clear of the caption's end
    label7 = layout.rect("Label7")
    LABEL7_POINT = (label7[0] + 60, label7[1] + 8)  # the strip over the weekday headers
    LABEL10_POINT = centre(layout.rect("Label10"))  # "今天"
    label1 = layout.rect("Label1", 0)
    LABEL1_POINT = (label1[0] + 40, label1[1] + 8)  # "选择公历日期："
    parts = layout.frame_parts
    width = layout.form["width"]
    # the title-bar images where the skinned frame puts them
    close_w, close_h = layout.rect("Imclose")[2:]
    IMCLOSE = (px(width - parts["close_from_right"]), px(parts["title_button_top"]), close_w, close_h)
    IMCLOSE_POINT = (IMCLOSE[0] + 8, IMCLOSE[1] + 8)
    IMMIN_POINT = (px(width - parts["min_from_right"]) + 8, px(parts["title_button_top"]) + 8)
    CBOYEAR_POINT = centre(layout.rect("cboyear"))
    CBOMONTH_POINT = centre(layout.rect("cbomonth"))
    XPBUTTON1 = layout.rect("XPButton1")
    side = px(parts["status_side_gap"])
    LBBL_POINT = (side + 20, WINDOW_H - 8)  # the clock line at the bottom left
    # the clock line's text, between the left edge and the middle of the bottom bar
    bottom = WINDOW_H - px(parts["status_bottom_gap"])
    CLOCK_STRIP = (side, bottom - 16, WINDOW_W // 2 - side, 16)
    # between the grid and the panel: the window's own surface
    BARE_SURFACE_POINT = (FRAME1[0] - 10, 200)


def cell_rect(day, first_weekday):
    """Rectangle (x, y, w, h) of a day-number label; first_weekday 1 = Sunday."""
    return CELL_GRID(first_weekday - 1 + day - 1)


def note_rect(day, first_weekday):
    x, y, w, h = cell_rect(day, first_weekday)
    return x, y + NOTE_OFFSET, w, h


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


# ---- tools ------------------------------------------------------------------------

def run(args, env, timeout=10.0, check=True):
    return subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=timeout, check=check, text=True)


def poll(what, timeout=WAIT, interval=0.05):
    """Calls what() until it returns something true; returns that, or the last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = what()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)


class Screenshot:
    """The whole screen, read through ImageMagick as a binary PPM."""

    def __init__(self, env):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=20, check=True).stdout
        fields = []
        pos = 0
        while len(fields) < 4:  # magic, width, height, maxval; comments are not written
            while data[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise RuntimeError("unexpected screenshot format %r" % fields)
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:]

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def count(self, rect, test):
        x0, y0, w, h = rect
        return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if test(self.pixel(x, y)))


def near(colour, target, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, target))


def is_red(c):
    return c[0] > 200 and c[1] < 70 and c[2] < 70


def is_green(c):
    return c[1] > 90 and c[0] < 60 and c[2] < 60


def is_ink(c):
    return c != WHITE and not near(c, HIGHLIGHT, 8)


class XServer:
    """A private Xvfb, optionally with a window manager on it."""

    def __init__(self, folder, window_manager=False):
        self.processes = []
        read_end, write_end = os.pipe()
        try:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H),
                 "-nolisten", "tcp", "-br", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            os.close(write_end)
        self.processes.append(self.xvfb)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.close()
            raise OSError("Xvfb did not start")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display, HOME=folder)
        self.env.pop("XAUTHORITY", None)
        if window_manager:
            wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
            self.processes.append(wm)
            self.wait_for_window_manager()

    def wait_for_window_manager(self):
        # openbox claims the screen before it looks at the windows already there and
        # enters its loop; a window mapped in between may stay unmanaged and unmapped.
        # A probe window that gets managed shows the loop is running; a probe caught in
        # that gap is replaced by the next.
        def probe_managed():
            probe = subprocess.Popen(["xmessage", "-name", "calvox-e2e-probe", "probe"], env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                def managed():
                    ids = run(["xdotool", "search", "--classname", "calvox-e2e-probe"], self.env,
                              check=False).stdout.split()
                    clients = run(["xprop", "-root", "_NET_CLIENT_LIST"], self.env, check=False).stdout
                    return any("0x%x" % int(i) in clients for i in ids)
                return poll(managed, timeout=2.0)
            finally:
                probe.terminate()
                probe.wait()
        if not poll(probe_managed, interval=0):
            raise OSError("openbox did not start managing windows")
        poll(lambda: not run(["xdotool", "search", "--classname", "calvox-e2e-probe"], self.env,
                             check=False).stdout.split())

    def close(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


class Calvox:
    """One run of the program, with the user's folders of a Cases instance."""

    def __init__(self, case, args=(), env=None):
        self.case = case
        self.log = open(os.path.join(case.folder, "calvox-%d.log" % len(case.started)), "w+")
        self.process = subprocess.Popen([CALVOX, *args], env=dict(case.calvox_env, **(env or {})), stdout=self.log,
                                        stderr=subprocess.STDOUT)
        case.started.append(self)
        self.window = None

    def alive(self):
        return self.process.poll() is None

    def output(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()

    def wait_window(self):
        """The main window's id once it is mapped, placed and its panel has been shown."""
        def find():
            if not self.alive():
                raise AssertionError("calvox ended before its window showed (status %s):\n%s"
                                     % (self.process.returncode, self.output()))
            ids = self.case.visible_windows(MAIN_TITLE, pid=self.process.pid)
            return ids[0] if ids else None
        self.window = poll(find)
        if not self.window:
            tree = run(["xwininfo", "-root", "-tree"], self.case.env, check=False).stdout
            servers = ", ".join("%s %s" % (p.args[0], "running" if p.poll() is None else "ended %s" % p.returncode)
                                for p in self.case.x.processes)
            try:
                with open("/proc/%d/wchan" % self.process.pid) as f:
                    waiting = f.read()
            except OSError:
                waiting = "?"
            self.case.fail("no calvox window appeared on %s (%s; calvox waits in %s); its output:\n%s\n"
                           "the windows:\n%s" % (self.case.x.display, servers, waiting, self.output(), tree))
        return self.window

    def geometry(self):
        return self.geometry_of(self.case, self.window)

    @staticmethod
    def geometry_of(case, window):
        out = run(["xwininfo", "-id", window], case.env).stdout
        values = {}
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height", "Map State"):
            m = re.search(r"^\s*%s:\s*(\S+)" % re.escape(key), out, re.M)
            values[key] = m.group(1) if m else None
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]), values["Map State"])

    def origin(self):
        return self.geometry()[:2]

    def end(self):
        if self.alive():
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


class Cases(unittest.TestCase):
    window_manager = False

    def setUp(self):
        if self.window_manager and not shutil.which("openbox"):
            self.skipTest("openbox is not installed; minimising needs a window manager")
        self.folder = tempfile.mkdtemp(prefix="calvox-e2e-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        try:
            self.x = XServer(self.folder, self.window_manager)
        except OSError as e:
            raise unittest.SkipTest("no X server could be started: %s" % e)
        self.addCleanup(self.x.close)
        self.env = self.x.env
        self.config = os.path.join(self.folder, "config")
        runtime = os.path.join(self.folder, "run")
        os.makedirs(self.config)
        os.makedirs(runtime, mode=0o700)
        env = dict(self.env, XDG_CONFIG_HOME=self.config, XDG_DATA_HOME=os.path.join(self.folder, "data"),
                   XDG_RUNTIME_DIR=runtime,
                   QT_QPA_PLATFORM="xcb", TZ="Asia/Shanghai", LANG="C.UTF-8", LC_ALL="C.UTF-8",
                   LD_PRELOAD=FAKETIME_LIBRARY, FAKETIME="@" + TODAY, DONT_FAKE_MONOTONIC="1",
                   # File times stay real: with faked ones fontconfig takes every cache for
                   # stale, rescans every font and rewrites the machine's font cache.
                   NO_FAKE_STAT="1")
        # In a sanitizer build: libfaketime comes before the sanitizer's runtime; and the
        # X keyboard library copies its keymap names with a bounded strndup from buffers
        # without a terminating NUL, which is sound C that strict string checks reject.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0",
                                                     "strict_string_checks=0"]))
        for qt in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"):
            env.pop(qt, None)
        self.calvox_env = env
        self.started = []
        self.addCleanup(self.end_all)

    def end_all(self):
        for c in self.started:
            c.end()

    # ---- looking ----

    def visible_windows(self, title, pid=None):
        args = ["xdotool", "search", "--all", "--onlyvisible"]
        if pid is not None:
            args += ["--pid", str(pid)]
        out = run(args + ["--name", title], self.env, check=False).stdout
        return out.split()

    def shot(self):
        return Screenshot(self.env)

    def settings(self):
        path = os.path.join(self.config, "Calvox", "Calvox.ini")
        if not os.path.exists(path):
            return None
        parser = configparser.ConfigParser()
        parser.optionxform = str
        parser.read(path, encoding="utf-8")
        return dict(parser["SetLog"]) if parser.has_section("SetLog") else {}

    def write_settings(self, left, top):
        folder = os.path.join(self.config, "Calvox")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Calvox.ini"), "w", encoding="utf-8") as f:
            f.write("[SetLog]\nfrmMainX=%s\nfrmMainY=%s\n" % (left, top))

    def panel_visible(self, origin, shot=None):
        shot = shot or self.shot()
        x, y, w, h = FRAME1
        return shot.count((origin[0] + x, origin[1] + y, w, h), lambda c: c != WHITE) > 200

    def wait_panel(self, origin, shown=True):
        self.assertTrue(poll(lambda: self.panel_visible(origin) == shown),
                        "the information panel was %s" % ("never shown" if shown else "not hidden"))

    def highlighted(self, origin, rect, shot):
        # the label's left margin, outside its centred text
        x, y, w, h = rect
        return near(shot.pixel(origin[0] + x + 2, origin[1] + y + h // 2), HIGHLIGHT, 4)

    def highlighted_days(self, origin, first_weekday, days, shot):
        return [d for d in range(1, days + 1)
                if self.highlighted(origin, cell_rect(d, first_weekday), shot)
                and self.highlighted(origin, note_rect(d, first_weekday), shot)]

    def wait_highlight(self, origin, first_weekday, days, expected):
        got = poll(lambda: self.highlighted_days(origin, first_weekday, days, self.shot()) == expected
                   and expected)
        if not got:
            self.assertEqual(self.highlighted_days(origin, first_weekday, days, self.shot()), expected)

    # ---- input ----

    def xdo(self, *args):
        run(["xdotool", *map(str, args)], self.env)

    def move_pointer(self, x, y):
        # xdotool's --sync waits for a motion, and there is none when the pointer is there
        here = run(["xdotool", "getmouselocation", "--shell"], self.env).stdout
        if "X=%d\nY=%d\n" % (x, y) not in here:
            self.xdo("mousemove", "--sync", x, y)

    def click(self, origin, point, button=1):
        self.move_pointer(origin[0] + point[0], origin[1] + point[1])
        self.xdo("click", button)

    def drag(self, app, start, delta, button=1, steps=8):
        """Drags app's window from the screen point start by delta."""
        x, y = start
        window_x, window_y = app.origin()
        self.move_pointer(x, y)
        self.xdo("mousedown", button)
        # The window takes the pointer's place relative to it when it handles the press:
        # a motion before that would shift the whole drag.
        self.wait_clock_ticks(app)
        for i in range(1, steps + 1):
            self.move_pointer(x + delta[0] * i // steps, y + delta[1] * i // steps)
        # released only once the window has followed the last motion
        self.wait_origin(app, (window_x + delta[0], window_y + delta[1]))
        self.xdo("mouseup", button)

    def look_at(self, rect):
        x0, y0, w, h = rect
        shot = self.shot()
        return [shot.pixel(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)]

    def wait_clock_ticks(self, app, ticks=2):
        """Waits until the clock line has been rewritten `ticks` times. After two, the program
        has handled every event sent to it before the call, and a timer of less than a
        second armed before the call has fired."""
        def look():
            if not app.alive():
                self.fail("calvox ended (status %s):\n%s" % (app.process.returncode, app.output()))
            x, y = app.origin()
            return self.look_at((x + CLOCK_STRIP[0], y + CLOCK_STRIP[1], CLOCK_STRIP[2], CLOCK_STRIP[3]))
        before = look()
        for _ in range(ticks):
            now = poll(lambda: (lambda seen: seen if seen != before else None)(look()))
            self.assertTrue(now, "the clock line was not rewritten")
            before = now

    def choose_in_list(self, origin, list_point, steps):
        """Opens a drop-down list with a click and moves the selection with the arrow keys."""
        pid = self.started[-1].process.pid
        before = set(self.visible_windows("", pid=pid))
        self.click(origin, list_point)
        opened = poll(lambda: set(self.visible_windows("", pid=pid)) - before)
        self.assertTrue(opened, "the list's popup did not open")
        popup = sorted(opened)[0]

        def look():
            x, y, w, h, _ = Calvox.geometry_of(self, popup)
            return self.look_at((x, y, w, h))
        # the open list marks its current entry in navy
        self.assertTrue(poll(lambda: NAVY in look()), "the list's popup shows no current entry")
        key = "Down" if steps > 0 else "Up"
        for _ in range(abs(steps)):
            shown = look()
            self.xdo("key", key)
            self.assertTrue(poll(lambda: look() != shown), "the list's popup did not take the key %s" % key)
        self.xdo("key", "Return")

    def answer_exit_question(self, app, key):
        box = poll(lambda: self.visible_windows(BOX_TITLE, pid=app.process.pid))
        self.assertTrue(box, "no exit question")
        # A key that arrives before the toolkit has made the new box its active window
        # is dropped; the box is still there then and the key goes again.
        for _ in range(10):
            self.xdo("windowfocus", "--sync", box[0])
            self.xdo("key", key)
            if poll(lambda: not self.visible_windows(BOX_TITLE, pid=app.process.pid), timeout=1.0):
                return
        self.fail("the exit question did not take the key %s" % key)

    def wait_origin(self, app, expected):
        got = poll(lambda: app.origin() == expected)
        if not got:
            self.assertEqual(app.origin(), expected)

    def start_settled(self):
        app = Calvox(self)
        app.wait_window()
        origin = app.origin()
        self.wait_panel(origin)
        return app, origin


class PlaceCases:
    """What depends on the program knowing where its window is on the screen: the
    button's hover check asks which window lies under the cursor, and the message boxes
    centre on the window. Run on a bare server and under a reparenting window manager."""

    # Under a window manager whether Qt missed the place depends on the order in which
    # the manager and the program handle the first events, so each case starts the
    # program several times there.
    starts = 1

    def each_start(self, check):
        for _ in range(self.starts):
            app, origin = self.start_settled()
            check(app, origin)
            app.end()

    def button_look(self, origin):
        x, y, w, h = XPBUTTON1
        shot = self.shot()
        return [shot.pixel(origin[0] + cx, origin[1] + cy) for cy in range(y, y + h) for cx in range(x, x + w)]

    @staticmethod
    def looks_differ(a, b):
        return sum(p != q for p, q in zip(a, b)) > 20

    def test_the_button_keeps_its_hover_ring_and_shows_its_pressed_look(self):
        self.each_start(self.check_hover_ring_and_pressed_look)

    def check_hover_ring_and_pressed_look(self, app, origin):
        rest = self.button_look(origin)
        self.move_pointer(origin[0] + XPBUTTON1[0] + XPBUTTON1[2] // 2, origin[1] + XPBUTTON1[1] + XPBUTTON1[3] // 2)
        hover = poll(lambda: (lambda now: now if self.looks_differ(now, rest) else None)(self.button_look(origin)))
        self.assertTrue(hover, "no hover ring on XPButton1")
        # The button checks every 100 ms whether the cursor has left it; while the pointer
        # rests on it, the ring stays through many of those checks.
        deadline = time.monotonic() + 1.0
        while time.monotonic() < deadline:
            self.assertFalse(self.looks_differ(self.button_look(origin), hover),
                             "the hover ring went away with the pointer resting on the button")
        self.xdo("mousedown", 1)
        try:
            pressed = poll(lambda: (lambda now: now if self.looks_differ(now, hover) else None)(self.button_look(origin)))
            self.assertTrue(pressed, "no pressed look while the button is held")
            self.assertTrue(self.looks_differ(pressed, rest))
        finally:
            # released away from the button: no click, no web page
            self.move_pointer(origin[0] + BARE_SURFACE_POINT[0], origin[1] + BARE_SURFACE_POINT[1])
            self.xdo("mouseup", 1)
        # the press gave it the focus: the focused look, without the hover ring
        self.assertTrue(poll(lambda: self.looks_differ(self.button_look(origin), hover)),
                        "the hover ring stayed after the pointer left")

    def box_centre(self, app, title):
        boxes = poll(lambda: self.visible_windows(title, pid=app.process.pid))
        self.assertTrue(boxes, "no message box")
        x, y, w, h, _ = Calvox.geometry_of(self, boxes[0])
        return x + w // 2, y + h // 2

    def assert_centred_on_the_window(self, app, centre_of_box):
        x, y, w, h, _ = app.geometry()
        # Qt sets a box a little above the middle of its owner, and a manager's frame
        # around the box shifts it a little more; a box centred on (0, 0) is far off.
        self.assertLess(abs(centre_of_box[0] - (x + w // 2)), 60, (centre_of_box, app.geometry()))
        self.assertLess(abs(centre_of_box[1] - (y + h // 2)), 60, (centre_of_box, app.geometry()))

    def test_message_boxes_open_centred_on_the_window(self):
        # No date-and-time settings program can be found: the clock line's box says so.
        no_programs = os.path.join(self.folder, "no-programs")
        os.makedirs(no_programs)
        self.calvox_env = dict(self.calvox_env, PATH=no_programs)
        self.each_start(self.check_boxes_centred)

    def check_boxes_centred(self, app, origin):
        self.click(origin, LBBL_POINT)
        self.assert_centred_on_the_window(app, self.box_centre(app, BOX_TITLE))
        self.answer_exit_question(app, "Return")  # its OK

        self.click(origin, IMCLOSE_POINT)
        self.assert_centred_on_the_window(app, self.box_centre(app, BOX_TITLE))
        self.answer_exit_question(app, "Return")  # No
        self.assertTrue(app.alive())


class WindowCases(Cases, PlaceCases):
    """On a bare X server, as the CI and most kiosks run it."""

    def test_december_2100_is_the_last_month_and_has_its_lunar_days(self):
        # Today 2100-12-15; December 2100 begins on a Wednesday, its 31st is 腊月初一.
        self.calvox_env["FAKETIME"] = "@2100-12-15 09:30:00"
        app, origin = self.start_settled()
        self.wait_highlight(origin, 4, 31, [15])
        shot = self.shot()
        for day in (1, 15, 31):
            self.assertGreater(shot.count(self.on_screen(origin, note_rect(day, 4)), is_ink), 10,
                               "no lunar note under the %d" % day)
        self.click(origin, centre(cell_rect(31, 4)))
        self.wait_highlight(origin, 4, 31, [31])
        # Right and PageDown stay on the last day of the list; Left then takes the 30th of
        # the same grid, which only holds if neither left December.
        for key in ("Right", "Next", "Left"):
            self.xdo("key", key)
        self.wait_highlight(origin, 4, 31, [30])

    def test_first_start_is_centred_on_today(self):
        app, origin = self.start_settled()
        self.assertEqual(app.geometry()[:4], (*CENTRED, WINDOW_W, WINDOW_H))

        # The grid's lunar notes can be painted after the panel: wait for one before reading the grid.
        poll(lambda: self.shot().count(self.on_screen(origin, note_rect(10, 1)), is_ink) > 10)
        shot = self.shot()
        # February 2026: the 1st a Sunday, today the 14th, a Saturday
        self.assertEqual(self.highlighted_days(origin, 1, 28, shot), [14])
        for sunday in (1, 22):
            self.assertGreater(shot.count(self.on_screen(origin, cell_rect(sunday, 1)), is_red), 3,
                               "day %d is not red" % sunday)
        for saturday in (7, 21, 28):
            self.assertGreater(shot.count(self.on_screen(origin, cell_rect(saturday, 1)), is_green), 3,
                               "day %d is not green" % saturday)
        for weekday in (2, 3, 4):
            self.assertEqual(shot.count(self.on_screen(origin, cell_rect(weekday, 1)), is_red), 0)
        # a weekday of the month has its number and its lunar day under it
        self.assertGreater(shot.count(self.on_screen(origin, cell_rect(10, 1)), is_ink), 10)
        self.assertGreater(shot.count(self.on_screen(origin, note_rect(10, 1)), is_ink), 10)
        # no cells for the 29th to the 31st
        for day in (29, 30, 31):
            self.assertEqual(shot.count(self.on_screen(origin, cell_rect(day, 1)), is_ink), 0)

        # rounded corners: the screen behind shows through the corner pixels
        x, y = origin
        w, h = WINDOW_W, WINDOW_H
        for outside in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
            self.assertEqual(shot.pixel(x + outside[0], y + outside[1]), ROOT_COLOUR, outside)
        for inside in ((5, 0), (0, 5), (w - 6, 0), (w // 2, 0), (w // 2, h - 1)):
            self.assertNotEqual(shot.pixel(x + inside[0], y + inside[1]), ROOT_COLOUR, inside)
        # nothing is stored before the window closes
        self.assertIsNone(self.settings())

    @staticmethod
    def on_screen(origin, rect):
        return origin[0] + rect[0], origin[1] + rect[1], rect[2], rect[3]

    def test_clicking_a_day_selects_it(self):
        app, origin = self.start_settled()
        self.click(origin, centre(cell_rect(20, 1)))
        self.wait_highlight(origin, 1, 28, [20])
        self.wait_panel(origin)
        # a click on the lunar line under a number selects that day too
        self.click(origin, centre(note_rect(5, 1)))
        self.wait_highlight(origin, 1, 28, [5])
        self.wait_panel(origin)

    def test_choosing_year_and_month_in_the_lists(self):
        app, origin = self.start_settled()
        self.choose_in_list(origin, CBOYEAR_POINT, 4)  # 2030
        # February 2030 begins on a Friday; the 14th stays selected
        self.wait_highlight(origin, 6, 28, [14])
        self.choose_in_list(origin, CBOMONTH_POINT, 3)  # May 2030, a Wednesday first
        self.wait_highlight(origin, 4, 31, [14])
        self.wait_panel(origin)
        shot = self.shot()
        for blank in (1, 2, 3):  # the Sunday to Tuesday before the 1st are empty
            self.assertEqual(shot.count(self.on_screen(origin, cell_rect(blank, 1)), is_ink), 0)
        self.assertGreater(shot.count(self.on_screen(origin, cell_rect(31, 4)), is_ink), 10, "no 31st in May")

        # "今天" brings back today's month, cell and panel
        self.click(origin, LABEL10_POINT)
        self.wait_highlight(origin, 1, 28, [14])
        self.wait_panel(origin)

    def test_a_day_the_next_month_lacks(self):
        app, origin = self.start_settled()
        self.choose_in_list(origin, CBOMONTH_POINT, -1)  # January 2026, a Thursday first
        self.wait_highlight(origin, 5, 31, [14])
        self.click(origin, centre(cell_rect(31, 5)))
        self.wait_highlight(origin, 5, 31, [31])
        self.wait_panel(origin)
        self.choose_in_list(origin, CBOMONTH_POINT, 1)  # February has no 31st
        self.wait_clock_ticks(app)  # both passes have had their time
        shot = self.shot()
        self.assertEqual(self.highlighted_days(origin, 1, 31, shot), [])
        self.assertFalse(self.panel_visible(origin, shot), "the panel shows a day that was not selected")
        self.choose_in_list(origin, CBOMONTH_POINT, 1)  # March: the 30th
        self.wait_highlight(origin, 1, 31, [30])
        self.wait_panel(origin)

    def test_dragging_by_the_title_bar_and_by_a_label(self):
        app, origin = self.start_settled()
        x, y = origin
        self.drag(app, (x + IMBAR_POINT[0], y + IMBAR_POINT[1]), (120, 70))
        self.wait_origin(app, (x + 120, y + 70))
        x, y = x + 120, y + 70
        # the weekday header strip drags with any button
        self.drag(app, (x + LABEL7_POINT[0], y + LABEL7_POINT[1]), (-200, -150), button=3)
        self.wait_origin(app, (x - 200, y - 150))

    def test_close_image_hover_look(self):
        app, origin = self.start_settled()
        x, y, w, h = IMCLOSE
        close = (origin[0] + x, origin[1] + y, w, h)

        def look():
            return self.look_at(close)

        def differs(a, b):
            return sum(p != q for p, q in zip(a, b)) > 10

        normal = look()
        self.move_pointer(origin[0] + IMCLOSE_POINT[0], origin[1] + IMCLOSE_POINT[1])
        hover = poll(lambda: (lambda now: now if differs(now, normal) else None)(look()))
        self.assertTrue(hover, "no hover look over the close image")
        # a label other than the title bar keeps the look
        self.move_pointer(origin[0] + LABEL1_POINT[0], origin[1] + LABEL1_POINT[1])  # "选择公历日期："
        self.wait_clock_ticks(app)
        self.assertFalse(differs(look(), hover), "the hover look went away over a label")
        # the bare window surface clears it
        self.move_pointer(origin[0] + BARE_SURFACE_POINT[0], origin[1] + BARE_SURFACE_POINT[1])
        self.assertTrue(poll(lambda: not differs(look(), normal)), "the hover look stayed over the window surface")

    def test_close_asks_first_and_stores_the_position(self):
        app, origin = self.start_settled()
        x, y = origin
        self.drag(app, (x + IMBAR_POINT[0], y + IMBAR_POINT[1]), (60, 40))
        self.wait_origin(app, (x + 60, y + 40))

        self.click(app.origin(), IMCLOSE_POINT)
        self.answer_exit_question(app, "Return")  # the default answer is No
        self.wait_clock_ticks(app)
        self.assertTrue(app.alive(), "No ended the program")
        self.assertTrue(self.visible_windows(MAIN_TITLE, pid=app.process.pid))
        self.assertIsNone(self.settings())

        self.click(app.origin(), IMCLOSE_POINT)
        self.answer_exit_question(app, "y")
        try:
            status = app.process.wait(WAIT)
        except subprocess.TimeoutExpired:
            self.fail("Yes did not end the program")
        self.assertEqual(status, 0, app.output())
        self.assertEqual(self.settings(), {"frmMainX": str((x + 60) * TWIPS), "frmMainY": str((y + 40) * TWIPS)})

    def test_a_position_that_cannot_be_stored_is_told_and_fails_the_run(self):
        self.write_settings(3000, 1500)
        path = os.path.join(self.config, "Calvox", "Calvox.ini")
        with open(path, "rb") as f:
            before = f.read()
        os.chmod(path, 0o444)  # kept as it is, whoever runs the program
        app, origin = self.start_settled()
        self.click(origin, IMCLOSE_POINT)
        for key in ("y", "Return"):  # Yes to the exit question, then OK to the notice
            box = poll(lambda: self.visible_windows(BOX_TITLE, pid=app.process.pid))
            self.assertTrue(box, "no message box for the key %s" % key)
            for _ in range(10):
                self.xdo("windowfocus", "--sync", box[0])
                self.xdo("key", key)
                if poll(lambda: box[0] not in self.visible_windows(BOX_TITLE, pid=app.process.pid), timeout=1.0):
                    break
            else:
                self.fail("the box did not take the key %s" % key)
        try:
            status = app.process.wait(WAIT)
        except subprocess.TimeoutExpired:
            self.fail("the program did not end after the notice")
        self.assertEqual(status, 1, app.output())
        self.assertIn("the window position was not saved", app.output())
        with open(path, "rb") as f:
            self.assertEqual(f.read(), before)

    def test_next_start_at_the_stored_position(self):
        max_left, max_top = SCREEN_W - WINDOW_W, SCREEN_H - WINDOW_H
        rows = [
            ("3000", "1500", (200, 100)),
            ("-450", "-1", (0, 0)),
            ("99999", "12000", (max_left, max_top)),
            ("abc", "", CENTRED),        # not numbers: the centred place
            (" 4500.4 ", "1E3", (300, CENTRED[1])),
        ]
        for left, top, expected in rows:
            with self.subTest(stored=(left, top)):
                self.write_settings(left, top)
                app = Calvox(self)
                app.wait_window()
                self.wait_origin(app, expected)
                app.end()

    def test_a_second_instance_ends_at_once(self):
        first, origin = self.start_settled()
        second = Calvox(self)
        try:
            status = second.process.wait(WAIT)
        except subprocess.TimeoutExpired:
            self.fail("the second instance kept running")
        self.assertEqual(status, 0, second.output())
        self.assertTrue(first.alive())
        self.assertEqual(len(self.visible_windows(MAIN_TITLE)), 1)
        # the first still answers
        self.click(origin, centre(cell_rect(3, 1)))
        self.wait_highlight(origin, 1, 28, [3])

    def test_twenty_at_once_leave_exactly_one(self):
        runs = [Calvox(self) for _ in range(20)]
        poll(lambda: sum(r.alive() for r in runs) <= 1, timeout=3 * WAIT)
        alive = [r for r in runs if r.alive()]
        self.assertEqual(len(alive), 1, "%d copies running" % len(alive))
        for r in runs:
            if not r.alive():
                self.assertEqual(r.process.returncode, 0, r.output())
        alive[0].wait_window()
        self.wait_panel(alive[0].origin())
        self.wait_clock_ticks(alive[0])
        self.assertTrue(alive[0].alive())
        self.assertEqual(len(self.visible_windows(MAIN_TITLE)), 1)


    def test_a_faked_start_leaves_the_font_cache_alone(self):
        # The machine's cache is shared with every program (and every other run of these
        # cases), so the check runs on a cache of its own, made with real file times first:
        # whatever a faked start rewrites there is its own doing.
        cache = os.path.join(self.folder, "fontconfig-cache")
        conf = os.path.join(self.folder, "fonts.conf")
        with open(conf, "w") as f:
            f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n<fontconfig>\n'
                    '  <dir>/usr/share/fonts/truetype/arphic</dir>\n  <dir>/usr/share/fonts/truetype/dejavu</dir>\n'
                    '  <cachedir>%s</cachedir>\n</fontconfig>\n' % cache)
        fonts = {"FONTCONFIG_FILE": conf}
        run(["fc-cache"], dict(self.env, **fonts), timeout=60)
        before = {name: os.stat(os.path.join(cache, name)).st_mtime_ns for name in os.listdir(cache)}
        self.assertTrue(before, "fc-cache made no cache")
        app = Calvox(self, env=fonts)
        app.wait_window()
        self.wait_panel(app.origin())
        with open("/proc/%d/maps" % app.process.pid) as f:
            mapped = cache in f.read()  # fontconfig maps the cache files it trusts
        app.end()
        after = {name: os.stat(os.path.join(cache, name)).st_mtime_ns for name in os.listdir(cache)}
        self.assertEqual(after, before, "the faked start rewrote the font cache")
        self.assertTrue(mapped, "the program did not use the cache made for it")

    def test_a_signal_stores_the_position_as_a_close_does(self):
        # the last row with the exit question open: the signal needs no answer
        for number, shift, question_open in ((signal.SIGTERM, 40, False), (signal.SIGINT, 80, False),
                                             (signal.SIGHUP, 120, False), (signal.SIGTERM, 160, True)):
            with self.subTest(signal=number.name, question_open=question_open):
                settings = os.path.join(self.config, "Calvox", "Calvox.ini")
                if os.path.exists(settings):
                    os.remove(settings)
                app, (x, y) = self.start_settled()
                self.drag(app, (x + IMBAR_POINT[0], y + IMBAR_POINT[1]), (shift, 30))
                self.wait_origin(app, (x + shift, y + 30))
                if question_open:
                    self.click(app.origin(), IMCLOSE_POINT)
                    self.assertTrue(poll(lambda: self.visible_windows(BOX_TITLE, pid=app.process.pid)))
                app.process.send_signal(number)
                try:
                    status = app.process.wait(WAIT)
                except subprocess.TimeoutExpired:
                    self.fail("%s did not end the program" % number.name)
                self.assertEqual(status, -number, app.output())
                self.assertEqual(self.settings(), {"frmMainX": str((x + shift) * TWIPS),
                                                   "frmMainY": str((y + 30) * TWIPS)}, app.output())

    def test_the_end_of_the_x_session_stores_the_position(self):
        app, (x, y) = self.start_settled()
        self.drag(app, (x + IMBAR_POINT[0], y + IMBAR_POINT[1]), (-70, 50))
        self.wait_origin(app, (x - 70, y + 50))
        self.x.close()  # the display goes away under the running program
        try:
            app.process.wait(WAIT)
        except subprocess.TimeoutExpired:
            self.fail("the program outlived its display")
        self.assertEqual(self.settings(), {"frmMainX": str((x - 70) * TWIPS), "frmMainY": str((y + 50) * TWIPS)},
                         app.output())


PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "pictures")


class Picture:
    """A PNG of the resources, read through ImageMagick as RGBA."""

    def __init__(self, path):
        size = run(["identify", "-format", "%w %h", path], os.environ).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], stdout=subprocess.PIPE,
                                   check=True, timeout=20).stdout

    def pixel(self, x, y):
        i = 4 * (y * self.width + x)
        return tuple(self.rgba[i:i + 4])

    def opaque(self):
        """The fully opaque pixels: (x, y, (r, g, b))."""
        return [(x, y, self.pixel(x, y)[:3]) for y in range(self.height) for x in range(self.width)
                if self.pixel(x, y)[3] == 255]


def find_picture(shot, picture, area):
    """Where on the screen, inside area (x, y, w, h), the picture's opaque pixels all are,
    exactly as drawn; None when nowhere."""
    pixels = picture.opaque()
    first_x, first_y, colour = pixels[0]
    x0, y0, w, h = area
    for y in range(y0 + first_y, y0 + h - picture.height + first_y + 1):
        for x in range(x0 + first_x, x0 + w - picture.width + first_x + 1):
            if shot.pixel(x, y) != colour:
                continue
            left, top = x - first_x, y - first_y
            if all(shot.pixel(left + px_, top + py_) == c for px_, py_, c in pixels):
                return left, top
    return None


class ScaleCases(Cases):
    """The window at 1, 1.5 and 2 device pixels per pixel (QT_SCALE_FACTOR): every
    picture on it is the one drawn for that scale, copied pixel for pixel, the shape is
    cut in device pixels, and a click lands on the day under the pointer."""

    def check_scale(self, scale, suffix):
        self.calvox_env["QT_SCALE_FACTOR"] = str(scale)
        app, origin = self.start_settled_at(scale)
        d = lambda pixels: int(pixels * scale + 0.5)
        x, y, w, h, _ = app.geometry()
        self.assertEqual((w, h), (d(WINDOW_W), d(WINDOW_H)))
        # The panel's pictures are painted with its fill, which can come after its frame: the checks wait for the seal.
        seal = Picture(os.path.join(PICTURES, "zodiac-06" + suffix + ".png"))
        shot = poll(lambda: (lambda s: s if find_picture(s, seal, (x, y, w, h)) else None)(self.shot())) or self.shot()

        # the title bar's right end with the drawn × and –, from the skin drawn for the scale
        skin = Picture(os.path.join(PICTURES, "skin%s.png" % suffix))
        corner_w, corner_h = d(111), d(29)
        differ = [(cx, cy) for cy in range(corner_h) for cx in range(corner_w)
                  if shot.pixel(x + w - corner_w + cx, y + cy) != ROOT_COLOUR
                  and shot.pixel(x + w - corner_w + cx, y + cy) != skin.pixel(skin.width - corner_w + cx, cy)[:3]]
        self.assertEqual(differ, [], "the title bar's right end is not the skin drawn for %s" % scale)
        # the title-bar icon, the year's zodiac seal (蛇, 乙巳 lasts to 2026-02-16) and the star sign (水瓶座)
        for name, area in (("icon-16", (x, y, d(40), d(27))), ("zodiac-06", (x, y, w, h)),
                           ("star-11", (x, y, w, h))):
            self.assertIsNotNone(find_picture(shot, Picture(os.path.join(PICTURES, name + suffix + ".png")), area),
                                 "%s%s is not on the screen pixel for pixel" % (name, suffix))

        # the shape: the corners are cut, the edges are whole, and at 2 the rounding
        # steps by single device pixels, not by blocks of two
        for outside in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
            self.assertEqual(shot.pixel(x + outside[0], y + outside[1]), ROOT_COLOUR, outside)
        for inside in ((d(5), 0), (0, d(5)), (w // 2, 0), (w // 2, h - 1), (w - 1, h // 2)):
            self.assertNotEqual(shot.pixel(x + inside[0], y + inside[1]), ROOT_COLOUR, inside)
        if scale == 2:
            cut = lambda cx, cy: shot.pixel(x + cx, y + cy) == ROOT_COLOUR
            mixed = [(bx, by) for by in range(0, 30, 2) for bx in range(0, 30, 2)
                     if len({cut(bx, by), cut(bx + 1, by), cut(bx, by + 1), cut(bx + 1, by + 1)}) > 1]
            self.assertTrue(mixed, "the rounded corner is a 1-pixel shape scaled up")

        # bold text is bold: the weekday headers 一 to 五 (10.5 pt bold) have strokes at
        # least one and a half pixels thick, at 1 two device pixels, a smeared 1-pixel
        # regular stroke at larger scales
        self.assertGreaterEqual(self.median_stroke(shot, origin, scale), 1.5 * scale,
                                "the bold weekday headers are drawn with regular strokes at %s" % scale)

        # and so are the digits among the Chinese characters of a bold line: those of
        # the panel's heading "公元:2026年2月14日", which the Song face draws
        digits = self.digit_strokes(shot, origin, scale)
        self.assertTrue(digits, "no digits found in the panel's heading at %s" % scale)
        self.assertGreaterEqual(digits[len(digits) // 2], 1.5 * scale,
                                "the bold digits of the panel's heading are drawn with regular strokes at %s (%s)"
                                % (scale, digits))

        # a click in the middle and near the edges of a cell selects that day
        for day, place in ((20, "centre"), (10, "left"), (17, "right"), (5, "top"), (26, "bottom")):
            cx, cy, cw, ch = (d(v) for v in cell_rect(day, 1))
            point = {"centre": (cx + cw // 2, cy + ch // 2), "left": (cx + 1, cy + ch // 2),
                     "right": (cx + cw - 2, cy + ch // 2), "top": (cx + cw // 2, cy + 1),
                     "bottom": (cx + cw // 2, cy + ch - 2)}[place]
            self.click(origin, point)
            got = poll(lambda: self.highlighted_days_at(scale, origin, self.shot()) == [day])
            self.assertTrue(got, "a click at the %s of the %d selected %s at scale %s"
                            % (place, day, self.highlighted_days_at(scale, origin, self.shot()), scale))

    @staticmethod
    def median_stroke(shot, origin, scale):
        """The median length of the dark runs along the rows of the headers 一 to 五: the
        width of their vertical strokes."""
        d = lambda pixels: int(pixels * scale + 0.5)
        lengths = []
        for index in range(1, 6):
            x, y, w, h = (d(v) for v in LABEL2(index))
            for row in range(y, y + h - 1):
                length = 0
                for column in range(x, x + w + 1):
                    dark = column < x + w and sum(shot.pixel(origin[0] + column, origin[1] + row)) < 3 * 128
                    if dark:
                        length += 1
                    elif length:
                        lengths.append(length)
                        length = 0
        lengths.sort()
        return lengths[len(lengths) // 2] if lengths else 0

    @staticmethod
    def digit_strokes(shot, origin, scale):
        """The sorted lengths of the dark runs along the rows of the panel heading's
        characters that are not Chinese: the characters are told apart by the blank
        columns between them, the Chinese ones by their height (they fill the line,
        the digits and the colon reach from the baseline to about two thirds of it)."""
        d = lambda pixels: int(pixels * scale + 0.5)
        x, y, w, h = (d(v) for v in LBLDATE)
        x, y = x + origin[0], y + origin[1]
        dark = lambda cx, cy: sum(shot.pixel(cx, cy)) < 3 * 128
        columns = [[cy for cy in range(y, y + h) if dark(cx, cy)] for cx in range(x, x + w)]
        pieces, start = [], None
        for i, rows in enumerate(columns + [[]]):
            if rows and start is None:
                start = i
            elif not rows and start is not None:
                pieces.append((start, i))
                start = None
        extent = lambda a, b: (min(r for c in columns[a:b] for r in c), max(r for c in columns[a:b] for r in c))
        tallest = max((extent(a, b)[1] - extent(a, b)[0] + 1 for a, b in pieces), default=0)
        lengths = []
        for a, b in pieces:
            top, bottom = extent(a, b)
            if bottom - top + 1 >= 0.85 * tallest:
                continue
            for row in range(top, bottom + 1):
                length = 0
                for i in range(a, b + 1):
                    if i < b and row in columns[i]:
                        length += 1
                    elif length:
                        lengths.append(length)
                        length = 0
        return sorted(lengths)

    def highlighted_days_at(self, scale, origin, shot):
        d = lambda pixels: int(pixels * scale + 0.5)
        days = []
        for day in range(1, 29):
            x, y, w, h = (d(v) for v in cell_rect(day, 1))
            if near(shot.pixel(origin[0] + x + d(2), origin[1] + y + h // 2), HIGHLIGHT, 4):
                days.append(day)
        return days

    def start_settled_at(self, scale):
        app = Calvox(self)
        app.wait_window()
        origin = app.origin()
        frame = tuple(int(v * scale + 0.5) for v in FRAME1)
        self.assertTrue(poll(lambda: self.shot().count((origin[0] + frame[0], origin[1] + frame[1], frame[2],
                                                        frame[3]), lambda c: c != WHITE) > 200 * scale * scale),
                        "the information panel was never shown")
        return app, origin

    def test_at_scale_1(self):
        self.check_scale(1, "")

    def test_at_scale_1_5(self):
        self.check_scale(1.5, "@1.5x")

    def test_at_scale_2(self):
        self.check_scale(2, "@2x")


class ManagedWindowCases(Cases, PlaceCases):
    """Under a window manager (openbox), which the minimise and the system move need."""

    window_manager = True
    starts = 3

    def test_a_second_start_brings_the_minimised_window_back(self):
        first, origin = self.start_settled()
        self.click(first.origin(), IMMIN_POINT)
        self.assertTrue(poll(lambda: first.geometry()[4] != "IsViewable"), "the window was not minimised")
        second = Calvox(self)
        try:
            status = second.process.wait(WAIT)
        except subprocess.TimeoutExpired:
            self.fail("the second instance kept running")
        self.assertEqual(status, 0, second.output())
        self.assertTrue(poll(lambda: first.geometry()[4] == "IsViewable"), "the running window stayed minimised")
        self.assertEqual(len(self.visible_windows(MAIN_TITLE)), 1)
        self.wait_origin(first, origin)

    def test_minimise_and_restore_leave_the_window_where_it_was(self):
        app, origin = self.start_settled()
        self.assertEqual(origin, CENTRED)
        x, y = origin
        self.drag(app, (x + LABEL7_POINT[0], y + LABEL7_POINT[1]), (150, 100))
        self.wait_origin(app, (x + 150, y + 100))
        # once the window manager has moved the window, its own move takes the next drag
        x, y = x + 150, y + 100
        self.drag(app, (x + IMBAR_POINT[0], y + IMBAR_POINT[1]), (-60, -40))
        self.wait_origin(app, (x - 60, y - 40))

        self.click(app.origin(), IMMIN_POINT)
        self.assertTrue(poll(lambda: app.geometry()[4] != "IsViewable"), "the window was not minimised")
        self.xdo("windowactivate", app.window)
        self.assertTrue(poll(lambda: app.geometry()[4] == "IsViewable"), "the window was not restored")
        self.wait_origin(app, (x - 60, y - 40))
        self.wait_panel((x - 60, y - 40))

    def test_a_tap_leaves_the_window_in_place(self):
        # A touchpad's tap: the press and the release in one go, with no time between.
        app, origin = self.start_settled()
        for point in (BARE_SURFACE_POINT, IMBAR_POINT, LABEL7_POINT) * 3:
            x, y = origin
            self.move_pointer(x + point[0], y + point[1])
            self.xdo("mousedown", 1, "mouseup", 1)
            # the program has handled the tap and the window manager whatever it was asked
            self.wait_clock_ticks(app)
            self.move_pointer(x + point[0] + 90, y + point[1] + 60)
            self.move_pointer(x + point[0] + 40, y + point[1] - 30)
            self.wait_clock_ticks(app)
            self.assertEqual(app.origin(), origin, "the window followed the pointer after a tap at %s" % (point,))


def main():
    global CALVOX
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--calvox", help="the program to test")
    parser.add_argument("--layout", help="the build's calvox_layout_json, which prints the window's layout table")
    parser.add_argument("--list", action="store_true", help="print the case names and exit")
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    loader = unittest.TestLoader()
    suite = loader.loadTestsFromModule(sys.modules[__name__])
    if args.list:
        def names(s):
            for t in s:
                yield from (names(t) if isinstance(t, unittest.TestSuite) else [t.id().split(".", 1)[1]])
        print("\n".join(names(suite)))
        return 0
    if not args.calvox or not os.access(args.calvox, os.X_OK):
        parser.error("--calvox must name the program")
    CALVOX = os.path.abspath(args.calvox)
    layout_program = args.layout or os.path.join(os.path.dirname(CALVOX), "tests", "e2e", "calvox_layout_json")
    if not os.access(layout_program, os.X_OK):
        parser.error("--layout must name the build's calvox_layout_json (%s is not there)" % layout_program)
    load_places(Layout(json.loads(subprocess.run([layout_program], stdout=subprocess.PIPE, check=True,
                                                 timeout=20).stdout)))
    for tool in ("Xvfb", "xdotool", "xwininfo", "xprop", "xmessage", "import"):
        if not shutil.which(tool):
            print("SKIP: %s is not installed; no X server can be started for the window cases" % tool)
            return SKIP_STATUS
    if not os.path.exists(FAKETIME_LIBRARY):
        print("SKIP: libfaketime is not installed (%s)" % FAKETIME_LIBRARY)
        return SKIP_STATUS
    if args.cases:
        suite = loader.loadTestsFromNames(args.cases, sys.modules[__name__])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    if result.skipped and not (result.failures or result.errors) and len(result.skipped) == result.testsRun:
        for _, reason in result.skipped:
            print("SKIP:", reason)
        return SKIP_STATUS
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
