#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace calvox::view {
class frmMain;
}

namespace calvox::shell {

// A program that opens the desktop's date-and-time settings.
struct SettingsProgram {
  QString program;
  QStringList arguments;
  QString desktop;  // the XDG_CURRENT_DESKTOP name it belongs to
};

// The desktops' own date-and-time settings, those of the running desktop first, then
// the others in a fixed order.
std::vector<SettingsProgram> DateTimeSettingsPrograms();

inline const QString kCannotStartSettings = QStringLiteral("无法调用操作系统程序！\n请自行查找操作系统中的此项功能。");
inline const QString kExitQuestion = QStringLiteral("你确定要退出程序吗？");

// Click on the clock line: starts the first date-and-time settings program that can be
// started; when none can, says so in a message box with OK.
void OpenDateTimeSettings(view::frmMain& form);
// Click on the link at the bottom right and on "程序主页": the page opens in the default
// browser; a failure is ignored.
void OpenHomePage();
void OpenProductPage();
// Click on the close image: asks, No being the default; on Yes closes the window, which
// stores its position, and ends the program.
void ConfirmExit(view::frmMain& form);

}  // namespace calvox::shell
