#!/usr/bin/env python3
"""The solar terms of `calvox terms YEAR --json` against an independent computation of the
Sun's apparent longitude: Debian's PyEphem (libastro, VSOP87). Every term of 1900..2100
within 60 seconds of ours (compared in terrestrial time, so that the two programs' models of
ΔT do not enter), and every term day equal to ours except the published days that hold over
the computation."""
import json
import math
import re
import subprocess
import sys
from datetime import datetime, timedelta

import ephem

CALVOX = sys.argv[1]
FIRST, LAST = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) > 3 else (1900, 2100)
TOLERANCE = 60.0  # seconds

# The official calendar's days that a modern computation misses (year, term index): day.
PUBLISHED = {(1912, 21): "1912-11-23", (1913, 17): "1913-09-24", (1979, 1): "1979-01-21"}

# Terms whose moment lies so close to midnight that the two computations fall on both sides
# of it, seconds apart: PyEphem cannot decide their day. 1951 冬至 is 00:00:01 by ERFA on
# 12-23, a few seconds earlier by PyEphem; 12-23 is the day that keeps the official
# calendar's count of 182 days on which the formula is wrong (tests/engine).
UNDECIDED = {(1951, 23)}

EPHEM_EPOCH = datetime(1899, 12, 31, 12)  # ephem.Date(0)


MOMENT = re.compile(r"(\d{4}-\d\d-\d\dT\d\d:\d\d(?::\d\d)?)([+-])(\d\d):(\d\d)(?::(\d\d))?$")


def parse_moment(text):
    """'2026-06-05T23:48:21+08:00' -> (the clock's datetime, the clock's offset from UT in seconds)"""
    m = MOMENT.match(text)
    assert m, text
    stamp = m.group(1) if len(m.group(1)) == 19 else m.group(1) + ":00"
    offset = int(m.group(3)) * 3600 + int(m.group(4)) * 60 + int(m.group(5) or 0)
    return datetime.strptime(stamp, "%Y-%m-%dT%H:%M:%S"), (offset if m.group(2) == "+" else -offset)


def to_ephem(utc):
    return ephem.Date((utc - EPHEM_EPOCH) / timedelta(days=1))


def from_ephem(d):
    return EPHEM_EPOCH + timedelta(days=float(d))


def apparent_longitude(d):
    sun = ephem.Sun()
    sun.compute(d, epoch=d)
    return float(ephem.Ecliptic(ephem.Equatorial(sun.g_ra, sun.g_dec, epoch=d), epoch=d).lon)


def wrapped(angle):
    return (angle + math.pi) % (2 * math.pi) - math.pi


def sky_moment(guess_utc, index):
    target = math.radians((285 + 15 * index) % 360)
    f = lambda d: wrapped(apparent_longitude(ephem.Date(d)) - target)
    start = to_ephem(guess_utc)
    return ephem.Date(ephem.newton(f, start, start + 0.01, precision=1e-7))


def main():
    failures = []
    worst = 0.0
    count = 0
    for year in range(FIRST, LAST + 1):
        out = subprocess.run([CALVOX, "terms", str(year), "--json"], check=True, capture_output=True, text=True).stdout
        table = json.loads(out)
        assert table["year"] == year and len(table["terms"]) == 24, year
        for term in table["terms"]:
            index = term["index"]
            sky = term["astronomical"]
            local, offset = parse_moment(sky["moment"])
            ours_tt = local - timedelta(seconds=offset) + timedelta(seconds=sky["deltaT"])
            # The search starts from the formula's moment, hours away from the sky's.
            formula_local, formula_offset = parse_moment(term["formula"]["moment"])
            theirs_ut = sky_moment(formula_local - timedelta(seconds=formula_offset), index)
            theirs_tt = from_ephem(theirs_ut) + timedelta(seconds=ephem.delta_t(theirs_ut))
            difference = (theirs_tt - ours_tt).total_seconds()
            worst = max(worst, abs(difference))
            count += 1
            label = f"{year} {term['name']}"
            if abs(difference) > TOLERANCE:
                failures.append(f"{label}: ours {sky['moment']}, PyEphem {difference:+.1f} s away")
            # Their moment on our clock and our ΔT: the day it falls on.
            their_day = (local + timedelta(seconds=difference)).date().isoformat()
            if (year, index) in UNDECIDED:
                if their_day == local.date().isoformat():
                    failures.append(f"{label}: listed as undecided, but PyEphem puts it on our day")
                continue
            expected = PUBLISHED.get((year, index), their_day)
            if sky["day"] != expected:
                failures.append(f"{label}: our day {sky['day']}, PyEphem's {their_day}, expected {expected}")
            if (year, index) in PUBLISHED and their_day == expected:
                failures.append(f"{label}: the published day is no exception any more")
    print(f"{count} terms {FIRST}..{LAST}, largest difference {worst:.1f} s")
    for line in failures[:40]:
        print(line, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
