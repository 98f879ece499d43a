#!/usr/bin/python3
"""A reminder without a notification service, in the real window on a private X server and a
private session bus that has no notification service: the reminder stays in the notice line
and is not recorded as shown until the user clicks in the window; a run that ends before
the click shows it again at the next start. The notice line is read over AT-SPI (the
accessibility bus of the session), the record straight from the store.

    dbus-run-session -- /usr/bin/python3 reminder_notice_test.py --calvox build/calvox

Exit status 77: no X server, window manager, session bus or pyatspi here (CTest shows a skip).
"""

import argparse
import os
import sqlite3
import subprocess
import sys

import dates_window_test as base
from dates_window_test import Skip, wait_for

SKIP = 77
NAME = "org.freedesktop.Notifications"
LINE = "纪念日提醒：明天（9月25日）：妈妈生日（农历八月十五，60岁）"


def walk(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def labels():
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name.lower() == "calvox":
            return [n.name for n in walk(app) if n.getRoleName() == "label"]
    return []


def recorded(s):
    """The shown reminders the store holds, read without writing."""
    path = os.path.join(s.env["XDG_DATA_HOME"], "calvox", "calvox.db")
    if not os.path.exists(path):
        return []
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        return db.execute("SELECT date_id, occurrence_day FROM shown_reminders").fetchall()
    finally:
        db.close()


def scenario(s):
    bus = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                          "/org/freedesktop/DBus", "org.freedesktop.DBus.ListActivatableNames"],
                         env=s.env, capture_output=True, text=True, check=True).stdout
    if '"%s"' % NAME in bus:
        raise Skip("the session bus starts a notification service of its own")
    s.run([s.calvox, "dates", "add", "妈妈生日", "--lunar", "8-15", "--year", "1966", "--remind", "1"])

    # In the line, not recorded; the run ends before the user has seen it.
    first = s.start_calvox()
    wait_for("the reminder in the notice line", lambda: LINE in labels())
    assert recorded(s) == [], recorded(s)
    first.terminate()
    first.wait(base.WAIT)
    assert recorded(s) == [], recorded(s)

    # The next start shows it again; a click in the window records it.
    s.start_calvox()
    wait_for("the reminder in the notice line again", lambda: LINE in labels())
    assert recorded(s) == [], recorded(s)
    wx, wy, _, _ = s.geometry(s.main)
    x, y, w, h = base.cell_rect(10, 3)  # September 2026 begins on a Tuesday
    s.xdo("mousemove", wx + x + w // 2, wy + y + h // 2)
    s.xdo("click", 1)
    wait_for("the reminder recorded", lambda: len(recorded(s)) == 1)
    wait_for("the click's own notice", lambda: LINE not in labels())
    print("ok")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--calvox", required=True)
    args = parser.parse_args()
    if not os.path.exists(base.FAKETIME_LIBRARY):
        print("SKIP: libfaketime is not installed")
        return SKIP
    s = None
    try:
        try:
            import pyatspi  # noqa: F401
        except ImportError:
            raise Skip("python3-pyatspi is missing")
        # The window runs on a faked date through Session.start_calvox, which sets NO_FAKE_STAT=1
        s = base.Session(os.path.abspath(args.calvox))
        s.env.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0")
        s.start_x()
        return scenario(s)
    except Skip as e:
        print("SKIP:", e)
        return SKIP
    finally:
        if s:
            s.close()


if __name__ == "__main__":
    sys.exit(main())
