// calvox holidays import as a user runs it: what it prints, what it writes, and what it
// leaves alone.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using calvox::cli_test::Slurp;
using Result = calvox::cli_test::CliResult;

// The next constant is built from this one and has to stay below it: within one source file such
// objects are initialised in the order of their definitions.
const std::string kNotices = std::string(CALVOX_SOURCE_DIR) + "/tests/holidays/notices/";
const std::string k2027 = kNotices + "2027-weekdays.notice.txt";

// Supplies a sound title, address and date, so that a case fails on the items it passes in and not
// on the heading.
std::string Notice2027(const std::string& items) {
  return "国务院办公厅关于2027年部分节假日安排的通知\nhttps://www.gov.cn/n\n发布日期：2026年11月12日\n" + items;
}

// Points the program at root_/data and keeps captured output and piped text outside it, so a
// listing of the holiday folder shows just what the program or a test put there. The folder is not
// made ahead, so a first import has to create it.
class HolidaysImport : public ::testing::Test {
 protected:
  void SetUp() override {}

  fs::path Folder() const { return root_ / "data/calvox/holidays"; }
  fs::path File(const std::string& name) const { return Folder() / name; }
  void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Sorts the names because directory_iterator gives no fixed order. A missing folder counts as
  // empty, so a test can check that nothing was written whether or not the program created the
  // folder.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    if (fs::exists(Folder()))
      for (const auto& e : fs::directory_iterator(Folder())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  Result Calvox(const std::vector<std::string>& args) {
    // NO_COLOR asks for output without colour codes, which would break the text comparisons.
    return calvox::cli_test::RunProgram(CALVOX_CLI_DRIVER, args, root_ / "out", root_ / "err",
                                        {"XDG_DATA_HOME=" + (root_ / "data").string(), "NO_COLOR=1"});
  }
  // Goes through the shell to give the program a file as standard input. After -c and the command,
  // the shell takes the next words as $0, $1 and so on: the program, the input file, then the
  // arguments from $2. Two arguments give exec "$0" "$2" "$3" < "$1".
  Result CalvoxWithInput(const std::string& input, const std::vector<std::string>& args) {
    Write(root_ / "input", input);
    // exec replaces the shell, so the exit status is the program's own. Quoted parameters keep the
    // shell from splitting or interpreting the arguments.
    std::string command = "exec \"$0\"";
    for (std::size_t i = 0; i < args.size(); ++i) command += " \"$" + std::to_string(i + 2) + "\"";
    command += " < \"$1\"";
    std::vector<std::string> all{"-c", command, CALVOX_CLI_DRIVER, (root_ / "input").string()};
    all.insert(all.end(), args.begin(), args.end());
    return calvox::cli_test::RunProgram("/bin/sh", all, root_ / "out", root_ / "err",
                                        {"XDG_DATA_HOME=" + (root_ / "data").string(), "NO_COLOR=1"});
  }

  calvox::test::TempFolder root_{"calvox-holidays-import"};
};

TEST_F(HolidaysImport, WritesTheYearFileShowsTheReadingAndTheYearStandsAtOnce) {
  // In the calendar expected below, January starts at the week of the 31st, its one marked day,
  // and not at the 1st.
  const Result r = Calvox({"holidays", "import", k2027});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The reading: each festival's line and its days as a small calendar, Sunday first.
  EXPECT_NE(r.out.find("春节 放假 2027-02-05至2027-02-13，共9天；调休上班 2027-01-31（星期日）、2027-02-20（星期六）\n"
                       "      2027年1月\n"
                       "   日   一   二   三   四   五   六\n"
                       " 31班\n"
                       "      2027年2月\n"
                       "   日   一   二   三   四   五   六\n"
                       "       1    2    3    4    5休  6休\n"
                       "  7休  8休  9休 10休 11休 12休 13休\n"
                       " 14   15   16   17   18   19   20班\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\n已写入 " + File("2027.txt").string() + "\n"), std::string::npos) << r.out;
  const std::string file = Slurp(File("2027.txt"));
  EXPECT_TRUE(file.starts_with(
      "# calvox holidays import\ntitle: 国务院办公厅关于2027年部分节假日安排的通知\n"
      "published: 2026-11-12\nsource: https://www.gov.cn/zhengce/content/202611/content_0000001.htm\n"))
      << file;
  // The notice's own wording stands as a comment above the lines read from it, so the dates can be
  // compared with their source in the file itself.
  EXPECT_NE(file.find("\n# 二、春节：2月5日（农历除夕、周五）至13日（农历正月初八、周六）放假调休，共9天。"
                      "1月31日（周日）、2月20日（周六）上班。\n休 2027-02-05 2027-02-13 春节\n班 2027-01-31 春节\n"
                      "班 2027-02-20 春节\n"),
            std::string::npos)
      << file;
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"2027.txt"});  // no temporary file left

  // This is a new process, so the answer comes from the stored file and not from anything the
  // import held in memory.
  const Result day = Calvox({"day", "2027-02-20", "--format", "{holiday}"});
  EXPECT_EQ(day.out, "调休上班（春节）\n");

  // The same notice again changes nothing.
  const Result again = Calvox({"holidays", "import", k2027});
  // An arrangement that is already stored counts as success; a different one ends with status 1
  // unless --replace is given.
  EXPECT_EQ(again.status, 0);
  EXPECT_NE(again.err.find("holds this arrangement already; nothing written"), std::string::npos) << again.err;
  EXPECT_EQ(Slurp(File("2027.txt")), file);
}

TEST_F(HolidaysImport, ReadsStandardInputAndTheDryRunWritesNothing) {
  // Without a file name the text is read from standard input; the dash further down asks for the
  // same explicitly.
  const Result dry = CalvoxWithInput(Slurp(k2027), {"holidays", "import", "--dry-run"});
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(dry.out.find("国庆节 放假 2027-10-01至2027-10-07，共7天"), std::string::npos) << dry.out;
  // The reading goes to standard output and the remark to standard error, so the two can be told
  // apart.
  EXPECT_NE(dry.err.find("--dry-run: nothing written"), std::string::npos) << dry.err;
  EXPECT_TRUE(FolderEntries().empty());

  const Result dash = CalvoxWithInput(Slurp(k2027), {"holidays", "import", "-"});
  ASSERT_EQ(dash.status, 0) << dash.err;
  EXPECT_TRUE(fs::exists(File("2027.txt")));
}

// Each gives one line naming what is wrong, status 1, and leaves the folder as it was.
TEST_F(HolidaysImport, ABadTextSaysWhatIsWrongAndWritesNothing) {
  // 1 January 2027 is a Friday, so 周六 contradicts the date. 3 January is a Sunday as stated, so
  // that row passes the weekday check and fails on the clash with the days off from 1 to 3. The
  // last row is written out in full because Notice2027 would add the address it must lack.
  const struct {
    std::string Text;
    std::string Says;
  } rows[] = {
      {"这是一封普通的邮件，不是通知。", "not a notice"},
      {Notice2027("一、元旦：1月32日放假。"), "一、元旦: \"1月32日\" is not a date"},
      {Notice2027("一、元旦：1月1日（周六）放假。"), "\"1月1日（周六）\": 2027-01-01 is a 星期五"},
      {Notice2027("一、元旦：1月1日至3日放假，共3天。1月3日（星期日）上班。"),
       "2027-01-03 is both a day off and a working day"},
      {"<html><body><p>国务院办公厅关于2027年部分节假日安排的通知</p><p>一、元旦：1月1日放假。</p></body></html>",
       "no address of the notice in the text (give it with --source URL)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Text);
    const Result r = CalvoxWithInput(row.Text, {"holidays", "import"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(row.Says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // The rows share one folder, so a file left by an earlier row would show here as well.
    EXPECT_TRUE(FolderEntries().empty());
  }
}

TEST_F(HolidaysImport, BadArgumentsAreStatusTwo) {
  // The faults are a missing file, a scheme other than the web's, a blank in the address, an
  // unknown option, a second file and a missing year. Status 2 stands for the command line, while
  // a bad text in a readable input gives 1.
  const std::vector<std::vector<std::string>> rows = {
      {"holidays", "import", (root_ / "missing.txt").string()},
      {"holidays", "import", k2027, "--source", "ftp://gov.cn/x"},
      {"holidays", "import", k2027, "--source", "https://www.gov.cn/a b"},
      {"holidays", "import", k2027, "--colour"},
      {"holidays", "import", k2027, k2027},
      {"holidays"},
  };
  for (const auto& args : rows) {
    const Result r = Calvox(args);
    EXPECT_EQ(r.status, 2) << args.back() << "\n" << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(FolderEntries().empty());
  }
}

TEST_F(HolidaysImport, TheUsersOwnFileIsKeptUnlessReplacedAndThenKeptOnceAsBak) {
  // Title and date equal those of the notice, so the list of differences must name the source and
  // the days but not the title.
  const std::string own =
      "# my own\ntitle: 国务院办公厅关于2027年部分节假日安排的通知\npublished: 2026-11-12\nsource: "
      "https://example.org/mine\n"
      "休 2027-01-01 2027-01-01 元旦\n";
  Write(File("2027.txt"), own);
  const Result kept = Calvox({"holidays", "import", k2027});
  EXPECT_EQ(kept.status, 1);
  // Cutting at the heading keeps the reading printed before it out of the search. Without the
  // heading, find gives npos and substr throws, which fails the test.
  const std::string differences = kept.out.substr(kept.out.find("\n与" + File("2027.txt").string() + "不同：\n"));
  // A minus marks a line of the user's file and a plus a line of the import. The line breaks make
  // each text match a whole line.
  for (const char* line : {"\n- source: https://example.org/mine\n", "\n- 休 2027-01-01 2027-01-01 元旦\n",
                           "\n+ source: https://www.gov.cn/zhengce/content/202611/content_0000001.htm\n",
                           "\n+ 休 2027-01-01 2027-01-03 元旦\n", "\n+ 班 2027-10-09 国庆节\n"})
    EXPECT_NE(differences.find(line), std::string::npos) << line << "\n" << differences;
  EXPECT_EQ(differences.find("title:"), std::string::npos) << differences;  // the same in both
  EXPECT_NE(kept.err.find("nothing written (--replace writes"), std::string::npos) << kept.err;
  EXPECT_EQ(Slurp(File("2027.txt")), own);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"2027.txt"});

  const Result replaced = Calvox({"holidays", "import", k2027, "--replace"});
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(Slurp(File("2027.txt.bak")), own);
  EXPECT_NE(Slurp(File("2027.txt")).find("休 2027-02-05 2027-02-13 春节"), std::string::npos);

  // A second replacement of the file written here leaves the user's copy as it is.
  const Result again = Calvox({"holidays", "import", k2027, "--replace", "--source", "https://www.gov.cn/other"});
  // --source takes the place of the address in the text, so this import differs from the stored
  // one and is really written.
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(Slurp(File("2027.txt.bak")), own);
  EXPECT_NE(Slurp(File("2027.txt")).find("source: https://www.gov.cn/other\n"), std::string::npos);

  // A hand-written file over a copy already kept is not replaced: one of the two would be lost.
  Write(File("2027.txt"), own + "班 2027-01-02 元旦\n");
  // --replace does not override this refusal, and both files are read back to show that neither
  // changed.
  const Result refused = Calvox({"holidays", "import", k2027, "--replace"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("holds an older copy already"), std::string::npos) << refused.err;
  EXPECT_EQ(Slurp(File("2027.txt")), own + "班 2027-01-02 元旦\n");
  EXPECT_EQ(Slurp(File("2027.txt.bak")), own);
}

TEST_F(HolidaysImport, ANoticeThatDiffersFromTheInstalledYearNeedsReplace) {
  const std::string notice =
      "国务院办公厅关于2024年部分节假日安排的通知\n发布日期：2023年10月25日\n"
      "https://www.gov.cn/zhengce/zhengceku/202310/content_6911527.htm\n"
      "一、元旦：1月1日放假，与周末连休。\n"
      "二、春节：2月10日至17日放假调休，共8天。2月4日（星期日）、2月18日（星期日）上班。\n"
      "三、清明节：4月4日至6日放假调休，共3天。4月7日（星期日）上班。\n"
      "四、劳动节：5月1日至5日放假调休，共5天。4月28日（星期日）、5月11日（星期六）上班。\n"
      "五、端午节：6月10日放假，与周末连休。\n"
      "六、中秋节：9月15日至17日放假调休，共3天。9月14日（星期六）上班。\n"
      "七、国庆节：10月1日至7日放假调休，共7天。9月29日（星期日）、10月12日（星期六）上班。\n";
  // Address and date are taken from the data in the source tree, so the notice below agrees with
  // that file's header whatever these two values are.
  const std::string installed = Slurp(std::string(CALVOX_SOURCE_DIR) + "/data/holidays/2024.txt");
  // The prefix "source: " has 8 characters; the value runs from there to the line break.
  const std::string source =
      installed.substr(installed.find("source: ") + 8,
                       installed.find('\n', installed.find("source: ")) - installed.find("source: ") - 8);
  // The prefix "published: " has 11 characters, and a date such as 2023-10-25 has 10.
  const std::string published = installed.substr(installed.find("published: ") + 11, 10);
  std::string same = notice;
  same.replace(same.find("https://"), same.find('\n', same.find("https://")) - same.find("https://"), source);
  // Rebuilds the date in the notice's form: 2023-10-25 gives 2023, 10 and 25 from offsets 0, 5 and
  // 8. The replaced length comes from size() because it counts bytes, and each Chinese character
  // takes three in UTF-8.
  same.replace(same.find("2023年10月25日"), std::string("2023年10月25日").size(),
               published.substr(0, 4) + "年" + published.substr(5, 2) + "月" + published.substr(8, 2) + "日");
  const Result unchanged = CalvoxWithInput(same, {"holidays", "import"});
  EXPECT_EQ(unchanged.status, 0) << unchanged.err;
  EXPECT_NE(unchanged.err.find("the installed data of 2024 holds this arrangement already"), std::string::npos)
      << unchanged.err;
  EXPECT_TRUE(FolderEntries().empty());

  std::string changed = same;
  // One day off becomes a period of 10 - 8 + 1 = 3 days, so the differences are one line out and
  // one line in.
  changed.replace(changed.find("6月10日放假，与周末连休"), std::string("6月10日放假，与周末连休").size(),
                  "6月8日至10日放假，共3天");
  const Result differs = CalvoxWithInput(changed, {"holidays", "import"});
  EXPECT_EQ(differs.status, 1);
  EXPECT_NE(differs.out.find(
                "与2024年已安装的数据不同：\n- 休 2024-06-10 2024-06-10 端午节\n+ 休 2024-06-08 2024-06-10 端午节\n"),
            std::string::npos)
      << differs.out;
  EXPECT_TRUE(FolderEntries().empty());
  const Result written = CalvoxWithInput(changed, {"holidays", "import", "--replace"});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"2024.txt"});  // nothing to keep: the installed file is untouched
  EXPECT_EQ(Calvox({"day", "2024-06-08", "--format", "{holiday}"}).out, "法定节假日：端午节（放假第1天，共3天）\n");
}

// An amendment that comes weeks after the notice changes the year the user imported.
TEST_F(HolidaysImport, AnAmendmentAloneChangesTheYearsDataWithReplace) {
  // The file holds a notice and two amendments in a row. Cutting at their titles gives the notice
  // alone, then the extension without the adjustment behind it.
  const std::string all = Slurp(kNotices + "2030-amended.notice.txt");
  const std::string notice = all.substr(0, all.find("国务院办公厅关于延长"));
  const std::string extension =
      all.substr(all.find("国务院办公厅关于延长"), all.find("国务院办公厅关于调整") - all.find("国务院办公厅关于延长"));
  const Result first = CalvoxWithInput(notice, {"holidays", "import"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(Calvox({"day", "2030-02-09", "--format", "{holiday}"}).out, "调休上班（春节）\n");

  const Result asked = CalvoxWithInput(extension, {"holidays", "import"});
  EXPECT_EQ(asked.status, 1) << asked.err;
  // The longer period takes in 9 February, so the working-day line of that date has to go;
  // otherwise it would be both a day off and a working day.
  for (const char* line :
       {"\n+ amendment: 国务院办公厅关于延长2030年春节假期的通知 2030-01-30 "
        "https://www.gov.cn/zhengce/content/203001/content_0000005.htm\n",
        "\n- 休 2030-02-02 2030-02-08 春节\n", "\n+ 休 2030-02-02 2030-02-10 春节\n", "\n- 班 2030-02-09 春节\n"})
    EXPECT_NE(asked.out.find(line), std::string::npos) << line << "\n" << asked.out;
  const Result replaced = CalvoxWithInput(extension, {"holidays", "import", "--replace"});
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  // The period from 2 to 10 February has 10 - 2 + 1 = 9 days, and the 9th is day 9 - 2 + 1 = 8.
  EXPECT_EQ(Calvox({"day", "2030-02-09", "--format", "{holiday}"}).out, "法定节假日：春节（放假第8天，共9天）\n");
  EXPECT_NE(Slurp(File("2030.txt")).find("班 2030-01-27 春节\n"), std::string::npos);  // the other working day stays

  // Without data of its year there is nothing to amend.
  std::string other = extension;
  // The text replaced is 7 bytes long, four digits and a three-byte character. The new text does
  // not contain the old one, so the loop ends.
  for (std::size_t at; (at = other.find("2030年")) != std::string::npos;) other.replace(at, 7, "2031年");
  const Result nothing = CalvoxWithInput(other, {"holidays", "import"});
  EXPECT_EQ(nothing.status, 1);
  EXPECT_NE(nothing.err.find("there is no holiday data of 2031 to amend"), std::string::npos) << nothing.err;
}

TEST_F(HolidaysImport, AFolderThatCannotBeMadeIsReportedAndChangesNothing) {
  // A regular file in the place of a parent folder makes the creation fail whatever the
  // permissions, even when the tests run as root.
  Write(root_ / "data/calvox", "a file where the folder would be");
  const Result r = Calvox({"holidays", "import", k2027});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot create " + Folder().string()), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(root_ / "data/calvox"), "a file where the folder would be");
}

}  // namespace
