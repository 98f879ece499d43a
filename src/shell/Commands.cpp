#include "shell/Commands.h"

#include <QCoreApplication>
#include <algorithm>

#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "shell/Links.h"
#include "view/frmMain.h"

namespace calvox::shell {

std::vector<SettingsProgram> DateTimeSettingsPrograms() {
  std::vector<SettingsProgram> programs = {
      {QStringLiteral("gnome-control-center"), {QStringLiteral("datetime")}, QStringLiteral("GNOME")},
      {QStringLiteral("systemsettings"), {QStringLiteral("kcm_clock")}, QStringLiteral("KDE")},
      {QStringLiteral("kcmshell6"), {QStringLiteral("kcm_clock")}, QStringLiteral("KDE")},
      {QStringLiteral("systemsettings5"), {QStringLiteral("clock")}, QStringLiteral("KDE")},
      {QStringLiteral("kcmshell5"), {QStringLiteral("clock")}, QStringLiteral("KDE")},
      {QStringLiteral("xfce4-datetime-settings"), {}, QStringLiteral("XFCE")},
      {QStringLiteral("cinnamon-settings"), {QStringLiteral("calendar")}, QStringLiteral("X-Cinnamon")},
      {QStringLiteral("mate-time-admin"), {}, QStringLiteral("MATE")},
      {QStringLiteral("lxqt-config-datetime"), {}, QStringLiteral("LXQt")},
      {QStringLiteral("time-admin"), {}, QString()},
  };
  // XDG_CURRENT_DESKTOP is a colon-separated list such as "ubuntu:GNOME".
  const QStringList running = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
  std::stable_partition(programs.begin(), programs.end(), [&running](const SettingsProgram& p) {
    return !p.desktop.isEmpty() && running.contains(p.desktop, Qt::CaseInsensitive);
  });
  return programs;
}

void OpenDateTimeSettings(view::frmMain& form) {
  for (const SettingsProgram& candidate : DateTimeSettingsPrograms())
    if (platform::StartProgram(candidate.program, candidate.arguments)) return;
  platform::MsgBox(&form, kCannotStartSettings, platform::MsgBoxButtons::OkOnly);
}

void OpenHomePage() { platform::OpenUrl(CurrentLinks().HomePage.toString(QUrl::FullyEncoded)); }

void OpenProductPage() { platform::OpenUrl(CurrentLinks().ProductPage.toString(QUrl::FullyEncoded)); }

void ConfirmExit(view::frmMain& form) {
  const auto answer = platform::MsgBox(&form, kExitQuestion, platform::MsgBoxButtons::YesNo,
                                       platform::MsgBoxIcon::Question, platform::MsgBoxDefault::Second);
  if (answer != platform::MsgBoxResult::Yes) return;
  form.close();
  QCoreApplication::quit();
}

}  // namespace calvox::shell
