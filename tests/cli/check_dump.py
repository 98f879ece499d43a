#!/usr/bin/env python3
"""An independent computation of every `calvox dump` column, written straight from the
calendar's rules with Python's own dates, compared line by line over 1899-12-01..2102-03-01
and over the solar terms and festivals of a few far years."""
import subprocess
import sys
from datetime import date, datetime, timedelta

CALVOX = sys.argv[1]
DAY0 = date(1899, 12, 30)

STEMS = "甲乙丙丁戊己庚辛壬癸"
BRANCHES = "子丑寅卯辰巳午未申酉戌亥"
ANIMALS = "鼠牛虎兔龙蛇马羊猴鸡狗猪"
DAY_NAMES = ["*", "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
             "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
             "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"]
MONTH_NAMES = "*正二三四五六七八九十冬腊"
CODES = [  # lunar 1900..2101; 2101 only for the look-ahead from 2101-01-28
    0x8096D, 0x4AE, 0xA57, 0x50A4D, 0xD26, 0xD95, 0x40D55, 0x56A, 0x9AD, 0x2095D,
    0x4AE, 0x6149B, 0xA4D, 0xD25, 0x51AA5, 0xB54, 0xD6A, 0x212DA, 0x95B, 0x70937,
    0x497, 0xA4B, 0x5164B, 0x6A5, 0x6D4, 0x415B5, 0x2B6, 0x957, 0x2092F, 0x497,
    0x60C96, 0xD4A, 0xEA5, 0x50DA9, 0x5AD, 0x2B6, 0x3126E, 0x92E, 0x7192D, 0xC95,
    0xD4A, 0x61B4A, 0xB55, 0x56A, 0x4155B, 0x25D, 0x92D, 0x2192B, 0xA95, 0x71695,
    0x6CA, 0xB55, 0x50AB5, 0x4DA, 0xA5B, 0x30A57, 0x52B, 0x8152A, 0xE95, 0x6AA,
    0x615AA, 0xAB5, 0x4B6, 0x414AE, 0xA57, 0x526, 0x31D26, 0xD95, 0x70B55, 0x56A,
    0x96D, 0x5095D, 0x4AD, 0xA4D, 0x41A4D, 0xD25, 0x81AA5, 0xB54, 0xB6A, 0x612DA,
    0x95B, 0x49B, 0x41497, 0xA4B, 0xA164B, 0x6A5, 0x6D4, 0x615B4, 0xAB6, 0x957,
    0x5092F, 0x497, 0x64B, 0x30D4A, 0xEA5, 0x80D65, 0x5AC, 0xAB6, 0x5126D, 0x92E,
    0xC96, 0x41A95, 0xD4A, 0xDA5, 0x20B55, 0x56A, 0x7155B, 0x25D, 0x92D, 0x5192B,
    0xA95, 0xB4A, 0x416AA, 0xAD5, 0x90AB5, 0x4BA, 0xA5B, 0x60A57, 0x52B, 0xA93,
    0x40E95, 0x6AA, 0xAD5, 0x209B5, 0x4B6, 0x614AE, 0xA4E, 0xD26, 0x51D26, 0xD53,
    0x5AA, 0x30D6A, 0x96D, 0xB095D, 0x4AD, 0xA4D, 0x61A4B, 0xD25, 0xD52, 0x51B54,  # 2033: leap after the 11th
    0xB5A, 0x56D, 0x2095B, 0x49B, 0x71497, 0xA4B, 0xAA5, 0x516A5, 0x6D2, 0xADA,
    0x30AB6, 0x937, 0x8092F, 0x497, 0x64B, 0x60D4A, 0xEA5, 0x6AA, 0x4156C, 0xAAE,
    0x92E, 0x3192E, 0xC96, 0x71A95, 0xD4A, 0xDA5, 0x50B55, 0x56A, 0xA6D, 0x40A5D,
    0x52D, 0x8152B, 0xA95, 0xB4A, 0x616AA, 0xAD5, 0x55A, 0x414BA, 0xA5B, 0x52B,
    0x31527, 0x693, 0x70E53, 0x6AA, 0xAD5, 0x509B5, 0x4B6, 0xA57, 0x40A4E, 0xD16,
    0x81D26, 0xD52, 0xDAA, 0x60D6A, 0x56D, 0x4AE, 0x4149D, 0xA2D, 0xD15, 0x21B25,
    0xD52, 0x71B52,
]
TERMS = ["小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至",
         "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"]
TERM_MINUTES = [0, 21208, 42467, 63836, 85337, 107014, 128867, 150921, 173149, 195551, 218072, 240693,
                263343, 285989, 308563, 331033, 353350, 375494, 397447, 419210, 440795, 462224, 483532, 504758]
NAYIN = ["海中金", "炉中火", "大林木", "路旁土", "剑锋金", "山头火", "涧下水", "城头土", "白腊金", "杨柳木",
         "泉中水", "屋上土", "霹雳火", "松柏木", "长流水", "沙中金", "山下火", "平地木", "壁上土", "金箔金",
         "佛灯火", "天河水", "大驿土", "钗钏金", "桑柘木", "大溪水", "沙中土", "天上火", "石柳木", "大海水"]
SIGNS = [("牡羊座", (3, 21), (4, 20)), ("金牛座", (4, 21), (5, 20)), ("双子座", (5, 21), (6, 21)),
         ("巨蟹座", (6, 22), (7, 22)), ("狮子座", (7, 23), (8, 22)), ("处女座", (8, 23), (9, 22)),
         ("天秤座", (9, 23), (10, 22)), ("天蝎座", (10, 23), (11, 21)), ("射手座", (11, 22), (12, 21)),
         ("摩羯座", (12, 22), (1, 19)), ("水瓶座", (1, 20), (2, 19)), ("双鱼座", (2, 20), (3, 20))]

# (month, day or (weekday, n), from year, full name, cell text, day number colour)
# A weekday rule is (python weekday 0 = Monday, n-th). "peace": the International Day of Peace,
# the third Tuesday of September until 2001 and 21 September from 2002 (UN resolution 55/282).
SUN, MON, TUE, THU = 6, 0, 1, 3
FESTIVALS = [
    (1, 1, 0, "元旦", "元旦", "R"), (2, 2, 1997, "世界湿地日", None, None), (2, 14, 0, "情人节", "情人节", "B"),
    (3, 3, 2000, "全国爱耳日", None, None), (3, 8, 1910, "三八妇女节", "妇女节", "R"),
    (3, 12, 1979, "植树节", "植树节", "B"), (3, 14, 0, "国际警察日", None, None),
    (3, 15, 1983, "消费者权益日", "消费日", "B"), (3, 21, 0, "世界森林日", None, None),
    (3, 22, 1993, "世界水日", None, None), (3, 23, 1961, "世界气象日", "气象日", "B"),
    (3, 24, 0, "世界防治结核病日", None, None), (4, 1, 0, "愚人节", "愚人节", "B"),
    (4, 7, 0, "世界卫生日", None, None), (4, 22, 1970, "世界地球日", "地球日", "B"),
    (5, 1, 1938, "五一国际劳动节", "劳动节", "R"), (5, 4, 1950, "五四青年节", "青年节", "B"),
    (5, 8, 1863, "世界红十字日", None, None), (5, 12, 0, "国际护士节", None, None),
    (5, 15, 0, "国际家庭日", None, None), (5, 17, 1969, "世界电信日", "电信日", "B"),
    (5, 18, 0, "国际博物馆日", None, None), (5, 20, 0, "全国学生营养日", None, None),
    (5, 22, 2001, "国际生物多样性日", None, None), (5, 31, 0, "世界无烟日", None, None),
    (5, (SUN, 2), 1914, "母亲节", "母亲节", "B"), (5, (SUN, 3), 1990, "全国助残日", "助残日", "B"),
    (6, 1, 1950, "国际儿童节", "儿童节", "R"), (6, 5, 1973, "世界环境日", "环境日", "B"),
    (6, 6, 0, "全国爱眼日", None, None), (6, (SUN, 3), 1934, "父亲节", "父亲节", "B"),
    (6, 17, 1995, "防治荒漠化和干旱日", None, None), (6, 23, 0, "国际奥林匹克日", None, None),
    (6, 25, 1991, "全国土地日", None, None), (6, 26, 0, "国际反毒品日", None, None),
    (7, 1, 1921, "中国共产党建党日", "建党日", "R"), (7, 1, 1997, "香港回归纪念日", None, None),
    (7, 11, 1988, "世界人口日", "人口日", "B"), (8, 1, 1927, "建军节", "建军节", "R"),
    (9, 8, 0, "国际扫盲日", None, None), (9, 10, 1985, "教师节", "教师节", "B"),
    (9, 16, 1987, "国际臭氧层保护日", None, None), (9, "peace", 1981, "国际和平日", "和平日", "B"),
    (9, 20, 1989, "全国爱牙日", None, None), (9, 27, 0, "世界旅游日", None, None),
    (10, 1, 1949, "国庆节", "国庆节", "R"), (10, 4, 0, "世界动物日", None, None),
    (10, (MON, 1), 1986, "世界人居(住房)日", "住房日", "B"), (10, 8, 0, "全国高血压日", None, None),
    (10, 9, 1984, "世界邮政日", "邮政日", "B"), (10, 10, 0, "世界精神卫生日", None, None),
    (10, 15, 1984, "国际盲人节", None, None), (10, 16, 1981, "世界粮食日", None, None),
    (10, 17, 1993, "世界消除贫困日", None, None), (10, 22, 1991, "世界传统医药日", None, None),
    (10, 24, 1947, "联合国日", None, None), (11, 8, 0, "中国记者日", None, None),
    (11, 9, 0, "消防宣传日", None, None), (11, 12, 0, "孙中山诞辰纪念日", None, None),
    (11, (THU, 4), 0, "感恩节", "感恩节", "B"), (12, 20, 1999, "澳门回归纪念日", None, None),
    (12, 25, 0, "圣诞节", "圣诞节", "B"), (12, 26, 0, "毛泽东诞辰纪念日", None, None)]
# The cells test 住房日 before 国庆节; otherwise the cell list keeps the full list's order.
CELL_ORDER = [f for f in FESTIVALS if f[4]]
CELL_ORDER.sort(key=lambda f: (f[0], 0 if isinstance(f[1], tuple) and f[0] == 10 else 1))
PANEL_LUNAR = {"正月初一": "春节（大年初一）", "正月初二": "祭财神(大年初二)", "正月初三": "大年初三",
               "正月初五": "破五、开市", "正月初七": "人日", "正月初八": "顺星(祭星)", "正月十五": "元宵节",
               "二月初二": "龙抬头", "五月初五": "端午节", "六月初六": "龙晒衣", "七月初七": "七夕节",
               "七月十五": "中元节", "八月十五": "中秋节", "九月初九": "重阳节", "十月初一": "祭祖日",
               "腊月初八": "腊八节", "腊月廿四": "扫房日", "腊月廿三": "小年(祭灶)", "腊月三十": "除夕"}
GRID_LUNAR = {"正月初一": ("春节", "#FF0000"), "正月十五": ("元宵节", "#FF0000"), "二月初二": ("龙抬头", "#FF0000"),
              "五月初五": ("端午节", "#FF0000"), "六月初六": ("龙晒衣", "#FF0000"), "七月初七": ("七夕节", "#FF0000"),
              "七月十五": ("中元节", "#000000"), "八月十五": ("中秋节", "#FF0000"), "九月初九": ("重阳节", "#FF0000"),
              "腊月初八": ("腊八节", "#FF0000"), "腊月廿三": ("小年", "#FF0000"), "腊月三十": ("除夕", "#FF0000")}
RED, GREEN, BLUE, BLACK, TERM_BLUE = "#FF0000", "#008000", "#0000FF", "#000000", "#0000C0"


def lunar_months():
    """Every lunar month of the table as (first day, year, month, length), walking the codes."""
    start = date(1900, 1, 31)
    for i, c in enumerate(CODES):
        count = 13 if c >= 4095 else 12
        leap = c // 65536
        for q in range(1, count + 1):
            length = 29 + ((c >> (count - q)) & 1)
            month = q if count == 12 else (q if q <= leap else (-leap if q == leap + 1 else q - 1))
            yield start, 1900 + i, month, length
            start += timedelta(days=length)


LUNAR = {}
for first, year, month, length in lunar_months():
    for k in range(length):
        LUNAR[first + timedelta(days=k)] = (year, month, k + 1)


def month_day_text(month, day):
    return ("闰" if month < 0 else "") + MONTH_NAMES[abs(month)] + "月" + DAY_NAMES[day]


def in_range(d):
    return date(1900, 1, 31) <= d <= date(2101, 1, 28)


def term_of(d):
    base = datetime(1900, 1, 6, 2, 5)
    for k in range(24):
        t = 525948.76 * (d.year - 1900) + TERM_MINUTES[k]
        if (base + timedelta(minutes=round(t))).date() == d:
            return TERMS[k]
    return ""


def nth_weekday(year, month, weekday, n):
    first = date(year, month, 1)
    return 1 + (weekday - first.weekday()) % 7 + 7 * (n - 1)


def festival_matches(f, d):
    month, day, since = f[0], f[1], f[2]
    if month != d.month or (since and d.year < since):
        return False
    if day == "peace":
        day = (TUE, 3) if d.year < 2002 else 21
    return (nth_weekday(d.year, month, *day) if isinstance(day, tuple) else day) == d.day


def star_of(d):
    for number, (name, (fm, fd), (tm, td)) in enumerate(SIGNS, 1):
        md, lo, hi = (d.month, d.day), (fm, fd), (tm, td)
        if (lo <= md <= hi) if lo <= hi else (md >= lo or md <= hi):
            return name, number
    raise AssertionError(d)


def expected_line(d):
    n = (d - DAY0).days
    weekday = (d.weekday() + 1) % 7 + 1
    cols = [f"{d.year:04d}-{d.month:02d}-{d.day:02d}", str(n), str(weekday)]
    lunar_text = ""
    if in_range(d):
        y, m, ld = LUNAR[d]
        s = (y - 4) % 60
        year_text = STEMS[s % 10] + BRANCHES[s % 12] + "(" + ANIMALS[s % 12] + ")年"
        lunar_text = month_day_text(m, ld)
        pair_year = d.year if d.month >= abs(m) else d.year - 1
        ms = ((pair_year - 1888) * 12 + abs(m) - 1) % 60
        ds = (n + 4028) % 60
        cols += [str(y), str(m), str(ld), year_text, lunar_text, STEMS[ms % 10] + BRANCHES[(ms + 2) % 12] + "月",
                 STEMS[ds % 10] + BRANCHES[ds % 12] + "日", "[" + NAYIN[s // 2] + "]", str(s % 12 + 1)]
    else:
        cols += [""] * 8 + ["0"]
    term = term_of(d)
    star, number = star_of(d)
    cols += [term, star, str(number), "".join(" ☆" + f[3] for f in FESTIVALS if festival_matches(f, d))]

    next_is_new_year = False
    if lunar_text == "腊月廿九":
        y2, m2, d2 = LUNAR[d + timedelta(days=1)] if d + timedelta(days=1) in LUNAR else (2102, 1, 1)
        next_is_new_year = month_day_text(m2, d2) == "正月初一"
    panel = PANEL_LUNAR.get(lunar_text, "")
    if lunar_text == "腊月廿九" and next_is_new_year:
        panel = "除夕"
    cols.append(" ★" + panel if panel else "")

    # the cell, step by step
    text, colour, bold = "", BLACK, False
    number_colour = RED if weekday == 1 else GREEN if weekday == 7 else BLACK
    if term:
        text, colour, bold = term, TERM_BLUE, True
    for f in CELL_ORDER:
        if festival_matches(f, d):
            text, colour, number_colour = f[4], BLUE, RED if f[5] == "R" else BLUE
    if weekday == 1:
        number_colour = RED
    if weekday == 7 and number_colour != RED:
        number_colour = GREEN
    tooltip = "农历:" + lunar_text if lunar_text else ""
    if lunar_text in GRID_LUNAR:
        text, colour = GRID_LUNAR[lunar_text]
        bold = True
        if lunar_text == "正月初一":
            number_colour = RED
    if lunar_text == "腊月廿九" and next_is_new_year:
        text, colour, bold = "除夕", RED, True
    short = lunar_text[:-2] if "初一" in lunar_text else lunar_text[-2:]
    if not text:
        text = short
    cols += [text, colour, "1" if bold else "0", number_colour, tooltip]
    return "\t".join(cols)


def check(first, last):
    got = subprocess.run([CALVOX, "dump", first.isoformat(), last.isoformat()], check=True,
                         capture_output=True).stdout.decode("utf-8").split("\n")
    assert got[-1] == "", "the dump must end with a newline"
    days = (last - first).days + 1
    assert len(got) - 1 == days, f"{len(got) - 1} lines for {days} days"
    mismatches = 0
    for k, line in enumerate(got[:-1]):
        d = first + timedelta(days=k)
        want = expected_line(d)
        if line != want:
            mismatches += 1
            if mismatches <= 5:
                print(f"{d}:\n  got  {line!r}\n  want {want!r}")
    assert mismatches == 0, f"{mismatches} lines differ"


check(date(1899, 12, 1), date(2102, 3, 1))
for year in (1, 1000, 1582, 3000, 9999):
    check(date(year, 1, 1), date(year, 12, 31))
print("dump checks passed")
