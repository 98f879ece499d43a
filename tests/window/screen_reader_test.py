#!/usr/bin/python3
"""The main window as a screen reader reads it: the real program on a private X server
with a window manager, on a private session bus with the accessibility bus and registry
of its own, its tree read with pyatspi. Names, roles, the table of days, the focused cell
after arrow keys and the context menu.

    dbus-run-session -- /usr/bin/python3 screen_reader_test.py --calvox build/calvox

Exit status 77: no X server, window manager, session bus or pyatspi here (CTest shows a skip).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
WAIT = 20.0  # seconds; the sanitizer build starts slowly
FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
TODAY = "2026-09-30 09:30:00"  # the day before 国庆节, whose days off carry "休"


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


class Session:
    def __init__(self, calvox):
        self.calvox = calvox
        self.folder = tempfile.mkdtemp(prefix="calvox-a11y-")
        self.procs = []
        home = os.path.join(self.folder, "home")
        runtime = os.path.join(self.folder, "run")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                        XDG_DATA_HOME=os.path.join(home, "data"), XDG_RUNTIME_DIR=runtime,
                        TZ="Asia/Shanghai", LANG="C.UTF-8", LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb",
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0")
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

    def run(self, args):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, check=True).stdout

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

    def start_calvox(self):
        env = dict(self.env, LD_PRELOAD=FAKETIME_LIBRARY, FAKETIME="@" + TODAY, NO_FAKE_STAT="1",
                   DONT_FAKE_MONOTONIC="1")
        env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0",
                                                     "strict_string_checks=0"]))
        self.start([self.calvox], env=env)

    def xdo(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True)


# ---- the tree ----

def walk(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def role(node):
    return node.getRoleName()


def states(node):
    import pyatspi
    s = node.getState()
    return {name for name, value in (("focused", pyatspi.STATE_FOCUSED), ("selected", pyatspi.STATE_SELECTED),
                                     ("showing", pyatspi.STATE_SHOWING)) if s.contains(value)}


def application():
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name.lower() == "calvox":
            return app
    return None


def main_window(app):
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.name.startswith("Calvox"):
            return w
    return None


def find(root, role_name, name=None):
    return [n for n in walk(root) if role(n) == role_name and (name is None or n.name == name)]


def table_of_days(window):
    tables = find(window, "table")
    assert len(tables) == 1, [t.name for t in tables]
    return tables[0]


def wait_focus(window, name):
    try:
        wait_for("the focus on " + name, lambda: focused_cell(window) == name)
    except AssertionError:
        raise AssertionError(f"the focus is on {focused_cell(window)!r}, not on {name!r}")


def focused_cell(window):
    cells = [n for n in walk(table_of_days(window)) if role(n) == "table cell" and "focused" in states(n)]
    return cells[0].name if len(cells) == 1 else None


def spoken(s, date, *more):
    """The cell's name from the command line's description of the same day."""
    lines = s.run([s.calvox, "day", date]).splitlines()
    y, m, d = (int(x) for x in date.split("-"))
    weekday = lines[0].split()[-1]
    lunar = lines[1].split(":", 1)[1]
    return "，".join([f"{m}月{d}日 {weekday}", "农历" + lunar, *more])


def scenario(s):
    app = wait_for("calvox in the accessibility tree", application)
    window = wait_for("the main window in the tree", lambda: main_window(app))
    # the grid is annotated a moment after the window shows
    wait_for("the month's table", lambda: find(window, "table"))

    # ---- buttons, lists, lines of text ----
    for name in ("关闭", "最小化", "今天", "程序主页"):
        assert find(window, "push button", name), "no push button " + name
    buttons = [b.name for b in find(window, "push button")]
    assert any(n.startswith("现在(本机时间)是：") for n in buttons), buttons  # the clock line opens the settings
    assert len(buttons) == 6, buttons  # and the home-page link
    combos = find(window, "combo box")
    assert sorted(c.name for c in combos) == ["年", "月"], [c.name for c in combos]
    labels = [n.name for n in find(window, "label")]
    assert "公元:2026年9月30日" in labels, labels
    assert "选择公历日期：" in labels, labels
    unnamed = [(role(n), n.queryComponent().getExtents(0)) for n in walk(window) if not n.name and "showing" in states(n) and role(n) not in ("table", "panel", "list", "filler")]
    assert not [r for r in unnamed if r[0] in ("label", "push button", "table cell")], unnamed

    # ---- the table of days ----
    table = table_of_days(window)
    assert table.name == "2026年9月", table.name
    t = table.queryTable()
    assert t.nColumns == 7 and t.nRows == 6, (t.nColumns, t.nRows)  # the weekdays' row, then five weeks
    headers = [t.getColumnHeader(c).name for c in range(7)]
    assert headers == ["日", "一", "二", "三", "四", "五", "六"], headers
    # 1 September 2026 is a Tuesday: the first week's row, column 2
    assert t.getAccessibleAt(1, 2).name == spoken(s, "2026-09-01"), t.getAccessibleAt(1, 2).name
    assert t.getAccessibleAt(1, 0) is None or not t.getAccessibleAt(1, 0).name
    assert t.getAccessibleAt(5, 3).name == spoken(s, "2026-09-30"), t.getAccessibleAt(5, 3).name
    cells = [n for n in walk(table) if role(n) == "table cell"]
    assert len(cells) == 30, len(cells)
    selected = [c.name for c in cells if "selected" in states(c)]
    assert selected == [spoken(s, "2026-09-30")], selected
    assert spoken(s, "2026-09-25", "中秋节", "休") in [c.name for c in cells], [c.name for c in cells]

    # ---- the keyboard moves the focus from cell to cell ----
    x, y, w, h = cells[29].queryComponent().getExtents(0)  # 30 September
    s.xdo("mousemove", x + w // 2, y + h // 2, "click", 1)
    wait_focus(window, spoken(s, "2026-09-30"))
    s.xdo("key", "Right")
    national_day = spoken(s, "2026-10-01", "国庆节", "休")
    wait_focus(window, national_day)
    assert table_of_days(window).name == "2026年10月"
    s.xdo("key", "Down")
    wait_focus(window, spoken(s, "2026-10-08", "寒露", "全国高血压日"))
    s.xdo("key", "Left", "Left")
    wait_focus(window, spoken(s, "2026-10-06", "休"))

    # ---- the context menu is in the tree while it is open, from the mouse or the keys ----
    for opening in (("click", 3), ("key", "shift+F10"), ("key", "Menu")):
        s.xdo(*opening)
        menu = wait_for("the context menu in the tree after " + " ".join(map(str, opening)),
                        lambda: [m for m in walk(window) if role(m) in ("popup menu", "menu")])
        items = [i.name for i in walk(menu[0]) if role(i) in ("menu item", "check menu item", "radio menu item")]
        assert "添加纪念日…" in items and "关于 Calvox" in items, items
        s.xdo("key", "Escape")
        wait_for("the menu gone", lambda: not [m for m in walk(window) if role(m) in ("popup menu", "menu")])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--calvox", required=True)
    args = parser.parse_args()
    s = None
    try:
        try:
            import pyatspi  # noqa: F401
        except ImportError:
            raise Skip("python3-pyatspi is missing")
        if not os.path.exists(FAKETIME_LIBRARY):
            raise Skip("libfaketime is missing")
        s = Session(os.path.abspath(args.calvox))
        s.start_x()
        s.start_calvox()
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
