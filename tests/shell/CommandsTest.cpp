// The commands of the clock line, the link, the button and the close image.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ShellFixture.h"
#include "shell/Commands.h"
#include "shell/Links.h"

namespace calvox::shell::testing {
namespace {

// Runs each test with a PATH that holds nothing but an empty temporary directory. A settings
// program can then be found there only if the test installed it, and those of the machine running
// the tests stay out of reach.
class CommandsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Saved ahead of the assertion: GoogleTest calls TearDown even after a fatal failure in SetUp,
    // and TearDown writes this value back.
    saved_path = qgetenv("PATH");
    ASSERT_TRUE(bin.isValid());
    qputenv("PATH", bin.path().toLocal8Bit());
  }
  void TearDown() override { qputenv("PATH", saved_path); }

  // A stand-in settings program that notes its arguments.
  void InstallFakeProgram(const QString& name) {
    QFile script(bin.path() + QLatin1Char('/') + name);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$0 $*\" > \"${0%/*}/started\"\n");
    script.close();
    // A new file is not executable, and without the execute bit it could not be started. The call
    // replaces all permissions, so read and write are listed again.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // The stand-in's shell makes the file before it writes the line into it: the line is
  // waited for whole.
  QString WaitForStarted() {
    QFile marker(bin.path() + QStringLiteral("/started"));
    QElapsedTimer elapsed;
    elapsed.start();
    QByteArray line;
    // Gives up after five seconds and returns what was read so far, empty if nothing started, so
    // the caller's comparison fails instead of the test hanging.
    while (!line.endsWith('\n') && elapsed.elapsed() < 5000) {
      if (marker.open(QIODevice::ReadOnly)) {
        line = marker.readAll();
        marker.close();
      }
      if (!line.endsWith('\n')) QTest::qWait(20);
    }
    // Trimming removes the newline and also the blank that the script leaves after $0 when there
    // are no arguments.
    return QString::fromLocal8Bit(line).trimmed();
  }

  QByteArray saved_path;
  // Each test gets its own fixture object and so its own directory; a marker left by one test
  // cannot satisfy another.
  QTemporaryDir bin;
};

TEST_F(CommandsTest, ClockLineStartsTheDesktopsDateAndTimeSettings) {
  InstallFakeProgram(QStringLiteral("xfce4-datetime-settings"));
  InstallFakeProgram(QStringLiteral("systemsettings"));
  // With no desktop named, the general order decides: systemsettings wins although the Xfce
  // program is installed as well.
  qputenv("XDG_CURRENT_DESKTOP", "");
  auto form = OpenWindow();
  QTest::mouseClick(form->LbBL(), Qt::LeftButton, {}, QPoint(3, 3));
  // the first known program that exists wins, with its argument list
  EXPECT_EQ(WaitForStarted(), bin.path() + QStringLiteral("/systemsettings kcm_clock"));
}

TEST_F(CommandsTest, TheRunningDesktopsOwnSettingsComeFirst) {
  InstallFakeProgram(QStringLiteral("gnome-control-center"));
  InstallFakeProgram(QStringLiteral("xfce4-datetime-settings"));
  // The variable is a colon-separated list, and the desktop has to be recognised in its second
  // entry. The GNOME program is present as a competitor.
  qputenv("XDG_CURRENT_DESKTOP", "Debian:XFCE");
  auto form = OpenWindow();
  OpenDateTimeSettings(*form);
  EXPECT_EQ(WaitForStarted(), bin.path() + QStringLiteral("/xfce4-datetime-settings"));
}

TEST_F(CommandsTest, WhenNoSettingsProgramStartsTheUserIsTold) {
  // Nothing has been installed, so no candidate can be found on the PATH.
  auto form = OpenWindow();
  QString text;
  QString title;
  int buttons = 0;
  // Has to be registered before the call below, which returns only after the box is answered; the
  // captured locals are checked right after it.
  OnNextMessageBox([&](QMessageBox& box) {
    text = box.text();
    title = box.windowTitle();
    buttons = static_cast<int>(box.buttons().size());
    box.defaultButton()->click();
  });
  OpenDateTimeSettings(*form);
  EXPECT_EQ(text, QStringLiteral("无法调用操作系统程序！\n请自行查找操作系统中的此项功能。"));
  EXPECT_EQ(title, QStringLiteral("Calvox"));
  EXPECT_EQ(buttons, 1) << "OK only";
  EXPECT_TRUE(form->isVisible());
}

TEST_F(CommandsTest, ArgumentsReachTheProgramUnchangedWithoutAShell) {
  // every candidate is run by path with a fixed argument list; none is a shell line
  for (const SettingsProgram& candidate : DateTimeSettingsPrograms()) {
    EXPECT_FALSE(candidate.program.contains(QLatin1Char(' '))) << candidate.program.toStdString();
    EXPECT_NE(candidate.program, QStringLiteral("sh"));
  }
  // The list follows the environment at the time of each call, so changing the variable within one
  // process changes which program comes first.
  qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
  EXPECT_EQ(DateTimeSettingsPrograms().front().program, QStringLiteral("gnome-control-center"));
  EXPECT_EQ(DateTimeSettingsPrograms().front().arguments, QStringList{QStringLiteral("datetime")});
  qputenv("XDG_CURRENT_DESKTOP", "KDE");
  EXPECT_EQ(DateTimeSettingsPrograms().front().program, QStringLiteral("systemsettings"));
}

TEST_F(CommandsTest, ExitQuestionDefaultsToNoAndEnterKeepsTheProgramRunning) {
  auto form = OpenWindow();
  QSignalSpy unloads(form.get(), &platform::Form::Unload);
  QString text, default_name;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  OnNextMessageBox([&](QMessageBox& box) {
    text = box.text();
    icon = box.icon();
    default_name = box.defaultButton()->objectName();
    // Return presses the default button, so this goes through No without naming it.
    QTest::keyClick(&box, Qt::Key_Return);
  });
  ConfirmExit(*form);
  EXPECT_EQ(text, QStringLiteral("你确定要退出程序吗？"));
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_EQ(default_name, QStringLiteral("No"));
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(unloads.count(), 0);
  // No settings file appears, since the position is stored only once the exit is confirmed.
  EXPECT_FALSE(QFile::exists(SettingsPath()));
}

TEST_F(CommandsTest, ClosingTheBoxOtherwiseAnswersNo) {
  auto form = OpenWindow();
  OnNextMessageBox([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
  ConfirmExit(*form);
  EXPECT_TRUE(form->isVisible());
}

TEST_F(CommandsTest, YesStoresThePositionAndClosesTheWindow) {
  auto form = OpenWindow();
  // These numbers must turn up in the file, which shows that the position at closing is stored and
  // not the one the window opened with.
  form->Move(1500, 750);
  OnNextMessageBox([](QMessageBox& box) { box.findChild<QPushButton*>(QStringLiteral("Yes"))->click(); });
  QTest::mouseClick(form->Imclose(), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_FALSE(form->isVisible());
  const QByteArray written = ReadSettingsFile();
  EXPECT_TRUE(written.contains("frmMainX=1500")) << written.toStdString();
  EXPECT_TRUE(written.contains("frmMainY=750")) << written.toStdString();
}

// Takes the place of the browser: QDesktopServices hands the addresses to it.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  // Must remain a slot taking a QUrl: QDesktopServices invokes it by its name, "Open", through the
  // meta-object system.
  void Open(const QUrl& url) { opened.push_back(url); }
};

TEST_F(CommandsTest, TheLinkAndTheButtonOpenTheManualAndItsSectionAboutTheProgram) {
  UrlCatcher browser;
  // Registered for the file scheme alone, which is enough because the default pages are local
  // files.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "Open");
  auto form = OpenWindow();
  QTest::mouseClick(form->LbBR(), Qt::LeftButton, {}, QPoint(3, 3));
  emit form->XPButton1Click();
  // The handler is registered for the whole process while browser is a local object. It is removed
  // before the ASSERT below, whose early return would otherwise leave it registered after browser
  // is gone.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(browser.opened.size(), 2);
  EXPECT_EQ(browser.opened[0], QUrl::fromLocalFile(ManualFile()));
  // Without the fragment both addresses are the same page; the button only adds the section to
  // jump to.
  EXPECT_EQ(browser.opened[1].adjusted(QUrl::RemoveFragment), browser.opened[0]);
  EXPECT_EQ(browser.opened[1].fragment(), QStringLiteral("calvox"));
  EXPECT_EQ(form->LbBR()->Caption(), QStringLiteral("使用说明"));
}

TEST_F(CommandsTest, TheDefaultPagesAreTheBuiltManualAndOneOfItsSections) {
  const Links links = DefaultLinks();
  ASSERT_TRUE(links.HomePage.isLocalFile());
  QFile page(links.HomePage.toLocalFile());
  ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
  const QByteArray html = page.readAll();
  EXPECT_TRUE(html.contains("<h2"));
  EXPECT_TRUE(html.contains(QStringLiteral("键盘").toUtf8())) << "the README's sections are in the page";
  // the product page's anchor exists in the page
  EXPECT_TRUE(html.contains("id=\"" + links.ProductPage.fragment().toUtf8() + "\""));
}

TEST_F(CommandsTest, TheSettingsFileOverridesThePages) {
  // The blanks around the second address must be dropped, while its #about has to survive as part
  // of the value.
  WriteSettingsFile(
      "[Links]\nHomePage=https://calendar.example.net/\nProductPage= http://example.net/calvox/#about \n");
  const Links links = ReadLinks();
  EXPECT_EQ(links.HomePage, QUrl(QStringLiteral("https://calendar.example.net/")));
  EXPECT_EQ(links.ProductPage, QUrl(QStringLiteral("http://example.net/calvox/#about")));
  EXPECT_EQ(LinkCaption(links.HomePage), QStringLiteral("calendar.example.net"));

  WriteSettingsFile("[Links]\nProductPage=file:///usr/share/doc/calvox/index.html\n");
  const Links local = ReadLinks();
  EXPECT_EQ(local.HomePage, DefaultLinks().HomePage) << "a key that is missing keeps its default";
  EXPECT_EQ(local.ProductPage, QUrl(QStringLiteral("file:///usr/share/doc/calvox/index.html")));
}

// The rejected values cover blank text, other schemes, web addresses without a host, addresses
// without a scheme, a blank inside the host and a file address without a path. Each is tried
// directly and then through the settings file for both keys, where the default must remain.
TEST_F(CommandsTest, AnAddressThatIsNotAWebOrFileAddressKeepsTheDefault) {
  for (const char* bad :
       {"", "   ", "javascript:alert(1)", "ftp://example.net/", "mailto:a@example.net", "https://", "http:///path",
        "example.net", "/usr/share/calvox/manual.html", "https://exa mple.net/", "file:", "data:text/html,<b>x</b>"}) {
    EXPECT_FALSE(AcceptedAddress(QString::fromUtf8(bad))) << bad;
    WriteSettingsFile(QByteArray("[Links]\nHomePage=") + bad + "\nProductPage=" + bad + "\n");
    const Links links = ReadLinks();
    EXPECT_EQ(links.HomePage, DefaultLinks().HomePage) << bad;
    EXPECT_EQ(links.ProductPage, DefaultLinks().ProductPage) << bad;
  }
  // The scheme's case does not matter, and a port and a query are allowed.
  for (const char* good : {"https://example.net/", "HTTP://example.net:8080/a?b=c", "file:///tmp/page.html"})
    EXPECT_TRUE(AcceptedAddress(QString::fromUtf8(good))) << good;
}

TEST_F(CommandsTest, TheLinkShowsWhatAUserRecognises) {
  // A web address is shown by its full host, www included and path dropped; a local file has no
  // host to show and gets the fixed caption.
  EXPECT_EQ(LinkCaption(QUrl(QStringLiteral("https://www.example.net/calvox/"))), QStringLiteral("www.example.net"));
  EXPECT_EQ(LinkCaption(QUrl::fromLocalFile(QStringLiteral("/usr/share/calvox/manual.html"))),
            QStringLiteral("使用说明"));
}

}  // namespace
}  // namespace calvox::shell::testing

#include "CommandsTest.moc"
