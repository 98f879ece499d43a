#!/usr/bin/python3
"""A stand-in for the desktop's notification service on the session bus it is started on:
it owns org.freedesktop.Notifications, answers Notify like a real one and writes each
call as one JSON line to the file named on the command line."""

import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, PATH)
        self.log = log
        self.next_id = 1

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        record = {"app_name": str(app_name), "app_icon": str(app_icon), "summary": str(summary), "body": str(body),
                  "hints": {str(k): str(v) for k, v in hints.items()}}
        with open(self.log, "a", encoding="utf-8") as f:
            f.write(json.dumps(record, ensure_ascii=False) + "\n")
        self.next_id += 1
        return dbus.UInt32(self.next_id - 1)

    @dbus.service.method(NAME, out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method(NAME, out_signature="ssss")
    def GetServerInformation(self):
        return ["calvox-test", "calvox", "1", "1.2"]


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    log = sys.argv[1]
    service = Notifications(bus, log)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    # The test waits for this line before it starts the program.
    print("ready", flush=True)
    GLib.MainLoop().run()
    del service, name


if __name__ == "__main__":
    main()
