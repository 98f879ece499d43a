#!/usr/bin/python3
"""纪念日 in the real window on a private X server, driven with real input (xdotool):
a reminder on a faked reminder day reaches a notification service of the test's own on a
private session bus; a 纪念日 is added through the day cell's context menu and the dialog,
shows its mark in the grid and its line in the panel, and is edited and deleted from the
list. The 纪念日 themselves are read back with `calvox dates list`.

    dbus-run-session -- dates_window_test.py --calvox build/calvox

Exit status 77: no X server, window manager or session bus here (CTest shows a skip).
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
WAIT = 20.0  # seconds; the sanitizer build starts slowly
FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
TODAY = "2026-09-24 09:30:00"  # the day before 中秋, 八月十五 of 2026 (2026-09-25)
HERE = os.path.dirname(os.path.abspath(__file__))
TWIPS = 15
ORANGE = (255, 128, 0)  # a 生日's mark
LINE = (200, 0, 100)    # the panel's 纪念日 line


class Skip(Exception):
    pass


SHOT = os.environ.get("CALVOX_TEST_SHOT")  # where to leave a screenshot when a wait fails


def wait_for(what, check, timeout=WAIT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.05)
    if SHOT and "DISPLAY" in os.environ:
        subprocess.run(["import", "-window", "root", SHOT], check=False)
    raise AssertionError("gave up waiting for " + what)


def px(twips):
    return twips // TWIPS


class Session:
    def __init__(self, calvox):
        self.calvox = calvox
        self.folder = tempfile.mkdtemp(prefix="calvox-dates-x-")
        self.procs = []
        home = os.path.join(self.folder, "home")
        runtime = os.path.join(self.folder, "run")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                        XDG_DATA_HOME=os.path.join(home, "data"), XDG_RUNTIME_DIR=runtime,
                        TZ="Asia/Shanghai", LANG="C.UTF-8", LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb")
        for qt in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"):
            self.env.pop(qt, None)
        if "DBUS_SESSION_BUS_ADDRESS" not in self.env:
            raise Skip("no session bus: run under dbus-run-session")

    def start(self, args, env=None, **kw):
        p = subprocess.Popen(args, env=env or self.env, **kw)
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

    def run(self, args, **kw):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, check=True, **kw).stdout

    # ---- the servers ----

    def start_x(self):
        if not shutil.which("Xvfb") or not shutil.which("openbox") or not shutil.which("xdotool"):
            raise Skip("Xvfb, openbox or xdotool is missing")
        r, w = os.pipe()
        self.start(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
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
        self.env["DISPLAY"] = ":" + number.decode().strip()
        os.environ["DISPLAY"] = self.env["DISPLAY"]
        self.start(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("openbox", lambda: subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                                   capture_output=True, text=True).stdout.find("window id") >= 0)

    def start_notifications(self):
        self.notified = os.path.join(self.folder, "notified.jsonl")
        service = self.start(["/usr/bin/python3", os.path.join(HERE, "notification_service.py"), self.notified],
                             stdout=subprocess.PIPE, text=True)
        if service.stdout.readline().strip() != "ready":
            raise Skip("the test notification service did not start")

    def notifications(self):
        if not os.path.exists(self.notified):
            return []
        with open(self.notified, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    # ---- the program ----

    def start_calvox(self):
        env = dict(self.env, LD_PRELOAD=FAKETIME_LIBRARY, FAKETIME="@" + TODAY, NO_FAKE_STAT="1",
                   DONT_FAKE_MONOTONIC="1")
        env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0",
                                                     "strict_string_checks=0"]))
        program = self.start([self.calvox], env=env)
        self.main = wait_for("the main window", lambda: self.window(r"^Calvox 1\.0\.3$"))
        return program

    def program_windows(self):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "calvox"], env=self.env,
                             capture_output=True, text=True).stdout.split()
        return set(out)

    def open_menu(self):
        """A right-click where the pointer is; returns once the menu shows."""
        before = self.program_windows()
        self.xdo("click", 3)
        wait_for("the context menu", lambda: self.program_windows() - before)

    def window(self, title):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], env=self.env,
                             capture_output=True, text=True).stdout.split()
        return out[0] if out else None

    def geometry(self, window):
        out = self.run(["xdotool", "getwindowgeometry", "--shell", window])
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def xdo(self, *args):
        self.run(["xdotool"] + [str(a) for a in args])

    def pixel(self, x, y):
        out = self.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "-depth", "8", "txt:-"])
        # "0,0: (255,128,0)  #FF8000  srgb(255,128,0)"
        values = out.splitlines()[-1].split("(")[1].split(")")[0].split(",")
        return tuple(int(float(v)) for v in values[:3])

    def region_has(self, rect, colour, tolerance=40):
        x, y, w, h = rect
        out = self.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "-depth", "8", "txt:-"])
        for line in out.splitlines()[1:]:
            values = line.split("(")[1].split(")")[0].split(",")
            c = tuple(int(float(v)) for v in values[:3])
            if all(abs(a - b) <= tolerance for a, b in zip(c, colour)):
                return True
        return False

    def dates(self):
        return self.run([self.calvox, "dates", "list"]).splitlines()


def cell_rect(day, first_weekday):
    """Rectangle of a day-number label in window pixels; first_weekday 1 = Sunday."""
    slot = first_weekday - 1 + day - 1
    return px(240 + 720 * (slot % 7)), px(1440 + 540 * (slot // 7)), px(660), px(240)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--calvox", required=True)
    args = parser.parse_args()
    if not os.path.exists(FAKETIME_LIBRARY):
        print("SKIP: libfaketime is not installed")
        return SKIP
    s = None
    try:
        s = Session(os.path.abspath(args.calvox))
        s.start_notifications()
        s.start_x()
        s.run([s.calvox, "dates", "add", "妈妈生日", "--lunar", "8-15", "--year", "1966", "--remind", "1"])
        s.start_calvox()
        return scenario(s)
    except Skip as e:
        print("SKIP:", e)
        return SKIP
    finally:
        if s:
            s.close()


def scenario(s):
    # The reminder of the day before, through the notification service, once.
    notes = wait_for("the reminder", lambda: [n for n in s.notifications() if "妈妈生日" in n["body"]])
    assert len(notes) == 1, notes
    assert notes[0]["summary"] == "纪念日提醒", notes
    assert notes[0]["body"] == "明天（9月25日）：妈妈生日（农历八月十五，60岁）", notes
    assert notes[0]["app_name"] == "Calvox" and notes[0]["app_icon"] == "calvox", notes

    wx, wy, _, _ = s.geometry(s.main)
    first_weekday = 3  # September 2026 begins on a Tuesday

    def cell_centre(day):
        x, y, w, h = cell_rect(day, first_weekday)
        return wx + x + w // 2, wy + y + h // 2

    # Add one through the context menu of the 10th and the dialog.
    lunar_of_10th = s.run([s.calvox, "day", "2026-09-10"]).splitlines()[1].split(":", 1)[1]
    s.xdo("mousemove", *cell_centre(10))
    s.open_menu()
    s.xdo("key", "--delay", "120", "Down", "Return")
    dialog = wait_for("the dialog", lambda: s.window("^添加纪念日$"))
    s.xdo("windowactivate", "--sync", dialog)
    s.xdo("type", "--delay", "60", "Grandma")
    s.xdo("key", "Return")
    wait_for("the dialog to close", lambda: s.window("^添加纪念日$") is None)
    added = wait_for("the new 纪念日", lambda: [l for l in s.dates() if "\tGrandma\t" in l])
    assert "\t生日\t农历" + lunar_of_10th + "\t" in added[0], added

    # Its mark, at the bottom right of the 10th's cell, in the 生日 colour.
    x, y, w, h = cell_rect(10, first_weekday)
    note_bottom = wy + y + h + h  # the annotation lies under the day number
    mark = (wx + x + w - 3, note_bottom - 2)  # the centre of the dot under the text
    wait_for("the mark", lambda: all(abs(a - b) <= 40 for a, b in zip(s.pixel(*mark), ORANGE)))

    # Its panel line once the day is selected.
    s.xdo("mousemove", *cell_centre(10))
    s.xdo("click", 1)
    frame = (wx + px(5520), wy + px(600), px(2655), px(3855))
    wait_for("the panel line", lambda: s.region_has(frame, LINE))

    # The list, through the menu: filter, edit, delete.
    s.open_menu()
    s.xdo("key", "--delay", "120", "Down", "Down", "Return")
    listing = wait_for("the list", lambda: s.window("^纪念日列表$"))
    s.xdo("windowactivate", "--sync", listing)
    s.xdo("type", "--delay", "60", "Grand")
    s.xdo("key", "--delay", "120", "Tab", "Down", "Return")
    editor = wait_for("the edit dialog", lambda: s.window("^编辑纪念日$"))
    s.xdo("windowactivate", "--sync", editor)
    s.xdo("key", "ctrl+a")
    s.xdo("type", "--delay", "60", "Grandma 80")
    s.xdo("key", "Return")
    wait_for("the edit", lambda: [l for l in s.dates() if "\tGrandma 80\t" in l])
    assert not [l for l in s.dates() if "\tGrandma\t" in l]

    # The row stays chosen in the list; the Delete key there removes it, after a question.
    s.xdo("windowactivate", "--sync", listing)
    lx, ly, lw, lh = s.geometry(listing)
    s.xdo("mousemove", lx + lw // 2, ly + lh // 2)
    s.xdo("key", "Delete")
    question = wait_for("the question", lambda: s.window("^Calvox$"))
    s.xdo("windowactivate", "--sync", question)
    s.xdo("key", "alt+y")
    wait_for("the deletion", lambda: not [l for l in s.dates() if "Grandma" in l])
    assert [l for l in s.dates() if "\t妈妈生日\t" in l], "the other one stays"
    wait_for("the mark to go", lambda: not all(abs(a - b) <= 40 for a, b in zip(s.pixel(*mark), ORANGE)))

    # Still one reminder only.
    assert len([n for n in s.notifications() if "妈妈生日" in n["body"]]) == 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
