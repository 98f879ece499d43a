#include "shell/Startup.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <iostream>
#include <chrono>
#include <memory>
#include <optional>
#include <unistd.h>

#include <cstdio>

#include "dates/Store.h"
#include "platform/App.h"
#include "platform/DisplayOpen.h"
#include "platform/PlatformChoice.h"
#include "platform/Resources.h"
#include "platform/MsgBox.h"
#include "platform/Fonts.h"
#include "platform/InstanceLock.h"
#include "platform/InstanceWake.h"
#include "platform/SessionBus.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "shell/Commands.h"
#include "shell/Links.h"
#include "shell/Shutdown.h"
#include "shell/SkinFrame.h"
#include "shell/StartupTrace.h"
#include "view/Options.h"
#include "view/MainLayout.h"
#include "view/frmMain.h"

namespace calvox::shell {
namespace {

// Set when the close could not store the window position.
bool position_lost = false;

constexpr int kWindowWidth = view::layout::kFormWidth;
constexpr int kWindowHeight = view::layout::kFormHeight;

// The 纪念日 store is read at the latest this long after the start, in milliseconds.
constexpr int kPersonalDatesLatestMs = 1000;

// How long the session bus has to answer a new connection at start-up.
constexpr std::chrono::milliseconds kSessionBusBound{400};
// The running copy's door, beside its lock file.
const QString kWakeSuffix = QStringLiteral(".wake");

}  // namespace

QString WindowCaption() {
  return QStringLiteral("%1 %2.%3.%4")
      .arg(platform::App::Title)
      .arg(platform::App::Major)
      .arg(platform::App::Minor)
      .arg(platform::App::Revision);
}

void AttachShell(view::frmMain& form, StartPlace& place) {
  new SkinFrame(form, place);
  QObject::connect(form.LbBL(), &platform::Control::Click, &form, [&form] { OpenDateTimeSettings(form); });
  QObject::connect(form.LbBR(), &platform::Control::Click, &form, [] { OpenHomePage(); });
  QObject::connect(&form, &view::frmMain::XPButton1Click, &form, [] { OpenProductPage(); });
  QObject::connect(&form, &platform::Form::Unload, &form, [&form] {
    if (SaveWindowPosition(form)) return;
    position_lost = true;
    // The user who closed the window is told; a signal's end has nobody to answer a box.
    if (!EndingBySignal())
      platform::MsgBox(&form, QStringLiteral("窗口位置未能保存，下次启动时窗口不在此位置。"),
                       platform::MsgBoxButtons::OkOnly, platform::MsgBoxIcon::Exclamation);
  });
}

// A settings file the window cannot use is otherwise told only on standard error, which a
// start from the desktop's menu never shows.
void TellUnusableSettings(view::frmMain& form) {
  TellUnusableSettings(form, platform::FindUnusableSettings(platform::App::Title));
}

void TellUnusableSettings(view::frmMain& form, const std::optional<platform::UnusableSettingsFile>& unusable) {
  if (!unusable) return;
  const QString text =
      unusable->setAside
          ? QStringLiteral("设置文件无法使用（%1），本次使用默认设置。\n下次保存时原文件保留为 %2，另写新文件：\n%3")
                .arg(unusable->why, QFileInfo(unusable->keptAs).fileName(), unusable->path)
          : QStringLiteral("设置文件无法读取（%1），本次使用默认设置，文件保持原样：\n%2")
                .arg(unusable->why, unusable->path);
  platform::MsgBox(&form, text, platform::MsgBoxButtons::OkOnly, platform::MsgBoxIcon::Exclamation);
}

void AttachPersonalDates(view::frmMain& form) {
  std::unique_ptr<dates::Store> store;
  try {
    // The integrity check of the whole file comes a moment later, when the window is idle.
    store = dates::Store::Open(dates::DefaultDatabasePath(), dates::Store::Check::Header);
  } catch (const dates::StoreError& e) {
    // The calendar goes on without them; the file is left as it is.
    std::cerr << "calvox: " << e.what() << std::endl;
    platform::MsgBox(&form,
                     QStringLiteral("纪念日数据库无法打开，本次不显示纪念日：\n") + QString::fromStdString(e.what()),
                     platform::MsgBoxButtons::OkOnly, platform::MsgBoxIcon::Exclamation);
    return;
  }
  form.personalDates()->Attach(std::move(store));
}

void LoadMainWindow(view::frmMain& form, StartPlace& place) {
  // the size
  form.SetSize(kWindowWidth, kWindowHeight);

  // centred, or where the user left it, kept on the screen
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect screen_rect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  place = ReadStartPlace(
      {platform::ToTwips(screen_rect.width()), platform::ToTwips(screen_rect.height()), form.Width(), form.Height()});

  // the caption, printed into the painted title bar
  form.SetCaption(WindowCaption());

  // the clock line
  form.monthView()->WriteClockLine();

  // the link to the home page, by default the manual
  form.LbBR()->SetCaption(LinkCaption(CurrentLinks().HomePage));

  // today selected, the grid, the lists, the panel's today mode
  form.monthView()->LoadToday();

  // the stored preferences; the passes armed above are the first to follow them
  const view::Options options = view::ReadOptions();
  form.monthView()->SetDayOptions(options.Day);
  form.holidayMarks()->SetShown(options.ShowHolidays);
  form.almanacLine()->SetShown(options.ShowAlmanac);

  // Showing raises the first resize, which paints the frame and places the window; the
  // window is made in that place.
  form.PlaceBeforeShown(place.StartLeft, place.StartTop);
  form.show();
}

int Main(int argc, char** argv) {
  // Before anything is shown or read: a second copy ends here without a trace. A lock
  // that cannot be taken at all is no proof of another copy, and says so.
  platform::InstanceLock lock(QStringLiteral("calvox-%1").arg(::getuid()));
  switch (lock.Acquire()) {
    case platform::InstanceLock::Result::Acquired: break;
    case platform::InstanceLock::Result::HeldElsewhere:
      // the running window comes to the front instead of a second one
      platform::KnockOnRunningCopy(lock.FileName() + kWakeSuffix);
      return 0;
    case platform::InstanceLock::Result::Unusable:
      std::fprintf(stderr, "calvox: %s\n", qPrintable(lock.Error()));
      return 1;
  }

  // The bus is the desktop's, for notifications and the accessibility bridge; a calendar
  // does without it. One that takes connections and never answers would keep the window
  // from ever appearing, so it gets a moment to answer and is left out otherwise.
  switch (platform::ProbeSessionBus(kSessionBusBound)) {
    case platform::SessionBusState::Answers: break;
    case platform::SessionBusState::Silent:
      std::fprintf(stderr, "calvox: the session bus does not answer; the window goes on without it\n");
      platform::DisableSessionBus();
      break;
    case platform::SessionBusState::Absent:
      // there is none to find: said at once, instead of after a child that fails to start
      platform::DisableSessionBus();
      break;
  }

  std::optional<platform::PlatformChoice> platformChoice(std::in_place, argc, argv);
  std::optional<platform::DisplayOpen> opening(std::in_place, argc, argv);
  QApplication app(argc, argv);
  // the window's first pictures are read, and the bus is reached, while the window is built
  platform::ReadAhead(view::frmMain::PicturesShownFirst());
  const platform::SessionBusAhead bus_ahead;
  opening.reset();
  platformChoice.reset();
  QApplication::setApplicationName(platform::App::Title);
  QApplication::setOrganizationName(platform::App::Title);
  QApplication::setApplicationVersion(
      QStringLiteral("%1.%2.%3").arg(platform::App::Major).arg(platform::App::Minor).arg(platform::App::Revision));
  QApplication::setDesktopFileName(QStringLiteral("org.example.calvox"));
  // The window was designed light: white surface, black text. A dark desktop palette
  // would turn the "window text" of the labels pale on that white, so the program keeps
  // the style's own light palette.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
    QApplication::setPalette(fusion->standardPalette());
  }
  platform::InstallFontSubstitutes();
  // nothing asks the font database before the window is on the screen
  platform::HoldFontQueries();
  QApplication::setFont(platform::DefaultFont());
  // Holding the lock, this is the one copy that saves: what a killed save left is ours.
  platform::RemoveSettingsLeftovers(platform::App::Title);

  view::frmMain form;
  auto* wake = new platform::InstanceWake(lock.FileName() + kWakeSuffix, &form);
  QObject::connect(wake, &platform::InstanceWake::Knocked, &form, [&form] {
    form.showNormal();
    form.raise();
    form.activateWindow();
  });
  StartPlace place;
  AttachShell(form, place);
  auto* shutdown = new Shutdown(form);
  std::optional<platform::UnusableSettingsFile> unusable;
  {
    // one reading of the settings file serves the whole start
    const platform::SettingsSnapshot settings(platform::App::Title);
    LoadMainWindow(form, place);
    unusable = platform::FindUnusableSettings(platform::App::Title);
  }
  QTimer::singleShot(0, &form, [&form, unusable] { TellUnusableSettings(form, unusable); });
  // Once the grid's annotation pass and the panel's detail pass have filled the window:
  // reading a store of thousands takes longer than both, and their marks and line follow
  // a moment later instead of holding up the first look at today. Right after the detail
  // pass, not on a timer of the same interval, which may well fire first; and a while
  // later should the pass not have run by then.
  auto attach = [&form, attached = std::make_shared<bool>(false)] {
    if (*attached) return;
    *attached = true;
    AttachPersonalDates(form);
  };
  QObject::connect(form.Timer4(), &QTimer::timeout, &form, attach,
                   static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
  QTimer::singleShot(kPersonalDatesLatestMs, &form, attach);
  TraceStartup(form);
  const int status = QApplication::exec();
  shutdown->EndBySignal();
  return status == 0 && position_lost ? 1 : status;  // a failed write fails the run
}

}  // namespace calvox::shell
