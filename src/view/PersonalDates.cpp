#include "view/PersonalDates.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <functional>
#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QPainter>
#include <QTimer>
#include <iostream>

#include "platform/Autostart.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "view/DayMenu.h"
#include "view/MainLayout.h"
#include "view/PaintOver.h"
#include "view/PanelLines.h"
#include "view/Notifier.h"
#include "view/PersonalDateDialog.h"
#include "view/PersonalDateList.h"
#include "view/Palette.h"
#include "view/QtColours.h"
#include "view/QtText.h"
#include "view/DayCells.h"
#include "sheet/DayDates.h"
#include "sheet/DaySheet.h"

namespace calvox::view {
namespace {

using dates::PersonalDate;
using engine::DayNumber;

// A change by the command line shows within this time; each look costs microseconds.
constexpr int kPollIntervalMs = 400;
// The integrity check reads the whole file: after start-up, when the window is idle.
constexpr int kIntegrityCheckDelayMs = 1500;
const QString kReplacedNotSaved = QStringLiteral("纪念日数据库已换成另一个文件，已重新读取；这次修改没有保存。");
// How often a window that stays open asks whether the whole file's check is due.
constexpr int kIntegrityCheckPollMs = 60 * 60 * 1000;

const QString kSeparator = QStringLiteral("；");  // between reminders and between 纪念日
const QString kReminderSummary = QStringLiteral("纪念日提醒");

using palette::ToQColor;

void Complain(const std::string& message) { std::cerr << "calvox: " << message << std::endl; }

// Calls `given` for each press of a mouse button or a key that reaches the window, installed
// on the application so that it sees them whichever control takes them.
class InputWatch : public QObject {
 public:
  InputWatch(const QWidget& window, std::function<void()> given, QObject* parent)
      : QObject(parent), window_(window), given_(std::move(given)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == &window_) given_();
        break;
      default: break;
    }
    return false;
  }

 private:
  const QWidget& window_;
  std::function<void()> given_;
};

}  // namespace

PersonalDates::PersonalDates(const DayCells& cells, PanelLine& line, platform::Label& notice, QWidget& window,
                             const platform::Clock& clock)
    : QObject(&window), cells_(cells), window_(window), notice_(notice), clock_(clock), line_(line) {
  // Each 纪念日 begins a line when they do not fit on one.
  line_.SetBreakAfter(kSeparator);
  line_.SetFont(platform::Font(QStringLiteral("宋体"), 9, true));
  line_.SetForeColor(ToQColor(palette::kPersonalDatesLine));
  notifier_ = std::make_unique<Notifier>(this);
  input_ = new InputWatch(
      window_, [this] { Seen(); }, this);
  cells_.InstallEventFilter(this);
}

bool PersonalDates::eventFilter(QObject* watched, QEvent* event) {
  const auto cell = cells_.CellOf(watched);
  if (!cell) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::Paint) {
    if (!cells_.IsNote(watched)) return false;
    QWidget& annotation = cells_.Note(*cell);
    const std::uint8_t kinds = marks_[static_cast<std::size_t>(*cell)];
    if (kinds == 0) return false;
    return PaintWithPictureOver(annotation, event, MarkRect(annotation, std::popcount(kinds)).topLeft(),
                                MarkFace(kinds, annotation.devicePixelRatioF()));
  }
  if (event->type() == QEvent::ToolTip) {
    auto* label = static_cast<QWidget*>(watched);
    const auto& help = static_cast<const QHelpEvent&>(*event);
    const QString text = ToolTipOf(label);
    if (text.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help.globalPos(), text, label);
    }
    return true;
  }
  if (event->type() == QEvent::MouseButtonDblClick && store_ && monthStart_ && *cell < daysInMonth_) {
    OpenAddDialog(*monthStart_ + *cell);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

PersonalDates::~PersonalDates() { QCoreApplication::instance()->removeEventFilter(input_); }

DayNumber PersonalDates::Today() const {
  const QDate today = clock_.Now().date();
  return engine::DayNumberOf(today.year(), today.month(), today.day());
}

void PersonalDates::Attach(std::unique_ptr<dates::Store> store) {
  store_ = std::move(store);
  if (!store_) return;
  poll_ = new QTimer(this);
  poll_->setInterval(kPollIntervalMs);
  connect(poll_, &QTimer::timeout, this, &PersonalDates::Poll);
  poll_->start();
  store_->ChangedElsewhere();  // the version this connection starts from
  lastToday_ = Today();
  TellSetAside();
  Reload();
  RemindDue();
  QTimer::singleShot(kIntegrityCheckDelayMs, this, &PersonalDates::CheckIntegrity);
  auto* checks = new QTimer(this);
  checks->setInterval(kIntegrityCheckPollMs);
  connect(checks, &QTimer::timeout, this, &PersonalDates::CheckIntegrity);
  checks->start();
}

void PersonalDates::CheckIntegrity() {
  if (!store_) return;
  try {
    // The whole file at most once a day (the file keeps the time of its last sound check);
    // otherwise, once per run, the quick check, which reads every page and row but does not
    // match the indexes to the table.
    std::optional<std::string> problem;
    if (store_->FullCheckDue()) {
      problem = store_->IntegrityProblem();
    } else if (!quickChecked_) {
      problem = store_->QuickCheckProblem();
    }
    quickChecked_ = true;
    if (problem) SetAside(*problem);
  } catch (const dates::StoreError& e) {
    Complain(e.what());
  }
}

void PersonalDates::SetAside(const std::string& problem) {
  try {
    store_ = dates::Store::SetAsideAndStartAnew(std::move(store_), problem);
  } catch (const dates::StoreError& e) {
    Complain(e.what());
    platform::MsgBox(&window_, QStringLiteral("纪念日数据库已损坏：") + QString::fromStdString(e.what()),
                     platform::MsgBoxButtons::OkOnly, platform::MsgBoxIcon::Exclamation);
    store_.reset();
    book_ = sheet::DayDates();
    Refresh();
    emit Changed();
    return;
  }
  store_->ChangedElsewhere();
  TellSetAside();
  Reload();
}

void PersonalDates::TellSetAside() {
  const std::string& notice = store_->SetAsideNotice();
  if (notice.empty()) return;
  Complain(notice);
  platform::MsgBox(
      &window_,
      QStringLiteral("纪念日数据库已损坏或不是 Calvox 的数据库，已改名保留，并新建了一个空的数据库。\n\n") +
          QString::fromStdString(notice),
      platform::MsgBoxButtons::OkOnly, platform::MsgBoxIcon::Exclamation);
}

bool PersonalDates::ReopenIfReplaced() {
  if (!store_ || !store_->Replaced()) return false;
  const std::filesystem::path path = store_->Path();
  // The old file is closed first: its log goes by the same name as the new file's.
  try {
    if (const std::string notice = dates::Store::CloseReplaced(std::move(store_)); !notice.empty()) Complain(notice);
  } catch (const dates::StoreError& e) {
    Complain(e.what());
  }
  store_.reset();
  try {
    store_ = dates::Store::Open(path, dates::Store::Check::Header);
  } catch (const dates::StoreError& e) {
    Complain(e.what());
    platform::MsgBox(&window_,
                     QStringLiteral("纪念日数据库无法打开，本次不显示纪念日：\n") + QString::fromStdString(e.what()),
                     platform::MsgBoxButtons::OkOnly, platform::MsgBoxIcon::Exclamation);
    book_ = sheet::DayDates();
    Refresh();
    emit Changed();
    return true;
  }
  store_->ChangedElsewhere();
  quickChecked_ = false;
  TellSetAside();
  Reload();
  RemindDue();
  return true;
}

void PersonalDates::Poll() {
  if (!store_) return;
  if (ReopenIfReplaced()) return;
  bool changed = false;
  try {
    changed = store_->ChangedElsewhere();
  } catch (const dates::StoreDamaged& e) {
    SetAside("is damaged");
    return;
  } catch (const dates::StoreError& e) {
    Complain(e.what());
  }
  if (changed) {
    Reload();
    RemindDue();
  }
  // A notice that something else put in the line while the reminders wait to be seen
  // gives way to them again.
  if (!unseen_.empty() && notice_.Caption() != unseenText_) ShowNotice(unseenText_);
  if (const DayNumber today = Today(); today != lastToday_) {
    lastToday_ = today;
    // Reminders in the line of a window on show all through the turn of the day had the
    // day to be seen; those of a minimised window stay unseen, worded for the new day.
    if (!window_.isHidden() && !window_.isMinimized()) Seen();
    RemindDue();
    emit Changed();  // the days until each one have changed
  }
}

void PersonalDates::Reload() {
  if (!store_) return;
  std::vector<PersonalDate> all;
  try {
    all = store_->All();
  } catch (const dates::StoreDamaged& e) {
    SetAside("is damaged");
    return;
  } catch (const dates::StoreError& e) {
    Complain(e.what());
    return;
  }
  book_ = sheet::DayDates(std::move(all));
  Refresh();
  emit Changed();
}

void PersonalDates::Refresh() {
  if (monthStart_) {
    MarkMonth(*monthStart_, daysInMonth_);
  }
  if (day_ && line_.PanelShown()) ShowDay(*day_);
}

void PersonalDates::MarkMonth(DayNumber monthStart, int daysInMonth) {
  monthStart_ = monthStart;
  daysInMonth_ = daysInMonth;
  for (int i = 0; i < DayCells::kCount; ++i) {
    std::uint8_t kinds = 0;
    if (i < daysInMonth && !book_.Empty()) {
      for (const auto& hit : book_.Index().On(monthStart + i))
        kinds |= static_cast<std::uint8_t>(1U << static_cast<unsigned>(book_.All()[hit.Index].DateKind));
    }
    auto& mark = marks_[static_cast<std::size_t>(i)];
    if (mark == kinds) continue;
    QWidget& annotation = cells_.Note(i);
    // the old marks' place and the new's
    annotation.update(MarkRect(annotation, std::max(std::popcount(mark), std::popcount(kinds))));
    mark = kinds;
  }
}

std::vector<QColor> PersonalDates::MarksOf(int cell) const {
  std::vector<QColor> colours;
  const std::uint8_t kinds = marks_[static_cast<std::size_t>(cell)];
  for (std::size_t k = 0; k < dates::KindColours.size(); ++k)
    if (kinds & (1U << k)) colours.push_back(ToQColor(dates::KindColours[k]));
  return colours;
}

std::optional<QColor> PersonalDates::MarkOf(int cell) const {
  const auto colours = MarksOf(cell);
  if (colours.empty()) return std::nullopt;
  return colours.front();
}

// Drawn once for each set of kinds and kept: antialiased circles on every repaint of every
// cell that has them would cost a month change more than the rest of its painting.
const QPixmap& PersonalDates::MarkFace(std::uint8_t kinds, qreal ratio) const {
  QPixmap& face = markFaces_[kinds];
  if (face.isNull() || face.devicePixelRatio() != ratio) {
    face = QPixmap(QSize(MarksWidth(std::popcount(kinds)), kMarkSize) * ratio);
    face.setDevicePixelRatio(ratio);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    qreal left = 0;
    for (std::size_t k = 0; k < dates::KindColours.size(); ++k) {
      if (!(kinds & (1U << k))) continue;
      painter.setBrush(ToQColor(dates::KindColours[k]));
      painter.drawEllipse(QRectF(left, 0, kMarkSize, kMarkSize));
      left += kMarkSize + kMarkGap;
    }
  }
  return face;
}

int PersonalDates::MarksWidth(int count) { return count * kMarkSize + (count - 1) * kMarkGap; }

QRect PersonalDates::MarkRect(const QWidget& annotation, int count) {
  const int width = MarksWidth(count);
  return QRect(annotation.width() - 1 - width, annotation.height() - kMarkSize, width, kMarkSize);
}

QString PersonalDates::ItemText(const PersonalDate& date, int year) { return ToQString(dates::ItemText(date, year)); }

QString PersonalDates::PanelLineOf(DayNumber day) const { return ToQString(sheet::DatesLineOf(book_.ItemsOn(day))); }

QString PersonalDates::WithDates(const QString& tooltip, DayNumber day) const {
  const QString line = PanelLineOf(day);
  if (line.isEmpty()) return tooltip;
  return tooltip.isEmpty() ? line : tooltip + QLatin1Char('\n') + line;
}

QString PersonalDates::ToolTipOf(const QWidget* cell) const {
  const QString own = cell->toolTip();
  const auto index = cells_.CellOf(cell);
  if (!monthStart_ || !index || *index >= daysInMonth_) return own;
  return WithDates(own, *monthStart_ + *index);
}

void PersonalDates::ShowDay(DayNumber day) {
  day_ = day;
  line_.Show(PanelLineOf(day));
}

void PersonalDates::ShowDay(const sheet::DaySheet& sheet) {
  day_ = sheet.Record.Day;
  line_.Show(ToQString(sheet.DatesLine));
}

platform::Label& PersonalDates::Line() const { return line_.Label(); }

QString PersonalDates::ReminderTextOf(const PersonalDate& date, DayNumber occurrence, int year) const {
  const long days = occurrence - Today();
  const engine::CivilDate on = engine::CivilDateOf(occurrence);
  const QString when = QStringLiteral("%1月%2日").arg(on.Month).arg(on.Day);
  QString head;
  if (days == 0) {
    head = QStringLiteral("今天");
  } else if (days == 1) {
    head = QStringLiteral("明天（%1）").arg(when);
  } else {
    head = QStringLiteral("%1天后（%2）").arg(days).arg(when);
  }
  return head + QStringLiteral("：") + ItemText(date, year);
}

void PersonalDates::RemindDue() {
  if (!store_) return;
  const DayNumber today = Today();
  std::vector<Reminder> due;
  for (const PersonalDate& d : book_.All()) {
    if (!d.RemindDaysBefore) continue;
    const auto next = dates::NextOccurrence(d, today);
    // From its reminder day to the day itself, so that a reminder whose day passed while
    // the program was not running still comes before the day.
    if (!next || next->Day - today > *d.RemindDaysBefore) continue;
    due.push_back({d.Id, next->Day, next->Year});
  }
  const auto among = [](const std::vector<Reminder>& list, const Reminder& r) {
    return std::find(list.begin(), list.end(), r) != list.end();
  };
  // One that is no longer due (its day has passed, the 纪念日 changed or went) leaves the
  // line unrecorded; the others are worded for today.
  std::erase_if(unseen_, [&](const Reminder& r) { return !among(due, r); });
  if (!unseen_.empty()) ShowUnseen();
  std::erase_if(due, [&](const Reminder& r) { return among(sending_, r) || among(unseen_, r); });
  std::vector<dates::Store::Shown> asked;
  for (const Reminder& r : due) asked.push_back({r.Id, r.Day});
  std::vector<bool> shown;
  try {
    shown = store_->RemindersShown(asked);
  } catch (const dates::StoreError& e) {
    Complain(e.what());
    return;
  }
  std::vector<Reminder> fresh;
  for (std::size_t i = 0; i < due.size(); ++i)
    if (!shown[i]) fresh.push_back(due[i]);
  if (fresh.empty()) return;
  QStringList lines;
  for (const Reminder& r : fresh) {
    const auto it =
        std::find_if(book_.All().begin(), book_.All().end(), [&r](const PersonalDate& d) { return d.Id == r.Id; });
    lines << ReminderTextOf(*it, r.Day, r.Year);
  }
  sending_.insert(sending_.end(), fresh.begin(), fresh.end());
  const auto settle = [this, fresh] {
    std::erase_if(sending_,
                  [&fresh](const Reminder& r) { return std::find(fresh.begin(), fresh.end(), r) != fresh.end(); });
  };
  // One notification for all that came due together, so that a busy day is no flood.
  notifier_->Send(
      kReminderSummary, lines.join(QLatin1Char('\n')),
      [this, settle, fresh] {
        settle();
        Record(fresh);
      },
      [this, settle, fresh] {
        settle();
        unseen_.insert(unseen_.end(), fresh.begin(), fresh.end());
        ShowUnseen();
      });
}

void PersonalDates::Record(const std::vector<Reminder>& reminders) {
  if (!store_ || reminders.empty()) return;
  std::vector<dates::Store::Shown> shown;
  for (const Reminder& r : reminders) shown.push_back({r.Id, r.Day});
  try {
    store_->MarkRemindersShown(shown);
  } catch (const dates::StoreError& e) {
    // Not recorded, they come again at the next start.
    Complain(e.what());
  }
}

void PersonalDates::ShowUnseen() {
  QStringList lines;
  for (const Reminder& r : unseen_) {
    const auto it =
        std::find_if(book_.All().begin(), book_.All().end(), [&r](const PersonalDate& d) { return d.Id == r.Id; });
    if (it != book_.All().end()) lines << ReminderTextOf(*it, r.Day, r.Year);
  }
  unseenText_ = kReminderSummary + QStringLiteral("：") + lines.join(kSeparator);
  ShowNotice(unseenText_);
  QCoreApplication::instance()->removeEventFilter(input_);
  QCoreApplication::instance()->installEventFilter(input_);
}

void PersonalDates::Seen() {
  if (unseen_.empty()) return;
  QCoreApplication::instance()->removeEventFilter(input_);
  Record(std::exchange(unseen_, {}));
}

void PersonalDates::ShowNotice(const QString& text) { notice_.SetCaption(text); }

std::int64_t PersonalDates::Add(const PersonalDate& date, QWidget* owner) {
  ReopenIfReplaced();  // a new 纪念日 belongs in the file that is there now
  if (!store_) return 0;
  std::int64_t id = 0;
  try {
    id = store_->Add(date);
  } catch (const dates::StoreError& e) {
    Complain(e.what());
    platform::MsgBox(owner, QStringLiteral("纪念日没有保存：") + QString::fromStdString(e.what()),
                     platform::MsgBoxButtons::OkOnly, platform::MsgBoxIcon::Exclamation);
    return 0;
  }
  Reload();
  emit ChangedHere();
  RemindDue();
  return id;
}

bool PersonalDates::Update(const PersonalDate& date, QWidget* owner) {
  if (!store_) return false;
  // The id names a record of the file that was replaced; in the new file it may be another's.
  if (ReopenIfReplaced()) {
    platform::MsgBox(owner, kReplacedNotSaved, platform::MsgBoxButtons::OkOnly, platform::MsgBoxIcon::Exclamation);
    return false;
  }
  try {
    store_->Update(date);
  } catch (const dates::StoreError& e) {
    Complain(e.what());
    platform::MsgBox(owner, QStringLiteral("纪念日没有保存：") + QString::fromStdString(e.what()),
                     platform::MsgBoxButtons::OkOnly, platform::MsgBoxIcon::Exclamation);
    return false;
  }
  Reload();
  emit ChangedHere();
  RemindDue();
  return true;
}

bool PersonalDates::AskAndRemove(std::int64_t id, QWidget* owner) {
  if (!store_) return false;
  const auto it =
      std::find_if(book_.All().begin(), book_.All().end(), [id](const PersonalDate& d) { return d.Id == id; });
  if (it == book_.All().end()) return false;
  const QString question = QStringLiteral("确定要删除纪念日“%1”吗？").arg(ToQString(it->Name));
  if (platform::MsgBox(owner, question, platform::MsgBoxButtons::YesNo, platform::MsgBoxIcon::Question,
                       platform::MsgBoxDefault::Second) != platform::MsgBoxResult::Yes)
    return false;
  if (ReopenIfReplaced()) {
    platform::MsgBox(owner, kReplacedNotSaved, platform::MsgBoxButtons::OkOnly, platform::MsgBoxIcon::Exclamation);
    return false;
  }
  try {
    store_->Remove(id);
  } catch (const dates::StoreError& e) {
    Complain(e.what());
    platform::MsgBox(owner, QStringLiteral("纪念日没有删除：") + QString::fromStdString(e.what()),
                     platform::MsgBoxButtons::OkOnly, platform::MsgBoxIcon::Exclamation);
    return false;
  }
  Reload();
  emit ChangedHere();
  return true;
}

void PersonalDates::OpenAddDialog(DayNumber day) {
  if (!store_) return;
  PersonalDateDialog dialog(&window_, PersonalDateDialog::Prefilled(day), day, QStringLiteral("添加纪念日"));
  if (dialog.exec() == QDialog::Accepted) Add(dialog.Result(), &window_);
}

void PersonalDates::OpenEditDialog(std::int64_t id) {
  const auto it =
      std::find_if(book_.All().begin(), book_.All().end(), [id](const PersonalDate& d) { return d.Id == id; });
  if (it == book_.All().end()) return;
  QWidget* owner = list_ != nullptr ? list_ : &window_;
  PersonalDateDialog dialog(owner, *it, Today(), QStringLiteral("编辑纪念日"));
  if (dialog.exec() == QDialog::Accepted) Update(dialog.Result(), owner);
}

void PersonalDates::OpenList() {
  if (!store_) return;
  if (list_ == nullptr) {
    list_ = new PersonalDateList(*this, &window_);
    connect(list_, &QObject::destroyed, this, [this] { list_ = nullptr; });
  }
  list_->show();
  list_->raise();
  list_->activateWindow();
}

QWidget* PersonalDates::ListWindow() const { return list_; }

void AddPersonalDateSection(DayMenu& menu, PersonalDates& dates, QWidget& owner) {
  menu.AddSection([&dates, &owner](QMenu& m, DayNumber day) {
    const bool attached = dates.Attached();
    // The dialogs open once the menu has closed and taken its actions with it.
    QAction* add = m.addAction(QStringLiteral("添加纪念日…"));
    add->setEnabled(attached);
    QObject::connect(add, &QAction::triggered, &owner, [&dates, &owner, day] {
      QTimer::singleShot(0, &owner, [&dates, day] { dates.OpenAddDialog(day); });
    });
    QAction* list = m.addAction(QStringLiteral("纪念日列表…"));
    list->setEnabled(attached);
    QObject::connect(list, &QAction::triggered, &owner,
                     [&dates, &owner] { QTimer::singleShot(0, &owner, [&dates] { dates.OpenList(); }); });
    QAction* autostart = m.addAction(QStringLiteral("登录时启动"));
    autostart->setCheckable(true);
    autostart->setChecked(platform::AutostartEnabled());
    QObject::connect(autostart, &QAction::triggered, &owner, [&owner](bool on) {
      QString error;
      if (!platform::SetAutostartEnabled(on, &error)) {
        Complain(error.toStdString());
        platform::MsgBox(&owner, error, platform::MsgBoxButtons::OkOnly, platform::MsgBoxIcon::Exclamation);
      }
    });
  });
}

}  // namespace calvox::view
