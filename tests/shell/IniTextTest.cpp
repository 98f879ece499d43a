// The settings file's text: what counts as one, how values read, and that writing a key
// leaves every other byte of the file alone.
#include <gtest/gtest.h>

#include "platform/IniText.h"

namespace calvox::platform {
namespace {

TEST(IniTextTest, TellsWhatIsNotASettingsFile) {
  struct Row {
    QByteArray bytes;
    bool settings;
  };
  // An empty file counts as settings. The rows with NUL bytes pass their length, because
  // QByteArray would otherwise end the text at the first NUL: 22 is the 20 bytes up to the digits,
  // the NUL and the line feed. In the row that is not UTF-8, C3 opens a two-byte character which
  // 28 cannot finish.
  const Row rows[] = {
      {"", true},
      {"[SetLog]\nfrmMainX=2160\n", true},
      {"; a note\n# another\n\n  [SetLog]  \r\n  frmMainX = 2160 \r\n", true},
      {"[Links]\nHome=\"http://example.org/a?b=1,2;c\"\n", true},
      {"[节日]\n名称=春节\n", true},
      {"\xEF\xBB\xBF[SetLog]\nfrmMainX=2160\n", false},      // byte-order mark
      {QByteArray("[SetLog]\nfrmMainX=21\0\n", 22), false},  // NUL
      {QByteArray("\xFF\xFE[\0S\0]\0", 8), false},           // UTF-16
      {"[SetLog]\nfrmMainX=\xC3\x28\n", false},              // not UTF-8
      {"[SetLog]\nfrmMainX=\x1b[31m\n", false},              // control character
      {"[SetLog\nfrmMainX=1\n", false},                      // unclosed group
      {"just some words\n", false},
      {"[SetLog]\n=2160\n", false},  // no key
  };
  for (const Row& row : rows)
    EXPECT_EQ(!IniText::Problem(row.bytes).has_value(), row.settings) << row.bytes.toStdString();
}

TEST(IniTextTest, ReadsValuesAsAnIniWriterStoresThem) {
  // Group A comes twice and is read as one: plain is still found in its first part, while for
  // twice the later line wins.
  const IniText text(
      "[A]\n"
      "plain = two words \n"
      "quoted=\"  kept blanks \"\n"
      "escapes=\"a\\\\b\\\"c\\nd\"\n"
      "list=1, 2\n"
      "at=@@home\n"
      "typed=@Variant(\\0\\0\\0\\x7f)\n"
      "twice=first\n"
      "[B]\n"
      "plain=other group\n"
      "[A]\n"
      "twice=second\n");
  // No value stands both for a key that is not there and for a typed @Variant entry. A doubled at
  // sign reads as one, and the comma in list does not split the text.
  const struct {
    const char* key;
    std::optional<QString> value;
  } rows[] = {
      {"plain", QStringLiteral("two words")},    {"quoted", QStringLiteral("  kept blanks ")},
      {"escapes", QStringLiteral("a\\b\"c\nd")}, {"list", QStringLiteral("1, 2")},
      {"at", QStringLiteral("@home")},           {"typed", std::nullopt},
      {"twice", QStringLiteral("second")},       {"missing", std::nullopt},
  };
  for (const auto& row : rows) EXPECT_EQ(text.Value(QStringLiteral("A"), QLatin1String(row.key)), row.value) << row.key;
  EXPECT_EQ(text.Value(QStringLiteral("B"), QStringLiteral("plain")), QStringLiteral("other group"));
}

TEST(IniTextTest, EveryTextReadsBackAsWritten) {
  // Each text has something a bare line would lose or misread: outer blanks, quotes, a backslash
  // before x41, line ends, a leading at sign. The raw escape character would even make Problem
  // refuse the file, so Set has to store it in another form.
  const QString values[] = {QString(),
                            QStringLiteral("2160"),
                            QStringLiteral(" leading and trailing "),
                            QStringLiteral("say \"hi\""),
                            QStringLiteral("C:\\path\\x41"),
                            QStringLiteral("two\nlines\r\tand a tab"),
                            QStringLiteral("@not typed"),
                            QStringLiteral("a;b,c#d"),
                            QStringLiteral("春节 \x1b\x7f"),
                            QStringLiteral("https://example.org/?q=1&r=%20")};
  for (const QString& value : values) {
    IniText text;
    text.Set(QStringLiteral("G"), QStringLiteral("k"), value);
    ASSERT_FALSE(IniText::Problem(text.Bytes())) << text.Bytes().toStdString();
    // Parsing the bytes anew checks what was written, not what the object remembers. The empty
    // text must come back as a present value, not as a missing key.
    EXPECT_EQ(IniText(text.Bytes()).Value(QStringLiteral("G"), QStringLiteral("k")), value)
        << text.Bytes().toStdString();
  }
}

TEST(IniTextTest, SettingAKeyChangesOnlyItsLine) {
  // Lines end in CR LF and the last one has no end at all; both matter for the lines added below.
  const QByteArray before =
      "; written by hand\r\n"
      "[Options]\r\n"
      "SolarTerms = astronomical\r\n"
      "\r\n"
      "[SetLog]\r\n"
      "frmMainX=1\r\n"
      "\r\n"
      "[Links]\r\n"
      "HomePage=file:///usr/share/doc/calvox/index.html";
  IniText text(before);
  text.Set(QStringLiteral("SetLog"), QStringLiteral("frmMainX"), QStringLiteral("2160"));
  // A new key goes right after the last key of its group, before the blank line that parts it from
  // the next group.
  text.Set(QStringLiteral("SetLog"), QStringLiteral("frmMainY"), QStringLiteral("-30"));
  // The last line first gets the line end it lacks, in the file's own CR LF form; otherwise the
  // new key would run on from the address.
  text.Set(QStringLiteral("Links"), QStringLiteral("ProductPage"), QStringLiteral("x"));
  text.Set(QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("v"));
  EXPECT_EQ(text.Bytes().toStdString(),
            "; written by hand\r\n"
            "[Options]\r\n"
            "SolarTerms = astronomical\r\n"
            "\r\n"
            "[SetLog]\r\n"
            "frmMainX=2160\r\n"
            "frmMainY=-30\r\n"
            "\r\n"
            "[Links]\r\n"
            "HomePage=file:///usr/share/doc/calvox/index.html\r\n"
            "ProductPage=x\r\n"
            "\r\n"
            "[New]\r\n"
            "k=v\r\n");
}

}  // namespace
}  // namespace calvox::platform
