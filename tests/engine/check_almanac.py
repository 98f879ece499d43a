#!/usr/bin/env python3
"""The almanac of every day 1900..2101 (tests/engine/AlmanacListing.cpp) against an
independent computation with Debian's PyEphem (libastro): every principal phase of the Moon
within a minute of ours and on the same day, and 三伏, 数九 and 入梅/出梅 counted again from
PyEphem's solar terms and the sexagenary count of days, every year."""
import math
import subprocess
import sys
from datetime import date, datetime, timedelta

import ephem

LISTING = sys.argv[1]
BEIJING = timedelta(hours=8)
NEXT = [ephem.next_new_moon, ephem.next_first_quarter_moon, ephem.next_full_moon, ephem.next_last_quarter_moon]
# 2000-01-01 is a 戊午 day: pair 54 of the cycle (stem 4 戊, branch 6 午).
ANCHOR = date(2000, 1, 1)
ANCHOR_PAIR = 54
# 1951 冬至 lies a second after midnight by ERFA, a few seconds before by PyEphem (see
# tests/cli/check_terms.py): the two cannot agree on the day, nor on the 数九 it begins.
UNDECIDED_JIU = range(1951, 1952)

failures = []


def fail(message):
    failures.append(message)
    if len(failures) <= 20:
        print(message, file=sys.stderr)


def stem(d):
    return ((d - ANCHOR).days + ANCHOR_PAIR) % 60 % 10


def branch(d):
    return ((d - ANCHOR).days + ANCHOR_PAIR) % 60 % 12


def term_day(year, degrees):
    """The Beijing day on which the Sun's apparent longitude of date reaches `degrees`."""
    t = ephem.Date(datetime(year, 1, 1) + timedelta(days=((degrees - 280) % 360) / 360 * 365.2422))
    for _ in range(60):
        sun = ephem.Sun(t)
        lon = math.degrees(ephem.Ecliptic(ephem.Equatorial(sun.ra, sun.dec, epoch=t), epoch=t).lon)
        error = (degrees - lon + 180) % 360 - 180
        t = ephem.Date(t + error / 360 * 365.2422)
        if abs(error) < 1e-6:
            break
    return (ephem.Date(t).datetime() + BEIJING).date()


def on_or_after(d, want, of):
    while of(d) != want:
        d += timedelta(days=1)
    return d


listing = subprocess.run([LISTING], check=True, capture_output=True, text=True).stdout.splitlines()
phases = [line.split() for line in listing if line.startswith("P ")]
days = {line.split()[1]: line.split()[2:] for line in listing if line.startswith("D ")}

# ---- the Moon ----
worst = 0.0
near_midnight = []
for _, quarter, day, hhmm in phases:
    ours = datetime.fromisoformat(f"{day} {hhmm}")  # rounded down to the minute
    theirs = NEXT[int(quarter)](ephem.Date(ours - BEIJING - timedelta(days=2))).datetime() + BEIJING
    # Our moment lies within [ours, ours + 60 s); theirs within a minute of that span.
    off = (theirs - ours).total_seconds()
    worst = max(worst, -off if off < 0 else max(0.0, off - 60))
    if off < -60 or off >= 120:
        fail(f"phase {quarter} {day} {hhmm}: PyEphem {theirs:%Y-%m-%d %H:%M:%S}")
    if theirs.date() != ours.date():
        if min(theirs.time().hour * 60 + theirs.time().minute, 1440 - ours.hour * 60 - ours.minute) <= 1:
            near_midnight.append(day)
        else:
            fail(f"phase {quarter} on {day}, PyEphem on {theirs.date()}")
print(f"{len(phases)} phases, the largest difference from our minute {worst:.0f} s; near midnight: {near_midnight or 'none'}")
if len(phases) < 9900:
    fail(f"only {len(phases)} phases")

# ---- 三伏, 数九, 入梅 and 出梅 ----
FU = ["初伏", "中伏", "末伏"]
JIU = ["一九", "二九", "三九", "四九", "五九", "六九", "七九", "八九", "九九"]
expected = {}  # day -> (fu, jiu, mei)
for year in range(1900, 2102):
    xiazhi, liqiu = term_day(year, 90), term_day(year, 135)
    first_geng = on_or_after(xiazhi, 6, stem)
    starts = [first_geng + timedelta(days=20), first_geng + timedelta(days=30), on_or_after(liqiu, 6, stem)]
    ends = [starts[1], starts[2], starts[2] + timedelta(days=10)]
    for name, start, end in zip(FU, starts, ends):
        for k in range((end - start).days):
            expected.setdefault(start + timedelta(days=k), ["-", "-", "-"])[0] = f"{name}第{k + 1}天"
    rumei = on_or_after(term_day(year, 75) + timedelta(days=1), 2, stem)
    chumei = on_or_after(term_day(year, 105) + timedelta(days=1), 7, branch)
    expected.setdefault(rumei, ["-", "-", "-"])[2] = "入梅"
    expected.setdefault(chumei, ["-", "-", "-"])[2] = "出梅"
    if year not in UNDECIDED_JIU:
        dongzhi = term_day(year, 270)
        for k in range(81):
            expected.setdefault(dongzhi + timedelta(days=k), ["-", "-", "-"])[1] = f"{JIU[k // 9]}第{k % 9 + 1}天"

for day, (fu, jiu, mei, _week) in days.items():
    d = date.fromisoformat(day)
    want = expected.get(d, ["-", "-", "-"])
    if d.year in (1951, 1952) and (d.month == 12 or d.month <= 3):
        jiu = want[1]  # the undecided 冬至 of 1951
    if d.year == 1900 and d.month <= 3:
        jiu = want[1]  # the count from 冬至 1899 is not listed
    if [fu, jiu, mei] != want:
        fail(f"{day}: ours {fu} {jiu} {mei}, PyEphem's terms give {' '.join(want)}")

# ---- ISO weeks, by Python's own calendar ----
for day, (_fu, _jiu, _mei, week) in days.items():
    if int(week) != date.fromisoformat(day).isocalendar()[1]:
        fail(f"{day}: week {week}, ISO {date.fromisoformat(day).isocalendar()[1]}")

if failures:
    print(f"{len(failures)} differences", file=sys.stderr)
    sys.exit(1)
print(f"{len(days)} days agree")
