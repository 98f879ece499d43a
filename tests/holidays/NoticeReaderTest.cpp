// The notices as users bring them: the fixtures here are written in each year's phrasing,
// each beside the year file it must give; the round trip composes a notice from every
// installed year's file, in that year's own words (the items its comments quote), and
// reads it back.
#include <gtest/gtest.h>
#include <iconv.h>

#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "holidays/Arrangement.h"
#include "holidays/NoticeReader.h"
#include "holidays/YearFile.h"

namespace calvox::holidays {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Notices() { return std::string(CALVOX_SOURCE_DIR) + "/tests/holidays/notices/"; }

Arrangement Parsed(const std::string& text, int year) {
  auto parsed = ParseArrangement(text, year);
  if (auto* e = std::get_if<ParseError>(&parsed)) ADD_FAILURE() << "line " << e->Line << ": " << e->Message;
  return std::holds_alternative<Arrangement>(parsed) ? std::get<Arrangement>(parsed) : Arrangement{};
}

std::variant<NoticeReading, NoticeError> Read(std::string_view bytes, std::string_view source = {}) {
  auto decoded = DecodeNotice(bytes);
  if (auto* e = std::get_if<NoticeError>(&decoded)) return *e;
  return ReadNotice(std::get<NoticeText>(decoded), source);
}

std::vector<std::string> LinesRead(std::string_view bytes) {
  auto read = Read(bytes);
  if (auto* e = std::get_if<NoticeError>(&read)) {
    ADD_FAILURE() << e->Message;
    return {};
  }
  return EntryLinesOf(std::get<NoticeReading>(read).Result);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

std::string ToGb18030(const std::string& utf8) {
  iconv_t cd = iconv_open("GB18030", "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string out(utf8.size() * 2, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size(), outLeft = out.size();
  char* to = out.data();
  EXPECT_NE(iconv(cd, &in, &inLeft, &to, &outLeft), static_cast<std::size_t>(-1));
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// Each fixture's phrasing:
//  2027 weekdays and lunar days in brackets "1月1日（周五）至3日（周日）", "放假1天，不调休";
//  2028 "放假调休，共7天", "与周末连休", "4月1日放假，4月3日（星期一）补休", "国庆节、中秋节：",
//       a period over a month's end, 发布日期 and the signature's date both given;
//  2029 the dashes of 2007/2008 "2028年12月30日—2029年1月1日" from the December before, “五一”, “十一”,
//       "其中…调至…" clauses, a signature in Chinese numerals;
//  2030 an extension "延长…至2月10日" that covers a working day, an amendment that replaces an
//       item, a one-time holiday of its own notice, "中秋节、国庆节：";
//  2031 a saved web page: markup, entities, a title broken by <br>, scripts and styles that
//       hold text like items, the address in a link and the date in a meta tag.
TEST(ReadNotice, EachFixtureGivesItsYearFile) {
  for (const char* name : {"2027-weekdays.notice.txt", "2028-zhi.notice.txt", "2029-dash.notice.txt",
                           "2030-amended.notice.txt", "2031-page.notice.html"}) {
    SCOPED_TRACE(name);
    const std::string stem = std::string(name).substr(0, std::string(name).find(".notice"));
    const Arrangement expected = Parsed(Slurp(Notices() + stem + ".expected.txt"), std::stoi(stem.substr(0, 4)));
    const std::string notice = Slurp(Notices() + name);
    ASSERT_FALSE(notice.empty());
    EXPECT_EQ(Joined(LinesRead(notice)), Joined(EntryLinesOf(expected)));
  }
}

TEST(ReadNotice, Gb18030TextAndCrLfLineEndsReadAsUtf8) {
  const std::string utf8 = Slurp(Notices() + "2027-weekdays.notice.txt");
  const std::string gb = ToGb18030(utf8);
  ASSERT_NE(gb, utf8);
  std::string crlf;
  for (char c : gb) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(Joined(LinesRead(crlf)), Joined(LinesRead(utf8)));
  EXPECT_EQ(Joined(LinesRead("\xEF\xBB\xBF" + utf8)), Joined(LinesRead(utf8)));
}

TEST(ReadNotice, TheItemsAreTheFilesComments) {
  auto read = Read(Slurp(Notices() + "2028-zhi.notice.txt"));
  ASSERT_TRUE(std::holds_alternative<NoticeReading>(read));
  const NoticeReading& r = std::get<NoticeReading>(read);
  ASSERT_EQ(r.ItemOfPeriod.size(), r.Result.Periods.size());
  EXPECT_EQ(r.ItemOfPeriod[2], "三、清明节：4月1日放假，4月3日（星期一）补休。");
  // The last item without the closing words of the notice.
  EXPECT_EQ(r.ItemOfPeriod.back(),
            "六、国庆节、中秋节：10月1日至8日放假调休，共8天。9月24日（星期日）、10月14日（星期六）上班。");
  const std::string file = YearFileTextOf(r.Result, r.ItemOfPeriod, "calvox holidays import");
  EXPECT_TRUE(file.starts_with("# calvox holidays import\ntitle: 国务院办公厅关于2028年部分节假日安排的通知\n"))
      << file;
  EXPECT_NE(file.find("\n# 三、清明节：4月1日放假，4月3日（星期一）补休。\n休 2028-04-01 2028-04-03 清明节\n"),
            std::string::npos)
      << file;
}

TEST(ReadNotice, AnAddressGivenStandsForTheOneTheTextLacks) {
  std::string text = Slurp(Notices() + "2028-zhi.notice.txt");
  const std::string given = "https://www.gov.cn/given";
  auto read = Read(text, given);
  ASSERT_TRUE(std::holds_alternative<NoticeReading>(read));
  EXPECT_EQ(std::get<NoticeReading>(read).Result.Source, given);
  text.erase(text.find("https://"), text.find('\n', text.find("https://")) - text.find("https://"));
  auto without = Read(text);
  ASSERT_TRUE(std::holds_alternative<NoticeError>(without));
  EXPECT_NE(std::get<NoticeError>(without).Message.find("no address of the notice"), std::string::npos);
}

// ---------------------------------------------------------------- the round trip

struct Amended {
  int Year;
  std::string ItemInFile;  // the item as the file's comment gives it after the change
  std::string Original;    // the item as the first notice had it, from the file's comments
  std::string Change;      // the amending notice's words, from the file's comments
};

// The years whose arrangement a later notice changed: the file's comments quote both.
const Amended kAmended[] = {
    {2019, "四、劳动节（调整后）：", "四、劳动节：5月1日放假。",
     "经国务院批准，现将2019年劳动节假期调整为：2019年5月1日至4日放假调休，共4天。4月28日（星期日）、5月5日（星期日）上"
     "班。"},
    {2020, "二、春节（延长后）：", "二、春节：1月24日至30日放假调休，共7天。1月19日（星期日）、2月1日（星期六）上班。",
     "经国务院批准，延长2020年春节假期至2月2日（农历正月初九，星期日），2月3日（星期一）起正常上班。"},
};

// The 2015 notice of its own, from the comment before its lines.
const std::string k2015OneTime =
    "2015年是中国人民抗日战争暨世界反法西斯战争胜利70周年。为使全国人民广泛参与中央及各地区各部门举行的纪念活动，"
    "2015年9月3日全国放假1天。为方便公众安排假日期间生产生活，特作如下调休：9月3日至5日调休放假，共3天。"
    "其中9月3日（星期四）放假，9月4日（星期五）调休，9月6日（星期日）上班。";

std::string ChineseDate(const std::string& iso) {
  return iso.substr(0, 4) + "年" + iso.substr(5, 2) + "月" + iso.substr(8, 2) + "日";
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The notice of `year` as gov.cn gives it, composed from the year's file.
std::string ComposedNotice(int year, const std::string& file, const Arrangement& a) {
  std::vector<std::string> items;
  std::istringstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("#     ") && !items.empty()) {
      items.back() += line.substr(6);
    } else if (line.starts_with("# ") && line.find("、") != std::string::npos && line.find("：") != std::string::npos) {
      static const std::string numerals[] = {"一", "二", "三", "四", "五", "六", "七"};
      for (const auto& n : numerals)
        if (line.compare(2, n.size() + 3, n + "、") == 0) items.push_back(line.substr(2));
    }
  }
  std::string text = a.Title + "\n发布日期：" + ChineseDate(a.Published) + "\n" + a.Source +
                     "\n各省、自治区、直辖市人民政府，国务院各部委、各直属机构：\n"
                     "经国务院批准，现将" +
                     std::to_string(year) + "年放假调休日期的具体安排通知如下。\n";
  std::string changes;
  for (auto item : items) {
    for (const Amended& amended : kAmended) {
      if (amended.Year == year && item.starts_with(amended.ItemInFile)) item = amended.Original;
    }
    text += item + "\n";
  }
  text += "节假日期间，各地区、各部门要妥善安排好值班和安全、保卫等工作。\n国务院办公厅\n\n";
  for (const std::string& amendment : a.Amendments) {
    const auto w = Words(amendment);  // title date address
    for (const Amended& amended : kAmended)
      if (amended.Year == year)
        text += w.at(0) + "\n发布日期：" + ChineseDate(w.at(1)) + "\n" + w.at(2) + "\n" + amended.Change +
                "\n国务院办公厅\n\n";
  }
  for (const OneTimeHoliday& h : a.OneTime)
    text += h.Title + "\n" + h.Source + "\n" + k2015OneTime + "\n国务院\n" + ChineseDate(h.Published) + "\n";
  return text;
}

class EveryInstalledYear : public ::testing::TestWithParam<int> {};

TEST_P(EveryInstalledYear, ANoticeComposedFromTheFileReadsBackToTheFile) {
  const int year = GetParam();
  const std::string file = Slurp(std::string(CALVOX_SOURCE_DIR) + "/data/holidays/" + std::to_string(year) + ".txt");
  const Arrangement a = Parsed(file, year);
  const std::string notice = ComposedNotice(year, file, a);
  auto read = Read(notice);
  if (auto* e = std::get_if<NoticeError>(&read)) FAIL() << e->Message << "\n" << notice;
  const NoticeReading& r = std::get<NoticeReading>(read);
  EXPECT_EQ(Joined(EntryLinesOf(r.Result)), Joined(EntryLinesOf(a))) << notice;
  // And the file it writes is read by the loader as the same arrangement.
  EXPECT_EQ(Joined(EntryLinesOf(Parsed(YearFileTextOf(r.Result, r.ItemOfPeriod, "calvox holidays import"), year))),
            Joined(EntryLinesOf(a)));
}

INSTANTIATE_TEST_SUITE_P(Notices, EveryInstalledYear, ::testing::Range(2007, 2027),
                         [](const auto& row) { return "Y" + std::to_string(row.param); });

// ---------------------------------------------------------------- texts that are not sound

std::string Notice2027(const std::string& items) {
  return "国务院办公厅关于2027年部分节假日安排的通知\nhttps://www.gov.cn/n\n发布日期：2026年11月12日\n" + items;
}

TEST(ReadNotice, ABadTextGivesOneLineNamingItsItem) {
  const struct {
    std::string Text;
    std::string Says;
  } rows[] = {
      {"", "not a notice: no title \"国务院办公厅关于YYYY年部分节假日安排的通知\""},
      {"关于2027年放假的几点想法：一、元旦：1月1日放假。", "not a notice"},
      {"国务院办公厅关于2027年部分节假日安排的通知", "no items"},
      {"国务院办公厅关于2027年部分节假日安排的通知\n一、元旦：1月1日放假。", "no address of the notice in the text"},
      {"国务院办公厅关于2027年部分节假日安排的通知\nhttps://www.gov.cn/n\n一、元旦：1月1日放假。",
       "no date of publication"},
      {Notice2027("经国务院批准，现将安排通知如下。"), "no items (\"一、元旦：…\")"},
      {Notice2027("一、元旦：1月32日放假。"), "一、元旦: \"1月32日\" is not a date"},
      {Notice2027("二、春节：2月30日至3月2日放假。"), "二、春节: \"2月30日\" is not a date"},
      {Notice2027("一、元旦：1月1日（周四）至3日（周日）放假，共3天。"),
       "一、元旦: \"1月1日（周四）\": 2027-01-01 is a 星期五"},
      {Notice2027("七、国庆节：10月1日至7日放假调休，共7天。9月26日（星期六）上班。"),
       "七、国庆节: \"9月26日（星期六）\": 2027-09-26 is a 星期日"},
      {Notice2027("一、元旦：1月1日至3日放假，共3天。1月2日（星期六）上班。"),
       "一、元旦: 2027-01-02 is both a day off and a working day"},
      {Notice2027("一、元旦：1月1日至3日放假。\n二、春节：1月3日至9日放假调休，共7天。"),
       "二、春节: 2027-01-03 is already a day off (一、元旦)"},
      {Notice2027("一、元旦：1月1日至3日放假。\n二、春节：2月5日至13日放假，共9天。1月2日（星期六）上班。"),
       "二、春节: 2027-01-02 is both a day off and a working day (一、元旦)"},
      {Notice2027("七、国庆节：10月1日至7日放假调休，共8天。"),
       "七、国庆节: 共8天, but 2027-10-01..2027-10-07 are 7 days"},
      {Notice2027("七、国庆节：10月7日至1日放假。"), "七、国庆节: \"10月7日至1日\" ends before it begins"},
      {Notice2027("五、端午节：具体安排另行通知。"), "五、端午节: no days off in the item"},
      {Notice2027("一、元旦：2025年12月31日至2026年1月1日放假。"),
       "一、元旦: 2025-12-31 lies outside 2026-12-01 .. 2027-12-31"},
      {Notice2027("四、劳动节：5月1日至3日放假。5月8日至10日放假。"), "四、劳动节: two periods of days off"},
      {Notice2027("四、劳动节：5月1日放假，5月12日（星期三）补休。"),
       "四、劳动节: the day in lieu \"5月12日（星期三）\" does not follow"},
      {"\xFF\xFE\xFF\xFF", "neither UTF-8 nor GB18030"},
  };
  for (const auto& row : rows) {
    auto read = Read(row.Text);
    ASSERT_TRUE(std::holds_alternative<NoticeError>(read)) << row.Text;
    const std::string& message = std::get<NoticeError>(read).Message;
    EXPECT_NE(message.find(row.Says), std::string::npos) << row.Text << "\nsays: " << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace calvox::holidays
