#!/usr/bin/env python3
"""Reads `calvox ics` with an independent parser (python3-icalendar) and checks it against
`calvox dump` of the same years: every event parses, the counts per category match, the UIDs
are unique and stable from one export to the next."""
import subprocess
import sys
from collections import Counter
from datetime import date, timedelta

import icalendar

CALVOX = sys.argv[1]
CATEGORIES = {"lunar": "农历节日", "gregorian": "公历节日", "term": "节气"}


def run(*args):
    return subprocess.run([CALVOX, *args], check=True, capture_output=True).stdout.decode("utf-8")


def expected_counts(first, last):
    counts = Counter()
    for line in run("dump", f"{first:04d}-01-01", f"{last:04d}-12-31").splitlines():
        f = line.split("\t")
        assert len(f) == 22, line
        counts[CATEGORIES["term"]] += f[12] != ""
        counts[CATEGORIES["gregorian"]] += f[15].count(" ☆")
        counts[CATEGORIES["lunar"]] += f[16] != ""
    return counts


def events_of(text):
    cal = icalendar.Calendar.from_ical(text)
    assert cal.errors == [], cal.errors
    assert str(cal["VERSION"]) == "2.0" and "PRODID" in cal
    events = []
    for ev in cal.walk("VEVENT"):
        assert ev.errors == [], (ev.errors, ev)
        for key in ("UID", "DTSTAMP", "DTSTART", "DTEND", "SUMMARY", "CATEGORIES", "DESCRIPTION"):
            assert key in ev, (key, ev)
        start = ev.decoded("DTSTART")
        assert type(start) is date, ev  # all-day
        assert ev.decoded("DTEND") == start + timedelta(days=1), ev
        events.append(ev)
    return events


def category_of(ev):
    cats = ev["CATEGORIES"]
    return str(cats.cats[0]) if hasattr(cats, "cats") else str(cats)


def check(first, last):
    text = run("ics", str(first), str(last))
    events = events_of(text)
    got = Counter(category_of(ev) for ev in events)
    want = expected_counts(first, last)
    assert got == want, (first, last, got, want)
    uids = [str(ev["UID"]) for ev in events]
    assert len(set(uids)) == len(uids), "duplicate UIDs"
    again = [str(ev["UID"]) for ev in events_of(run("ics", str(first), str(last)))]
    assert again == uids, "UIDs changed between two exports"
    for ev in events:
        start = ev.decoded("DTSTART")
        in_range = date(1900, 1, 31) <= start <= date(2101, 1, 28)
        assert str(ev["DESCRIPTION"]).startswith("农历:") == in_range, ev
        if category_of(ev) == CATEGORIES["lunar"]:
            assert in_range and "★" not in str(ev["SUMMARY"]), ev
    return events, uids


events, _ = check(2006, 2007)
summaries = {(ev.decoded("DTSTART"), str(ev["SUMMARY"])) for ev in events}
for day, name in [(date(2006, 1, 28), "除夕"), (date(2006, 1, 29), "春节（大年初一）"), (date(2006, 12, 22), "冬至"),
                  (date(2007, 2, 17), "除夕"), (date(2006, 7, 1), "香港回归纪念日"), (date(2006, 10, 30), "重阳节")]:
    assert (day, name) in summaries, (day, name)
assert (date(2007, 2, 16), "除夕") not in summaries

# A year's UIDs do not depend on which other years are exported with it.
_, alone = check(2007, 2007)
_, both = check(2006, 2007)
assert set(alone) <= set(both)

# The ends of the lunar range.
events, _ = check(1900, 1900)
assert min(ev.decoded("DTSTART") for ev in events if category_of(ev) == CATEGORIES["lunar"]) == date(1900, 1, 31)
events, _ = check(2100, 2100)
lunar = [ev for ev in events if category_of(ev) == CATEGORIES["lunar"]]
last = max(lunar, key=lambda ev: ev.decoded("DTSTART"))
assert (last.decoded("DTSTART"), str(last["SUMMARY"])) == (date(2100, 11, 2), "祭祖日"), last

# The almanac: three 伏 and nine 九 a year as periods, and the Moon's phases each on its day.
def periods_of(text):
    cal = icalendar.Calendar.from_ical(text)
    assert cal.errors == [], cal.errors
    return list(cal.walk("VEVENT"))


almanac = periods_of(run("ics", "2025", "2026", "--almanac"))
by_category = Counter(category_of(ev) for ev in almanac)
assert by_category["三伏"] == 6 and by_category["数九"] == 18, by_category
assert 96 <= by_category["月相"] <= 104, by_category
spans = {str(ev["SUMMARY"]) + str(ev.decoded("DTSTART").year): (ev.decoded("DTSTART"), ev.decoded("DTEND"))
         for ev in almanac if category_of(ev) in ("三伏", "数九")}
assert spans["初伏2025"] == (date(2025, 7, 20), date(2025, 7, 30)), spans["初伏2025"]
assert spans["中伏2025"] == (date(2025, 7, 30), date(2025, 8, 9)), spans["中伏2025"]  # ten days that year
assert spans["中伏2026"] == (date(2026, 7, 25), date(2026, 8, 14)), spans["中伏2026"]  # twenty days
assert spans["一九2026"] == (date(2026, 12, 22), date(2026, 12, 31)), spans["一九2026"]
assert spans["九九2027"] == (date(2027, 3, 4), date(2027, 3, 13)), spans["九九2027"]  # the count of 2026 runs into 2027
uids = [str(ev["UID"]) for ev in almanac]
assert len(set(uids)) == len(uids), "duplicate UIDs"
# A period's UID names its year and name, not its day: it holds under either way of finding the terms.
assert set(uids) == {str(ev["UID"]) for ev in periods_of(run("ics", "2025", "2026", "--almanac", "--terms", "astronomical"))}
print("ics checks passed")
