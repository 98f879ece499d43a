#!/usr/bin/python3
"""The calendar folder of the settings ([Sync] Vdir=) kept by the real window on a private X
server: at start it is filled with what the command line added before, and a 纪念日 added
through the day menu's dialog reaches it too.

    dbus-run-session -- calendar_folder_window_test.py --calvox build/calvox

Exit status 77: no X server, window manager or session bus here (CTest shows a skip).
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dates_window_test import FAKETIME_LIBRARY, SKIP, Session, Skip, cell_rect, wait_for  # noqa: E402


def ours(folder):
    return sorted(n for n in os.listdir(folder) if n.startswith("date-") and n.endswith("@calvox.ics"))


def scenario(s, folder):
    # Filled at start: the one the command line added while no folder was set.
    wait_for("the folder filled at start", lambda: len(ours(folder)) == 20)
    with open(os.path.join(folder, "date-1-2026@calvox.ics"), encoding="utf-8") as f:
        assert "SUMMARY:妈妈生日（农历八月十五，60岁）" in f.read()

    # One more through the dialog of the 10th.
    wx, wy, _, _ = s.geometry(s.main)
    x, y, w, h = cell_rect(10, 3)  # September 2026 begins on a Tuesday
    s.xdo("mousemove", wx + x + w // 2, wy + y + h // 2)
    s.open_menu()
    s.xdo("key", "--delay", "120", "Down", "Return")
    dialog = wait_for("the dialog", lambda: s.window("^添加纪念日$"))
    s.xdo("windowactivate", "--sync", dialog)
    s.xdo("type", "--delay", "60", "Grandma")
    s.xdo("key", "Return")
    wait_for("the new one in the folder", lambda: len(ours(folder)) == 40)
    assert any(n.startswith("date-2-") for n in ours(folder)), ours(folder)
    print("ok")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--calvox", required=True)
    args = parser.parse_args()
    # The window runs on a faked date through Session.start_calvox, which sets NO_FAKE_STAT=1
    # so that fontconfig does not rescan every font and rewrite the system cache.
    if not os.path.exists(FAKETIME_LIBRARY):
        print("SKIP: libfaketime is not installed")
        return SKIP
    s = None
    try:
        s = Session(os.path.abspath(args.calvox))
        s.start_x()
        s.run([s.calvox, "dates", "add", "妈妈生日", "--lunar", "8-15", "--year", "1966", "--remind", "none"])
        folder = os.path.join(s.folder, "calendar")
        os.makedirs(folder)
        settings = os.path.join(s.env["XDG_CONFIG_HOME"], "Calvox")
        os.makedirs(settings, exist_ok=True)
        with open(os.path.join(settings, "Calvox.ini"), "w", encoding="utf-8") as f:
            f.write("[Sync]\nVdir=%s\n" % folder)
        s.start_calvox()
        return scenario(s, folder)
    except Skip as e:
        print("SKIP:", e)
        return SKIP
    finally:
        if s:
            s.close()


if __name__ == "__main__":
    sys.exit(main())
