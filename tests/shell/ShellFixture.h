#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/Fonts.h"
#include "shell/Startup.h"
#include "view/frmMain.h"

namespace calvox::shell::testing {

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "calvox-shell-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    platform::InstallFontSubstitutes();
    return a;
  }();
  return *app;
}

class FixedClock : public platform::Clock {
 public:
  QDateTime Now() const override { return QDateTime(QDate(2006, 10, 30), QTime(9, 30)); }
};

// Runs `answer` on the next message box that opens, while the code under test waits in it.
// The returned poll ends itself once it has answered; a caller may end it sooner.
inline QPointer<QTimer> OnNextMessageBox(std::function<void(QMessageBox&)> answer) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      answer(*box);
    }
  });
  poll->start();
  return poll;
}

// The text of the next message box, which is then answered with its default button;
// empty when none opened by the time `run` returned.
inline QString TextOfBoxDuring(const std::function<void()>& run) {
  QString text;
  QPointer<QTimer> poll = OnNextMessageBox([&text](QMessageBox& box) {
    text = box.text();
    box.accept();
  });
  run();
  delete poll.data();  // one that never answered would take a later test's box
  return text;
}

// Each test gets a settings folder of its own.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    ASSERT_TRUE(config.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
  }
  QString SettingsPath() const { return config.path() + QStringLiteral("/Calvox/Calvox.ini"); }
  void WriteSettingsFile(const QByteArray& content) {
    QDir().mkpath(config.path() + QStringLiteral("/Calvox"));
    QFile file(SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  QByteArray ReadSettingsFile() const {
    QFile file(SettingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // A window with the shell attached and loaded, as the start procedure makes it.
  std::unique_ptr<view::frmMain> OpenWindow() {
    auto form = std::make_unique<view::frmMain>(clock);
    AttachShell(*form, place);
    LoadMainWindow(*form, place);
    return form;
  }

  QTemporaryDir config;
  FixedClock clock;
  StartPlace place;
};

}  // namespace calvox::shell::testing
