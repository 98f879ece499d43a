#!/usr/bin/python3
"""The calendar folder carried to a real CalDAV server and read back from it.

A private Radicale on 127.0.0.1 at a free port with a temporary storage, vdirsyncer pairing
the folder with a calendar there, and python3-caldav reading what the server holds after
each step: 纪念日 added from the command line, one edited, one removed, and a new year.
Exit status 77 (skipped) when one of the three is not installed.
"""
import argparse
import os
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time

FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def skip(why):
    print("skipped: " + why)
    sys.exit(77)


try:
    import caldav
except ImportError:
    skip("python3-caldav is not installed")
for program in ("vdirsyncer",):
    if shutil.which(program) is None:
        skip(program + " is not installed")
try:
    import radicale  # noqa: F401
except ImportError:
    skip("radicale is not installed")
if not os.path.exists(FAKETIME):
    skip("libfaketime is not installed")

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for_port(port, server, limit=30.0):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if server.poll() is not None:
            raise SystemExit("radicale ended: " + server.stderr.read().decode(errors="replace"))
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return
        except OSError:
            time.sleep(0.05)  # polling a socket that is not yet listening
    raise SystemExit("radicale did not listen on port %d" % port)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--calvox", required=True)
    args = parser.parse_args()

    root = tempfile.mkdtemp(prefix="calvox-caldav-")
    server = None
    try:
        vdir = os.path.join(root, "vdir")
        os.makedirs(vdir)
        os.makedirs(os.path.join(root, "config", "Calvox"))
        with open(os.path.join(root, "config", "Calvox", "Calvox.ini"), "w") as f:
            f.write("[Sync]\nVdir=%s\n" % vdir)
        env = dict(os.environ)
        env.update({"XDG_DATA_HOME": os.path.join(root, "data"), "XDG_CONFIG_HOME": os.path.join(root, "config"),
                    "TZ": "Asia/Shanghai", "LD_PRELOAD": FAKETIME, "NO_FAKE_STAT": "1",
                    "DONT_FAKE_MONOTONIC": "1"})
        asan = os.environ.get("ASAN_OPTIONS")
        env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "verify_asan_link_order=0"

        def calvox(today, *arguments):
            env["FAKETIME"] = "@%s 10:00:00" % today
            r = subprocess.run([args.calvox, *arguments], env=env, capture_output=True, text=True)
            if r.returncode != 0:
                raise SystemExit("calvox %s: status %d: %s" % (" ".join(arguments), r.returncode, r.stderr))
            return r.stdout

        port = free_port()
        storage = os.path.join(root, "radicale")
        with open(os.path.join(root, "radicale.conf"), "w") as f:
            f.write("[server]\nhosts = 127.0.0.1:%d\n[auth]\ntype = none\n[storage]\nfilesystem_folder = %s\n"
                    "[logging]\nlevel = warning\n" % (port, storage))
        server = subprocess.Popen([sys.executable, "-m", "radicale", "--config", os.path.join(root, "radicale.conf")],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        wait_for_port(port, server)

        url = "http://127.0.0.1:%d/" % port
        client = caldav.DAVClient(url, username="calvox", password="calvox")
        calendar = client.principal().make_calendar(name="纪念日", cal_id="calvox")

        with open(os.path.join(root, "vdirsyncer.conf"), "w") as f:
            f.write('[general]\nstatus_path = "%s/status/"\n\n'
                    '[pair calvox]\na = "calvox_folder"\nb = "calvox_server"\ncollections = null\n'
                    'conflict_resolution = "a wins"\n\n'
                    '[storage calvox_folder]\ntype = "filesystem"\npath = "%s"\nfileext = ".ics"\n\n'
                    '[storage calvox_server]\ntype = "caldav"\nurl = "%scalvox/calvox/"\n'
                    'username = "calvox"\npassword = "calvox"\n' % (root, vdir, url))

        def sync():
            r = subprocess.run(["vdirsyncer", "-c", os.path.join(root, "vdirsyncer.conf"), "sync"],
                               capture_output=True, text=True, input="")
            if r.returncode != 0:
                raise SystemExit("vdirsyncer sync: status %d: %s%s" % (r.returncode, r.stdout, r.stderr))

        def on_server():
            """UID -> (summary, start, sequence) of every event the server holds; duplicates counted."""
            found = {}
            uids = []
            for event in calendar.events():
                vevent = event.icalendar_instance.walk("VEVENT")[0]
                uid = str(vevent["UID"])
                uids.append(uid)
                found[uid] = (str(vevent["SUMMARY"]), vevent["DTSTART"].dt.isoformat(), int(vevent.get("SEQUENCE", 0)))
            check(len(uids) == len(set(uids)), "no UID twice on the server")
            return found

        # Another program's event in the same folder travels and stays.
        with open(os.path.join(vdir, "their-event.ics"), "w") as f:
            f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//EN\r\nBEGIN:VEVENT\r\nUID:their-event\r\n"
                    "DTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260704\r\nSUMMARY:theirs\r\n"
                    "END:VEVENT\r\nEND:VCALENDAR\r\n")

        # Added from the command line: the folder of the settings follows by itself.
        calvox("2026-06-01", "dates", "add", "妈妈的生日", "--lunar", "8-15", "--year", "1966", "--remind", "1")
        calvox("2026-06-01", "dates", "add", "结婚", "--solar", "05-01", "--kind", "纪念日", "--year", "2016")
        subprocess.run(["vdirsyncer", "-c", os.path.join(root, "vdirsyncer.conf"), "discover"],
                       capture_output=True, text=True, input="", check=True)
        sync()
        events = on_server()
        check(len(events) == 41, "40 occurrences and their event on the server, not %d" % len(events))
        check(events.get("date-1-2026@calvox", ("",))[0] == "妈妈的生日（农历八月十五，60岁）",
              "the birthday of 2026 as the panel writes it: %s" % (events.get("date-1-2026@calvox"),))
        check(events.get("date-1-2026@calvox", ("", ""))[1] == "2026-09-25", "on 2026-09-25")
        check(events.get("date-2-2045@calvox", ("",))[0] == "结婚（公历5月1日，29周年）", "the anniversary of 2045")
        check("their-event" in events, "their event is on the server")

        # Edited (as the window's dialog stores it), then brought up to date.
        db = sqlite3.connect(os.path.join(root, "data", "calvox", "calvox.db"))
        db.execute("UPDATE personal_dates SET name = '母亲' WHERE id = 1")
        db.commit()
        db.close()
        calvox("2026-06-02", "dates", "export")
        sync()
        events = on_server()
        check(len(events) == 41, "still 41 events after the edit, not %d" % len(events))
        edited = [uid for uid, e in events.items() if uid.startswith("date-1-")]
        check(len(edited) == 20, "20 occurrences of the edited one")
        check(all(events[uid][0].startswith("母亲（农历八月十五") and events[uid][2] == 1 for uid in edited),
              "each renamed with SEQUENCE 1")
        check(all(events[uid][2] == 0 for uid in events if uid.startswith("date-2-")), "the other one untouched")

        # Removed from the command line.
        calvox("2026-06-03", "dates", "remove", "2")
        sync()
        events = on_server()
        check(not any(uid.startswith("date-2-") for uid in events), "the removed one is gone from the server")
        check(len(events) == 21, "20 and theirs left, not %d" % len(events))

        # A new year: 2026's occurrence leaves, 2046's comes.
        calvox("2027-01-01", "dates", "export")
        sync()
        events = on_server()
        check("date-1-2026@calvox" not in events, "2026 has left the span")
        check("date-1-2046@calvox" in events, "2046 has come into it")
        check(len(events) == 21, "still 20 and theirs, not %d" % len(events))
        check(os.path.exists(os.path.join(vdir, "their-event.ics")), "their file is still in the folder")

        # Nothing changed: nothing for the synchroniser to carry.
        before = {n: os.stat(os.path.join(vdir, n)).st_mtime_ns for n in os.listdir(vdir)}
        out = calvox("2027-01-01", "dates", "export")
        check(out.endswith(": 0 written, 0 removed, 20 unchanged\n"), "a second run writes nothing: " + out)
        check({n: os.stat(os.path.join(vdir, n)).st_mtime_ns for n in os.listdir(vdir)} == before,
              "no file time changed")
    finally:
        if server is not None:
            server.terminate()
            try:
                server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()
        shutil.rmtree(root, ignore_errors=True)

    if failures:
        sys.exit(1)
    print("caldav sync: all cases pass")


if __name__ == "__main__":
    main()
