// The stored position: read with the centred value as default, written at every close,
// never leaving a broken file behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ShellFixture.h"
#include "platform/Settings.h"
#include "shell/WindowPosition.h"

namespace calvox::shell::testing {
namespace {

using SettingsTest = ShellTest;

// Screen width and height, then window width and height, in twips of 15 to the pixel. Centred, the
// left edge is (19200 - 8370) / 2 = 5415 and the top (12000 - 5430) / 2 = 3285, the values that
// the tests below take as a sign that nothing stored was used.
const ScreenAndWindow kScreen{19200, 12000, 8370, 5430};

TEST_F(SettingsTest, FirstStartWithoutAFileIsCentredAndCreatesNothing) {
  const StartPlace read = ReadStartPlace(kScreen);
  EXPECT_EQ(read.StartLeft, 5415);
  EXPECT_EQ(read.StartTop, 3285);
  EXPECT_FALSE(QFile::exists(SettingsPath()));
}

TEST_F(SettingsTest, StoredPositionIsReadUnderCalvoxSetLog) {
  WriteSettingsFile("[SetLog]\nfrmMainX=2160\nfrmMainY=-45\n");
  const StartPlace read = ReadStartPlace(kScreen);
  // Each edge is judged for itself: the left one is taken as stored although the top, at -45, lies
  // above the screen and is moved to 0.
  EXPECT_EQ(read.StartLeft, 2160);
  EXPECT_EQ(read.StartTop, 0) << "clamped";
}

TEST_F(SettingsTest, BadStoredTextsOrABrokenFileStartCentred) {
  // The first two files are well-formed and only their values are no whole numbers: trailing
  // letters, an empty text, a list, a typed entry. The third starts with a NUL, so its length must
  // be given, or the array would be empty, and an empty file counts as a good one.
  const QByteArray files[] = {
      "[SetLog]\nfrmMainX=12abc\nfrmMainY=\n",
      "[SetLog]\nfrmMainX=1, 2\nfrmMainY=@Variant(\\0\\0\\0\\x7f)\n",
      QByteArray("\x00\xff\xfe garbage [[[ = =\n\x01", 19),
  };
  for (const QByteArray& content : files) {
    WriteSettingsFile(content);
    const StartPlace read = ReadStartPlace(kScreen);
    EXPECT_EQ(read.StartLeft, 5415) << content.toStdString();
    EXPECT_EQ(read.StartTop, 3285) << content.toStdString();
  }
}

TEST_F(SettingsTest, UnreadableFileStartsCentred) {
  // mkpath also makes the missing parents, so the path exists but cannot be read as a file.
  QDir().mkpath(SettingsPath());  // a folder where the file should be
  const StartPlace read = ReadStartPlace(kScreen);
  EXPECT_EQ(read.StartLeft, 5415);
}

TEST_F(SettingsTest, SavingKeepsOtherContentAndWritesDecimalText) {
  WriteSettingsFile("[Other]\nkept=yes\n[SetLog]\nfrmMainX=1\n");
  // One call stores both keys. They are passed as text, and the minus sign is kept: clamping
  // belongs to reading, not to saving.
  ASSERT_TRUE(platform::SaveSettings(QStringLiteral("Calvox"), kSettingsSection,
                                     {{kLeftKey, QStringLiteral("2160")}, {kTopKey, QStringLiteral("-30")}}));
  const QByteArray written = ReadSettingsFile();
  EXPECT_TRUE(written.contains("frmMainX=2160")) << written.toStdString();
  EXPECT_TRUE(written.contains("frmMainY=-30")) << written.toStdString();
  EXPECT_TRUE(written.contains("kept=yes")) << written.toStdString();
  EXPECT_EQ(QDir(config.path() + QStringLiteral("/Calvox")).entryList(QDir::Files).size(), 1)
      << "no temporary file is left behind";
}

TEST_F(SettingsTest, ABrokenOldFileIsReplacedByAGoodOne) {
  WriteSettingsFile(QByteArray("\x00\xff\xfe garbage [[[ = =\n\x01", 19));
  ASSERT_TRUE(platform::SaveSettings(QStringLiteral("Calvox"), kSettingsSection,
                                     {{kLeftKey, QStringLiteral("2160")}, {kTopKey, QStringLiteral("1200")}}));
  // Reading back shows that the new file is usable; had the garbage stayed in place, the centred
  // 5415 and 3285 would come back.
  const StartPlace read = ReadStartPlace(kScreen);
  EXPECT_EQ(read.StartLeft, 2160);
  EXPECT_EQ(read.StartTop, 1200);
}

TEST_F(SettingsTest, AFolderThatCannotBeMadeFailsWithAReason) {
  // the configuration folder's place is taken by a plain file
  QFile blocker(config.path() + QStringLiteral("/Calvox"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QString error;
  // The error text is an optional last argument, filled when the save fails.
  EXPECT_FALSE(
      platform::SaveSettings(QStringLiteral("Calvox"), kSettingsSection, {{kLeftKey, QStringLiteral("1")}}, &error));
  EXPECT_FALSE(error.isEmpty());
}

// A write that fails half-way must leave the old file whole. The file size limit makes
// every write beyond a few bytes fail, as a full disk would.
TEST_F(SettingsTest, AWriteThatFailsHalfWayLeavesTheOldFileIntact) {
  // The padding makes the file 253 bytes long, and still 252 with 999 as the left edge. A save
  // that keeps the other groups therefore has to write well past the 64 bytes allowed below.
  const QByteArray old = "[SetLog]\nfrmMainX=2160\nfrmMainY=1200\n[Padding]\nfill=" + QByteArray(200, 'x') + "\n";
  WriteSettingsFile(old);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
  // save can handle.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again without special rights.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  QString error;
  // The result is stored and checked only after the limit is lifted, because the limit holds for
  // whatever file the process writes, and an ASSERT leaving here would keep it for the tests that
  // follow.
  const bool saved_ok =
      platform::SaveSettings(QStringLiteral("Calvox"), kSettingsSection, {{kLeftKey, QStringLiteral("999")}}, &error);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(ReadSettingsFile(), old);
  EXPECT_EQ(QDir(config.path() + QStringLiteral("/Calvox")).entryList(QDir::Files).size(), 1);
}

TEST_F(SettingsTest, EveryCloseStoresTheWindowsEdgesAndTheNextStartOpensThere) {
  {
    auto form = OpenWindow();
    // Both values are whole pixels, 200 and 100 at 15 twips each, so nothing is lost to rounding
    // between the move, the file and the next start.
    form->Move(3000, 1500);
    form->close();
  }
  const QByteArray written = ReadSettingsFile();
  EXPECT_TRUE(written.contains("frmMainX=3000")) << written.toStdString();
  EXPECT_TRUE(written.contains("frmMainY=1500")) << written.toStdString();
  auto form = OpenWindow();
  EXPECT_EQ(place.StartLeft, 3000);
  EXPECT_EQ(place.StartTop, 1500);
  EXPECT_EQ(form->Left(), 3000);
}

TEST_F(SettingsTest, AFailedSaveAtCloseIsReportedAndTheWindowStillCloses) {
  auto form = OpenWindow();
  // The folder's place is blocked only after the window has opened, so it is the save at the close
  // that fails.
  QFile blocker(config.path() + QStringLiteral("/Calvox"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ::testing::internal::CaptureStderr();
  // close() must return true although the save failed: the failure is told, but does not hold the
  // window open. It is told twice, on standard error and in the box.
  const QString told = TextOfBoxDuring([&] { EXPECT_TRUE(form->close()); });
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("window position was not saved"), std::string::npos) << err;
  EXPECT_EQ(told, QStringLiteral("窗口位置未能保存，下次启动时窗口不在此位置。"));
  EXPECT_FALSE(form->isVisible());
}

// Started from the desktop's menu, the window is the only place the user looks.
TEST_F(SettingsTest, ASettingsFileThatCannotBeUsedIsToldInABoxOnce) {
  auto form = OpenWindow();
  EXPECT_EQ(TextOfBoxDuring([&] { TellUnusableSettings(*form); }), QString()) << "no file, nothing to tell";
  WriteSettingsFile("[SetLog]\nfrmMainX=3000\n");
  EXPECT_EQ(TextOfBoxDuring([&] { TellUnusableSettings(*form); }), QString()) << "a good file";

  // For content that is no settings file the box names the copy the next save will set aside and
  // ends with the file's path. Only the start and end are compared, as the reason in the brackets
  // may vary.
  WriteSettingsFile(QByteArray("\x00\xff\xfe garbage [[[ = =\n\x01", 19));
  const QString garbage = TextOfBoxDuring([&] { TellUnusableSettings(*form); });
  EXPECT_TRUE(garbage.startsWith(QStringLiteral("设置文件无法使用（"))) << garbage.toStdString();
  EXPECT_TRUE(garbage.contains(QStringLiteral("Calvox.ini.bad"))) << garbage.toStdString();
  EXPECT_TRUE(garbage.endsWith(SettingsPath())) << garbage.toStdString();

  // The file must go first, as a folder cannot be made under a name in use. A path that cannot be
  // read gets another text, which promises to leave it alone instead of naming a .bad copy.
  ASSERT_TRUE(QFile::remove(SettingsPath()));
  QDir().mkpath(SettingsPath());  // a folder where the file should be
  const QString folder = TextOfBoxDuring([&] { TellUnusableSettings(*form); });
  EXPECT_TRUE(folder.startsWith(QStringLiteral("设置文件无法读取（"))) << folder.toStdString();
  EXPECT_TRUE(folder.contains(QStringLiteral("文件保持原样"))) << folder.toStdString();
  EXPECT_TRUE(QFileInfo(SettingsPath()).isDir());
}

// Saves both edges as the close of the window does, but without a window. The texts go to the file
// as given, and error may be left out by callers that need only the result.
bool SavePosition(const QString& left, const QString& top, QString* error = nullptr) {
  return platform::SaveSettings(QStringLiteral("Calvox"), kSettingsSection, {{kLeftKey, left}, {kTopKey, top}}, error);
}

// Counts line ends, so a last line without one is not counted.
int LinesOf(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// The lines the program wrote, without the test platform's notes on what it cannot do.
int OurLinesOf(const std::string& text) {
  int lines = 0;
  // at stands on the first character of a line each time round. A text that ends in a line feed
  // stops at the size check, as does an empty one.
  for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
    if (text.compare(at, 8, "calvox: ") == 0) ++lines;
    // Without this break, a last line with no line feed would make find return npos, and npos + 1
    // wraps to 0: the loop would start again from the top and never end.
    if (text.find('\n', at) == std::string::npos) break;
  }
  return lines;
}

TEST_F(SettingsTest, WritingOneGroupKeepsEveryOtherLineByteForByte) {
  const QByteArray before =
      "; my calendar\n"
      "[Options]\n"
      "SolarTerms=astronomical\n"
      "Holidays = hide\n"
      "\n"
      "[SetLog]\n"
      "frmMainX=1\n"
      "frmMainY=2\n"
      "\n"
      "[Links]\n"
      "HomePage=https://example.org/calvox?lang=zh,en\n";
  WriteSettingsFile(before);
  ASSERT_TRUE(SavePosition(QStringLiteral("2160"), QStringLiteral("-30")));
  // The expected file is the old one with just the two lines exchanged, so the comment, the blanks
  // around the equals sign in Holidays and the empty lines all have to survive.
  QByteArray expected = before;
  expected.replace("frmMainX=1\n", "frmMainX=2160\n").replace("frmMainY=2\n", "frmMainY=-30\n");
  EXPECT_EQ(ReadSettingsFile().toStdString(), expected.toStdString());
  // The comma in the address must not turn the value into a list.
  EXPECT_EQ(platform::GetSetting(QStringLiteral("Calvox"), QStringLiteral("Links"), QStringLiteral("HomePage"), {}),
            QStringLiteral("https://example.org/calvox?lang=zh,en"));
}

// Files that cannot be read as settings: each reads as missing with one line on standard
// error, and the next save keeps it whole as Calvox.ini.bad and writes a new file.
class NotASettingsFileTest : public SettingsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Turns a parameter's name into the file's bytes. A name not known here gives an empty array,
  // which the test refuses at its start, since an empty file would count as good.
  static QByteArray Content(const std::string& name) {
    if (name == "bom") return "\xEF\xBB\xBF[SetLog]\nfrmMainX=2160\nfrmMainY=1200\n";
    // 38 counts the bytes by hand: 22 up to the first position, the NUL, a line feed, then 14 for
    // the second key's line. The NUL would end the text early if no length were given.
    if (name == "nul") return QByteArray("[SetLog]\nfrmMainX=2160\0\nfrmMainY=1200\n", 38);
    if (name == "utf16") {
      const QString text = QStringLiteral("[SetLog]\nfrmMainX=2160\nfrmMainY=1200\n");
      // utf16() gives units in the machine's byte order, two bytes each, hence size() * 2. The
      // mark FF FE in front announces little-endian order.
      return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    if (name == "random") {
      QByteArray bytes(4096, '\0');
      // The fixed seed gives the same 4096 bytes in each run, so a failure can be repeated.
      QRandomGenerator generator(20061030);
      for (char& c : bytes) c = static_cast<char>(generator.bounded(256));
      return bytes;
    }
    // The semicolons form one comment line, so only the size speaks against this file: 47 bytes in
    // front, 65536 semicolons and a line feed make 65584.
    if (name == "toolarge")  // a valid file, only too large to be one
      return "[SetLog]\nfrmMainX=2160\nfrmMainY=1200\n[Padding]\n" + QByteArray(64 * 1024, ';') + "\n";
    return {};
  }
};

TEST_P(NotASettingsFileTest, ReadsAsMissingAndTheNextSaveSetsItAsideWhole) {
  const QByteArray old = Content(GetParam());
  ASSERT_FALSE(old.isEmpty());
  WriteSettingsFile(old);
  ::testing::internal::CaptureStderr();
  const StartPlace read = ReadStartPlace(kScreen);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(read.StartLeft, 5415);
  EXPECT_EQ(read.StartTop, 3285);
  // Two keys are read, but the file is complained of once, not once for each key.
  EXPECT_EQ(LinesOf(said), 1) << said;
  EXPECT_NE(said.find("Calvox.ini"), std::string::npos) << said;
  EXPECT_EQ(ReadSettingsFile(), old) << "reading never rewrites the file";

  QString error;
  ASSERT_TRUE(SavePosition(QStringLiteral("3000"), QStringLiteral("1500"), &error)) << error.toStdString();
  // The whole file is compared: nothing of the old content is carried over, even where, as in the
  // bom and toolarge cases, a reader could pick out the old position.
  EXPECT_EQ(ReadSettingsFile().toStdString(), "[SetLog]\nfrmMainX=3000\nfrmMainY=1500\n");
  QFile bad(SettingsPath() + QStringLiteral(".bad"));
  ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
  EXPECT_EQ(bad.readAll(), old);
  EXPECT_EQ(ReadStartPlace(kScreen).StartLeft, 3000);

  // the next save finds a good file and keeps the old one as it is
  ASSERT_TRUE(SavePosition(QStringLiteral("4000"), QStringLiteral("1500")));
  EXPECT_EQ(ReadStartPlace(kScreen).StartLeft, 4000);
  bad.seek(0);
  EXPECT_EQ(bad.readAll(), old);
}

// The names must match those in Content.
INSTANTIATE_TEST_SUITE_P(Files, NotASettingsFileTest, ::testing::Values("bom", "nul", "utf16", "random", "toolarge"));

// Runs the read on a thread of its own: should it wait on the FIFO, a writer opened here
// releases it, so the test fails instead of hanging.
StartPlace ReadStartPlaceWithin(const QString& fifo, bool* waited) {
  // The async policy forces a thread of its own. A deferred call would not start until get(), and
  // wait_for could then not tell a read that hangs.
  auto reading = std::async(std::launch::async, [] { return ReadStartPlace(kScreen); });
  *waited = reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
  if (*waited) {
    // With O_NONBLOCK this open succeeds only if a reader already has the FIFO or is waiting to
    // open it; otherwise it fails at once and fd is negative. Opening and closing the writing end
    // lets the reader go on to an end of file.
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  // Blocks until the read is over, which is why a waiting reader has to be released first.
  return reading.get();
}

TEST_F(SettingsTest, AFifoInPlaceOfTheFileIsNeverWaitedFor) {
  QDir().mkpath(QFileInfo(SettingsPath()).absolutePath());
  ASSERT_EQ(::mkfifo(QFile::encodeName(SettingsPath()).constData(), 0600), 0);
  bool waited = false;
  ::testing::internal::CaptureStderr();
  const StartPlace read = ReadStartPlaceWithin(SettingsPath(), &waited);
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(waited) << "the start waited for a writer";
  EXPECT_EQ(read.StartLeft, 5415);
  QString error;
  // The save must not put a file in the FIFO's place or set it aside as .bad: that is done only to
  // regular files with unusable content.
  EXPECT_FALSE(SavePosition(QStringLiteral("1"), QStringLiteral("2"), &error));
  EXPECT_NE(error.indexOf(QStringLiteral("not a regular file")), -1) << error.toStdString();
  EXPECT_TRUE(QFileInfo(SettingsPath()).isFile() == false && QFileInfo::exists(SettingsPath())) << "the FIFO is kept";
}

TEST_F(SettingsTest, AHugeFileOrALinkToADeviceIsNotReadWhole) {
  QDir().mkpath(QFileInfo(SettingsPath()).absolutePath());
  {
    // a gibibyte that takes no room: reading it whole would take as much memory
    QFile huge(SettingsPath());
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.write("[SetLog]\nfrmMainX=2160\n") > 0);
    // Growing the file by resize leaves a hole, so its size is 1073741824 bytes while hardly a
    // block is used on file systems that support holes.
    ASSERT_TRUE(huge.resize(qint64(1) << 30));
  }
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ReadStartPlace(kScreen).StartLeft, 5415);
  ASSERT_TRUE(SavePosition(QStringLiteral("3000"), QStringLiteral("1500")));
  ::testing::internal::GetCapturedStderr();
  // The full size under the new name fits a rename of the file. A copy would have had to read and
  // write the whole gibibyte.
  EXPECT_EQ(QFileInfo(SettingsPath() + QStringLiteral(".bad")).size(), qint64(1) << 30) << "set aside, not copied";
  EXPECT_EQ(ReadStartPlace(kScreen).StartLeft, 3000);

  ASSERT_TRUE(QFile::remove(SettingsPath()));
  // /dev/zero never comes to an end and reports a size of 0, so a check of the size alone would
  // let it through and a read to the end would not return.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), SettingsPath()));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ReadStartPlace(kScreen).StartLeft, 5415);
  ::testing::internal::GetCapturedStderr();
  QString error;
  EXPECT_FALSE(SavePosition(QStringLiteral("1"), QStringLiteral("2"), &error));
  EXPECT_EQ(QFileInfo(SettingsPath()).symLinkTarget(), QStringLiteral("/dev/zero")) << "the link is kept";
}

TEST_F(SettingsTest, ASaveWritesThroughASymbolicLink) {
  // dotfiles kept in a folder of their own, linked into place
  const QString real_folder = config.path() + QStringLiteral("/dotfiles");
  QDir().mkpath(real_folder);
  QDir().mkpath(QFileInfo(SettingsPath()).absolutePath());
  {
    QFile real(real_folder + QStringLiteral("/calvox.ini"));
    ASSERT_TRUE(real.open(QIODevice::WriteOnly));
    real.write("[Other]\nkept=yes\n");
  }
  // A relative target is resolved from the folder that holds the link, here Calvox, so the two
  // dots lead to the configuration folder and on to dotfiles.
  ASSERT_EQ(::symlink("../dotfiles/calvox.ini", QFile::encodeName(SettingsPath()).constData()), 0);
  ASSERT_TRUE(SavePosition(QStringLiteral("2160"), QStringLiteral("1200")));
  // Renaming a new file onto the link's own path would replace the link and leave the real file as
  // it was. The save therefore has to find the target and write there.
  EXPECT_TRUE(QFileInfo(SettingsPath()).isSymLink());
  QFile real(real_folder + QStringLiteral("/calvox.ini"));
  ASSERT_TRUE(real.open(QIODevice::ReadOnly));
  // The file had no SetLog group, so it is added at the end after an empty line.
  EXPECT_EQ(real.readAll().toStdString(), "[Other]\nkept=yes\n\n[SetLog]\nfrmMainX=2160\nfrmMainY=1200\n");
  EXPECT_EQ(ReadStartPlace(kScreen).StartLeft, 2160);

  // a link to a file not made yet: the save makes it
  ASSERT_TRUE(QFile::remove(real.fileName()));
  // The link now points to nothing, which must not be taken for an error or for a reason to
  // replace the link.
  ASSERT_TRUE(SavePosition(QStringLiteral("3000"), QStringLiteral("1200")));
  EXPECT_TRUE(QFileInfo(SettingsPath()).isSymLink());
  EXPECT_EQ(ReadStartPlace(kScreen).StartLeft, 3000);
}

// Whoever runs the program (root included), a file its owner may not read or not write
// is theirs to keep as it is.
TEST_F(SettingsTest, AnUnreadableOrReadOnlyFileIsKeptAndTheCloseSaysSo) {
  const QByteArray old = "[SetLog]\nfrmMainX=2160\nfrmMainY=1200\n[Mine]\nnote=keep me\n";
  for (const auto mode : {QFile::Permissions(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther}) {
    SCOPED_TRACE(static_cast<int>(mode));
    QFile::setPermissions(SettingsPath(), QFile::ReadOwner | QFile::WriteOwner);
    WriteSettingsFile(old);
    ASSERT_TRUE(QFile::setPermissions(SettingsPath(), mode));
    QString error;
    // Root could open the file whatever its mode, so the refusal has to come from the permission
    // bits, not from a failed open.
    EXPECT_FALSE(SavePosition(QStringLiteral("1"), QStringLiteral("2"), &error));
    EXPECT_NE(error.indexOf(QStringLiteral("left as it is")), -1) << error.toStdString();
    // Opened before the capture starts, so what the start says about an unreadable file is not
    // counted among the lines of the close.
    auto form = OpenWindow();
    ::testing::internal::CaptureStderr();
    const QString told = TextOfBoxDuring([&] { EXPECT_TRUE(form->close()); });
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(told.isEmpty());
    EXPECT_EQ(OurLinesOf(said), 1) << said;
    EXPECT_NE(said.find("window position was not saved"), std::string::npos) << said;
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(SettingsPath()).constData(), &info), 0);
    // The mode must be unchanged too: 0 in the first round, 0444 in the second. A save that
    // widened it to get at the file would fail here.
    EXPECT_EQ(info.st_mode & 0777, mode == QFile::Permissions() ? 0u : 0444u);
    // Comes after the mode is checked and before the content is read, which mode 0 would prevent
    // for an ordinary user.
    QFile::setPermissions(SettingsPath(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(ReadSettingsFile(), old);
  }
}

TEST_F(SettingsTest, TheLeftoversOfAKilledSaveAreRemovedAndNothingElse) {
  const QString folder = QFileInfo(SettingsPath()).absolutePath();
  QDir().mkpath(folder);
  WriteSettingsFile("[SetLog]\nfrmMainX=2160\n");
  const auto make = [&folder](const QString& name, QFile::Permissions mode, const QByteArray& content) {
    QFile file(folder + QLatin1Char('/') + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // The mode is set outright, since the one given at creation depends on the umask.
    ASSERT_TRUE(file.setPermissions(mode));
  };
  const QFile::Permissions private_file = QFile::ReadOwner | QFile::WriteOwner;
  const QFile::Permissions ordinary = private_file | QFile::ReadGroup | QFile::ReadOther;
  const QByteArray settings = "[SetLog]\nfrmMainX=2160\n";
  const QByteArray qt_lock = "4242\ncalvox\nsomehost\n0123456789abcdef\n";
  struct Row {
    QString name;
    QFile::Permissions mode;
    QByteArray content;
    bool removed;
  };
  // Name, mode and content together decide. A temporary name needs the whole prefix and exactly
  // six characters after it: five, or six and .orig, are kept. Calvox.ini.backup.lock is the close
  // case: backup has six letters as b7Yt2K does, so the name alone would pass for a lock, but its
  // content is not that of one.
  const Row rows[] = {
      // what a killed save leaves: its temporary file, before and after it took the old file's mode
      {QStringLiteral(".Calvox.ini.calvox-save-a8Zq3X"), private_file, settings.left(7), true},
      {QStringLiteral(".Calvox.ini.calvox-save-Qw3rTy"), ordinary, settings, true},
      // and the locks Qt's saves of earlier versions took
      {QStringLiteral("Calvox.ini.lock"), ordinary, qt_lock, true},
      {QStringLiteral("Calvox.ini.b7Yt2K.lock"), ordinary, qt_lock, true},
      // the user's own files, private as the settings are
      {QStringLiteral("Calvox.ini.backup"), private_file, settings, false},
      {QStringLiteral("Calvox.ini.a8Zq3X"), private_file, settings, false},
      {QStringLiteral("Calvox.ini.backup.lock"), private_file, "mine\n", false},
      {QStringLiteral("Calvox.ini.bad"), private_file, settings, false},
      {QStringLiteral(".Calvox.ini.calvox-save-a8Zq3"), private_file, settings, false},
      {QStringLiteral(".Calvox.ini.calvox-save-a8Zq3X.orig"), private_file, settings, false},
  };
  for (const Row& row : rows) make(row.name, row.mode, row.content);
  // a copy that shares its content with another name is somebody's, whatever its own name
  const QString linked = folder + QStringLiteral("/.Calvox.ini.calvox-save-L1nk3d");
  // The name fits the pattern of a temporary file in full, so only the link count of 2 tells it
  // from a leftover. The backup must exist by now, which the loop above sees to.
  ASSERT_EQ(::link(QFile::encodeName(folder + QStringLiteral("/Calvox.ini.backup")).constData(),
                   QFile::encodeName(linked).constData()),
            0);
  platform::RemoveSettingsLeftovers(QStringLiteral("Calvox"));
  for (const Row& row : rows)
    EXPECT_EQ(QFile::exists(folder + QLatin1Char('/') + row.name), !row.removed) << row.name.toStdString();
  EXPECT_TRUE(QFile::exists(linked));
  EXPECT_EQ(ReadSettingsFile(), settings);
}

// Each file set aside keeps a name of its own: an earlier one is never replaced.
TEST_F(SettingsTest, EveryFileSetAsideIsKeptUnderANameOfItsOwn) {
  // Three different contents, so that the files set aside can be told apart afterwards.
  const QByteArray bad[] = {QByteArray("\x00first", 6), QByteArray("\x00second", 7), QByteArray("\x00third", 6)};
  const QString kept[] = {SettingsPath() + QStringLiteral(".bad"), SettingsPath() + QStringLiteral(".bad-2"),
                          SettingsPath() + QStringLiteral(".bad-3")};
  // Opened while there is no settings file, so the boxes below come only from the calls made here.
  auto form = OpenWindow();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    WriteSettingsFile(bad[i]);
    // the user is told beforehand which name the file will have
    const QString told = TextOfBoxDuring([&] { TellUnusableSettings(*form); });
    // The full-width comma marks the end of the name. Without it, Calvox.ini.bad would also be
    // found in a text that names Calvox.ini.bad-2.
    EXPECT_TRUE(told.contains(QFileInfo(kept[i]).fileName() + QStringLiteral("，"))) << told.toStdString();
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(SavePosition(QStringLiteral("3000"), QString::number(1000 + i)));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(QFile::encodeName(kept[i]).toStdString() + " and a new one"), std::string::npos) << said;
    // Goes back over the earlier files in each round, so one overwritten by a later save would be
    // noticed.
    for (int j = 0; j <= i; ++j) {
      QFile file(kept[j]);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kept[j].toStdString();
      EXPECT_EQ(file.readAll(), bad[j]);
    }
    // The top edge differs from round to round, 1000 to 1002, so an older save cannot pass for the
    // new one.
    EXPECT_EQ(ReadStartPlace(kScreen).StartTop, 1000 + i);
  }
}

// A start asks for a dozen keys: they come from one reading of the file, which a later
// change does not split into two states; a save of its own is seen at once, and once
// the start is over every read reads the file again.
TEST_F(SettingsTest, ASnapshotReadsTheFileOnceAndFollowsItsOwnSaves) {
  const QString app = QStringLiteral("Calvox");
  // Asks afresh at each call. The default none stands apart from the stored numbers, so a file
  // read as missing would show.
  const auto left = [&app] { return platform::GetSetting(app, kSettingsSection, kLeftKey, QStringLiteral("none")); };
  WriteSettingsFile("[SetLog]\nfrmMainX=100\n");
  {
    const platform::SettingsSnapshot snapshot(app);
    EXPECT_EQ(left(), QStringLiteral("100"));
    // Written past SaveSettings, as another program would do it, so the snapshot has no way to
    // hear of it.
    WriteSettingsFile("[SetLog]\nfrmMainX=200\n");
    EXPECT_EQ(left(), QStringLiteral("100")) << "the first reading serves";
    {
      const platform::SettingsSnapshot inner(app);
      EXPECT_EQ(left(), QStringLiteral("100")) << "an inner snapshot shares it";
    }
    EXPECT_EQ(left(), QStringLiteral("100")) << "and its end does not end the outer one";
    ASSERT_TRUE(QFile::remove(SettingsPath()));
    QDir().mkpath(SettingsPath());  // a folder where the file should be
    // Without the snapshot the folder would be reported as unusable. Within it the answer comes
    // from the first reading, which found a good file, so values and complaint describe the same
    // state.
    EXPECT_FALSE(platform::FindUnusableSettings(app)) << "the state read is the one told";
    // The folder has to go before the save, which needs the path free to make its file.
    ASSERT_TRUE(QDir().rmdir(SettingsPath()));
    ASSERT_TRUE(SavePosition(QStringLiteral("300"), QStringLiteral("5")));
    EXPECT_EQ(left(), QStringLiteral("300")) << "its own save is read again";
    WriteSettingsFile("[SetLog]\nfrmMainX=400\n");
    // The save renewed the snapshot but did not end it: the value read after it is held again, and
    // the 400 from outside stays unseen until the scope closes.
    EXPECT_EQ(left(), QStringLiteral("300"));
  }
  EXPECT_EQ(left(), QStringLiteral("400")) << "after it, the file as it is now";
  WriteSettingsFile("[SetLog]\nfrmMainX=500\n");
  // A second change shows that, with no snapshot alive, the 400 just read was not kept either.
  EXPECT_EQ(left(), QStringLiteral("500"));
}

}  // namespace
}  // namespace calvox::shell::testing
