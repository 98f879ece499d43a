#include "view/CalendarFolder.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QThread>
#include <QTimer>
#include <array>
#include <cstdio>

#include "dates/CalendarFolder.h"
#include "platform/App.h"
#include "platform/Label.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "view/DayMenu.h"

namespace calvox::view {
namespace {

const QString kChooseTitle = QStringLiteral("同步到日历文件夹");
const QString kFailed = QStringLiteral("日历文件夹未能更新：");

// The module's entry, loaded on first use from the window program's own folder; with the
// reason when it cannot be.
dates::VdirEntry* VdirEntry(QString& why) {
  static void* entry = nullptr;
  static QString failure;
  if (entry == nullptr && failure.isEmpty()) {
    const QString path =
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(dates::kIcsModuleFile);
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    entry = handle != nullptr ? ::dlsym(handle, dates::kVdirEntryName) : nullptr;
    if (entry == nullptr) {
      const char* reason = ::dlerror();
      failure = QStringLiteral("the iCalendar writer is missing: ") +
                (reason != nullptr ? QString::fromLocal8Bit(reason) : path);
    }
  }
  why = failure;
  return reinterpret_cast<dates::VdirEntry*>(entry);
}

}  // namespace

CalendarFolder::CalendarFolder(QWidget& owner, platform::Label& notice)
    : QObject(&owner), owner_(owner), notice_(notice) {}

CalendarFolder::~CalendarFolder() {
  if (worker_ != nullptr) worker_->wait();
}

QString CalendarFolder::Folder() const {
  return platform::GetSetting(platform::App::Title, QLatin1String(dates::kSyncSection), QLatin1String(dates::kVdirKey),
                              QString());
}

void CalendarFolder::Choose() {
  const QString chosen = QFileDialog::getExistingDirectory(&owner_, kChooseTitle, Folder(), QFileDialog::ShowDirsOnly);
  if (chosen.isEmpty()) return;
  QString error;
  if (!platform::SaveSettings(platform::App::Title, QLatin1String(dates::kSyncSection),
                              {platform::SettingWrite{QLatin1String(dates::kVdirKey), chosen}}, &error)) {
    ReportUnsaved(owner_, error);
    return;
  }
  Bring(true);
}

void CalendarFolder::Bring(bool byUser) {
  if (Folder().isEmpty()) return;
  if (running_) {
    again_ = true;
    againByUser_ = againByUser_ || byUser;
    return;
  }
  tellUser_ = byUser;
  Start();
}

void CalendarFolder::Start() {
  const QByteArray folder = QFile::encodeName(Folder());
  if (folder.isEmpty()) return;
  QString why;
  dates::VdirEntry* entry = VdirEntry(why);
  if (entry == nullptr) {
    std::fprintf(stderr, "calvox: %s\n", qPrintable(why));
    Finished(1, why);
    return;
  }
  running_ = true;
  worker_ = QThread::create([this, entry, folder] {
    std::array<char, 1024> problem{};
    const int status = entry(folder.constData(), dates::kDefaultVdirYears, true, problem.data(), problem.size());
    const QString said = QString::fromUtf8(problem.data());
    QMetaObject::invokeMethod(
        this, [this, status, said] { Finished(status, said); }, Qt::QueuedConnection);
  });
  connect(worker_, &QThread::finished, worker_, &QObject::deleteLater);
  connect(worker_, &QObject::destroyed, this, [this] { worker_ = nullptr; });
  worker_->start();
}

void CalendarFolder::Finished(int status, const QString& problem) {
  running_ = false;
  if (status != 0) {
    const QString text = kFailed + problem;
    if (tellUser_) {
      platform::MsgBox(&owner_, text, platform::MsgBoxButtons::OkOnly, platform::MsgBoxIcon::Exclamation);
    } else {
      notice_.SetCaption(text);
    }
  }
  emit Brought(status, problem);
  if (again_) {
    again_ = false;
    tellUser_ = againByUser_;
    againByUser_ = false;
    Start();
  }
}

void AddCalendarFolderSection(DayMenu& menu, CalendarFolder& folder, QWidget& owner) {
  menu.AddSection([&folder, &owner](QMenu& m, engine::DayNumber) {
    QAction* choose = m.addAction(QStringLiteral("同步到日历文件夹…"));
    const QString chosen = folder.Folder();
    if (!chosen.isEmpty()) choose->setToolTip(chosen);
    // The dialog opens once the menu has closed and taken its actions with it.
    QObject::connect(choose, &QAction::triggered, &owner,
                     [&folder, &owner] { QTimer::singleShot(0, &owner, [&folder] { folder.Choose(); }); });
  });
}

}  // namespace calvox::view
