#!/usr/bin/env python3
"""The lunar months of `calvox dump` against an independent computation: Debian's PyEphem
(libastro) gives the new moons and the Sun's apparent longitude with its own theories and its
own ΔT, and this script applies the rules of the official calendar (GB/T 33661-2017) to
them. Every month 1900..2100 (its first day, number and leap mark) must agree, except the
months whose day the published calendars give: the Beijing-meridian months before 1929, which
a computation in UTC+8 puts a day later, and the new moons minutes from midnight, whose day
depends on the prediction of ΔT."""
import math
import subprocess
import sys
from datetime import date, datetime, timedelta

import ephem

CALVOX = sys.argv[1]
EPHEM_EPOCH = datetime(1899, 12, 31, 12)  # ephem.Date(0)
UTC8 = timedelta(hours=8)

BEIJING_MERIDIAN = {date(1914, 11, 17), date(1916, 2, 3), date(1920, 11, 10)}
NEAR_MIDNIGHT = {date(2057, 9, 28), date(2089, 9, 4), date(2097, 8, 7)}


def to_ephem(utc):
    return ephem.Date((utc - EPHEM_EPOCH) / timedelta(days=1))


def civil_day(d):
    """An ephem date (UT) as the day in UTC+8."""
    return (EPHEM_EPOCH + timedelta(days=float(d)) + UTC8).date()


def apparent_longitude(d):
    sun = ephem.Sun()
    sun.compute(d, epoch=d)
    return float(ephem.Ecliptic(ephem.Equatorial(sun.g_ra, sun.g_dec, epoch=d), epoch=d).lon)


def wrapped(angle):
    return (angle + math.pi) % (2 * math.pi) - math.pi


def major_term(year, k):
    """中气 k from the March equinox of `year` on (k = 0 春分 at 0°, 9 冬至 at 270°, 11 雨水 at 330°
    of the next year), as an ephem date."""
    longitude = 30 * k
    target = math.radians(longitude)
    # the Sun's mean motion from the March equinox of 2000 is a guess within two days
    days = longitude / 360 * 365.2422
    guess = datetime(2000, 3, 20, 7, 35) + timedelta(days=(year - 2000) * 365.2422 + days)
    f = lambda d: wrapped(apparent_longitude(ephem.Date(d)) - target)
    start = to_ephem(guess)
    return ephem.Date(ephem.newton(f, start, start + 0.01, precision=1e-7))


def computed_months():
    new_moons = []
    d = to_ephem(datetime(1899, 10, 1))
    while d < to_ephem(datetime(2103, 3, 1)):
        d = ephem.next_new_moon(d)
        new_moons.append(civil_day(d))
        d = ephem.Date(d + 1)
    terms = []  # (day, is 冬至)
    for year in range(1898, 2103):
        for k in range(12):
            terms.append((civil_day(major_term(year, k)), k == 9))
    terms.sort()

    def holding(day):
        for i in range(len(new_moons) - 1):
            if new_moons[i] <= day < new_moons[i + 1]:
                return i
        raise AssertionError(day)

    def has_major_term(i):
        return any(new_moons[i] <= t < new_moons[i + 1] for t, _ in terms)

    elevenths = sorted({holding(t) for t, solstice in terms if solstice and new_moons[0] <= t < new_moons[-1]})
    numbers = {}
    for a, b in zip(elevenths, elevenths[1:]):
        assert b - a in (12, 13), (new_moons[a], b - a)
        leap_taken = b - a == 12
        number = 11
        numbers[a] = (11, False)
        for i in range(a + 1, b):
            if not leap_taken and not has_major_term(i):
                numbers[i] = (number, True)
                leap_taken = True
                continue
            number = number % 12 + 1
            numbers[i] = (number, False)
    months = {}
    year = None
    for i in sorted(numbers):
        number, leap = numbers[i]
        if number == 1 and not leap:
            year = new_moons[i].year
        if year is not None and 1900 <= year <= 2100:
            months[new_moons[i]] = (year, number, leap)
    return months


def our_months():
    out = subprocess.run([CALVOX, "dump", "1900-01-31", "2101-01-28"], check=True, capture_output=True, text=True).stdout
    months = {}
    for line in out.splitlines():
        f = line.split("\t")
        if f[5] == "1":
            month = int(f[4])
            months[date.fromisoformat(f[0])] = (int(f[3]), abs(month), month < 0)
    return months


def main():
    theirs = computed_months()
    ours = our_months()
    published = BEIJING_MERIDIAN | NEAR_MIDNIGHT
    failures = []
    for day in sorted(set(theirs) | set(ours)):
        if theirs.get(day) != ours.get(day):
            near = {day - timedelta(days=1), day, day + timedelta(days=1)}
            if near & published:
                continue
            failures.append(f"{day}: ours {ours.get(day)}, PyEphem's {theirs.get(day)}")
    # The Beijing-meridian months are a day later in UTC+8, as the published calendar is not.
    for day in BEIJING_MERIDIAN:
        if day in theirs or (day + timedelta(days=1)) not in theirs:
            failures.append(f"{day}: PyEphem no longer puts this new moon on the next day in UTC+8")
        if day not in ours:
            failures.append(f"{day}: the published month does not begin on its day")
    print(f"{len(ours)} months 1900..2100, {len(failures)} differences")
    for line in failures[:40]:
        print(line, file=sys.stderr)
    return 1 if failures or len(ours) != 2486 else 0


if __name__ == "__main__":
    sys.exit(main())
