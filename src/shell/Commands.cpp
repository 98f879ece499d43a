#include "shell/Commands.h"

#include <QCoreApplication>

#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "shell/Links.h"
#include "view/frmMain.h"

namespace calvox::shell {

const std::vector<SettingsProgram>& DateTimeSettingsPrograms() {
  static const std::vector<SettingsProgram> programs = {
      {QStringLiteral("gnome-control-center"), {QStringLiteral("datetime")}},
      {QStringLiteral("systemsettings"), {QStringLiteral("kcm_clock")}},
      {QStringLiteral("kcmshell6"), {QStringLiteral("kcm_clock")}},
      {QStringLiteral("systemsettings5"), {QStringLiteral("clock")}},
      {QStringLiteral("kcmshell5"), {QStringLiteral("clock")}},
      {QStringLiteral("xfce4-datetime-settings"), {}},
      {QStringLiteral("cinnamon-settings"), {QStringLiteral("calendar")}},
      {QStringLiteral("mate-time-admin"), {}},
      {QStringLiteral("lxqt-config-datetime"), {}},
      {QStringLiteral("time-admin"), {}},
  };
  return programs;
}

void OpenDateTimeSettings(view::frmMain& form) {
  for (const SettingsProgram& candidate : DateTimeSettingsPrograms())
    if (platform::StartProgram(candidate.program, candidate.arguments)) return;
  platform::MsgBox(&form, kCannotStartSettings, platform::MsgBoxButtons::OkOnly);
}

void OpenHomePage() { platform::OpenUrl(kHomePageAddress); }

void OpenProductPage() { platform::OpenUrl(kProductPageAddress); }

void ConfirmExit(view::frmMain& form) {
  const auto answer = platform::MsgBox(&form, kExitQuestion, platform::MsgBoxButtons::YesNo,
                                       platform::MsgBoxIcon::Question, platform::MsgBoxDefault::Second);
  if (answer != platform::MsgBoxResult::Yes) return;
  form.close();
  QCoreApplication::quit();
}

}  // namespace calvox::shell
