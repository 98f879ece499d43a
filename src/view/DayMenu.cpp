#include "view/DayMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <cstdio>

#include "engine/DayOptions.h"
#include "platform/App.h"
#include "platform/MsgBox.h"
#include "view/MonthModel.h"
#include "view/MonthView.h"
#include "view/Options.h"

namespace calvox::view {
namespace {

constexpr int kCellCount = DayCells::kCount;  // lblnumber(i) and lblnumber(i + 31) belong to day i

// One group of mutually exclusive, checkable entries.
template <typename Mode>
struct Choice {
  Mode mode;
  QString text;
};

template <typename Mode, typename Apply>
void AddChoices(QMenu& menu, std::initializer_list<Choice<Mode>> choices, Mode current, Apply apply) {
  auto* group = new QActionGroup(&menu);
  group->setExclusive(true);
  for (const Choice<Mode>& choice : choices) {
    QAction* action = menu.addAction(choice.text);
    action->setCheckable(true);
    action->setChecked(choice.mode == current);
    group->addAction(action);
    QObject::connect(action, &QAction::triggered, &menu, [apply, mode = choice.mode] { apply(mode); });
  }
}

}  // namespace

void ReportUnsaved(QWidget& owner, const QString& error) {
  std::fprintf(stderr, "calvox: the preference was not saved: %s\n", qPrintable(error));
  platform::MsgBox(&owner, QStringLiteral("设置未能保存：%1").arg(error), platform::MsgBoxButtons::OkOnly,
                   platform::MsgBoxIcon::Exclamation);
}

void AddShownEntry(QMenu& menu, QWidget& owner, const QString& text, bool shown, std::function<void(bool)> apply,
                   bool (*save)(bool shown, QString* error)) {
  QAction* entry = menu.addAction(text);
  entry->setCheckable(true);
  entry->setChecked(shown);
  QObject::connect(entry, &QAction::toggled, &owner, [&owner, apply = std::move(apply), save](bool checked) {
    apply(checked);
    QString error;
    if (!save(checked, &error)) ReportUnsaved(owner, error);
  });
}

DayMenu::DayMenu(QWidget& owner, const DayCells& cells, const MonthModel& model)
    : QObject(&owner), owner_(owner), model_(model) {
  for (int i = 0; i < 2 * kCellCount; ++i) {
    platform::Label* cell = &cells.At(i);
    cell->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cell, &QWidget::customContextMenuRequested, this,
            [this, cell, i](const QPoint& at) { Open(i, cell->mapToGlobal(at)); });
  }
}

void DayMenu::AddSection(Section section) { sections_.push_back(std::move(section)); }

void DayMenu::Open(int cell, const QPoint& at) {
  if (open_) open_->close();
  const engine::DayNumber day = model_.MonthStart() + cell % kCellCount;
  auto* menu = new QMenu(&owner_);
  menu->setObjectName(QStringLiteral("DayMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const Section& section : sections_) {
    if (!menu->isEmpty() && !menu->actions().back()->isSeparator()) menu->addSeparator();
    section(*menu, day);
  }
  open_ = menu;
  menu->popup(at);
}

void AddDayOptionSection(DayMenu& menu, MonthView& view, QWidget& owner) {
  using engine::GanzhiMode;
  using engine::SolarTermMode;
  menu.AddSection([&view, &owner](QMenu& m, engine::DayNumber) {
    AddChoices<SolarTermMode>(m,
                              {{SolarTermMode::Formula, QStringLiteral("节气：传统公式")},
                               {SolarTermMode::Astronomical, QStringLiteral("节气：天文计算")}},
                              view.DayOptions().SolarTerms, [&owner, &view](SolarTermMode mode) {
                                engine::DayOptions options = view.DayOptions();
                                options.SolarTerms = mode;
                                view.SetDayOptions(options);
                                QString error;
                                if (!SaveSolarTermMode(mode, &error)) ReportUnsaved(owner, error);
                              });
    m.addSeparator();
    AddChoices<GanzhiMode>(
        m, {{GanzhiMode::Lunar, QStringLiteral("干支：按农历月")}, {GanzhiMode::Jieqi, QStringLiteral("干支：按节气")}},
        view.DayOptions().Ganzhi, [&owner, &view](GanzhiMode mode) {
          engine::DayOptions options = view.DayOptions();
          options.Ganzhi = mode;
          view.SetDayOptions(options);
          QString error;
          if (!SaveGanzhiMode(mode, &error)) ReportUnsaved(owner, error);
        });
  });
}

void AddAboutSection(DayMenu& menu, QWidget& owner) {
  menu.AddSection([&owner](QMenu& m, engine::DayNumber) {
    QAction* about = m.addAction(QStringLiteral("关于 Calvox"));
    QObject::connect(about, &QAction::triggered, &owner, [&owner] {
      platform::MsgBox(&owner,
                       QStringLiteral("%1 %2.%3.%4 万年历\n\n"
                                      "公历与农历、节气、干支纪年与纳音、星座和节日。\n"
                                      "农历查询范围：1900年1月31日至2101年1月28日。")
                           .arg(platform::App::Title)
                           .arg(platform::App::Major)
                           .arg(platform::App::Minor)
                           .arg(platform::App::Revision),
                       platform::MsgBoxButtons::OkOnly, platform::MsgBoxIcon::Information);
    });
  });
}

}  // namespace calvox::view
