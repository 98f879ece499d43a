#pragma once
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "engine/DayNumber.h"
#include "view/DayCells.h"

class QPoint;
class QWidget;

namespace calvox::view {

class MonthModel;
class MonthView;

// The context menu of the day cells: a right-click on a day number or on its annotation
// (or the menu key over one) opens it for that cell's day. The cells take no other part
// in it: they neither drag the window nor change the selection.
//
// The menu is built anew every time it opens, from sections in the order they were added,
// with a line between two sections, so checked entries always show the current state.
// A feature adds its entries with one function of its own that calls AddSection, and
// frmMain calls those functions in the order the sections appear:
//
//   void AddHolidaySection(DayMenu& menu, HolidayMarks& marks, QWidget& owner) {
//     menu.AddSection([&marks, &owner](QMenu& m, engine::DayNumber day) {
//       QAction* show = m.addAction(QStringLiteral("..."));
//       QObject::connect(show, &QAction::triggered, &owner, [&marks, day] { ... });
//     });
//   }
//
// Actions belong to the menu (create them with QMenu::addAction or with the menu as their
// parent): they go when it closes, so a section keeps no pointers to them.
class DayMenu : public QObject {
  Q_OBJECT
 public:
  // Adds one feature's entries for the day whose cell was clicked.
  using Section = std::function<void(QMenu& menu, engine::DayNumber day)>;

  // The menu opens over `owner` for the cells' days of the model's month on show.
  DayMenu(QWidget& owner, const DayCells& cells, const MonthModel& model);

  void AddSection(Section section);

  // Opens the menu for cell `cell` (0..61, day numbers and annotations) at a point of the
  // screen.
  void Open(int cell, const QPoint& at);

  // The menu while it is open, or null.
  QMenu* OpenMenu() const { return open_; }

 private:
  QWidget& owner_;
  const MonthModel& model_;
  std::vector<Section> sections_;
  QPointer<QMenu> open_;
};

// A choice of the menu that could not be stored still holds for this run; the user hears
// that it will be lost, on standard error and in a message box.
void ReportUnsaved(QWidget& owner, const QString& error);

// A checkable entry for a part of the window that can be shown or hidden: checked while it
// shows; a toggle applies the choice at once and stores it, reporting a store that failed.
void AddShownEntry(QMenu& menu, QWidget& owner, const QString& text, bool shown, std::function<void(bool)> apply,
                   bool (*save)(bool shown, QString* error));

// The preferences of the day's facts: "节气：传统公式" / "节气：天文计算" and "干支：按农历月" /
// "干支：按节气". A choice takes effect at once in the grid and the panel and is stored.
void AddDayOptionSection(DayMenu& menu, MonthView& view, QWidget& owner);

// "关于 Calvox": the program's name, version and what it covers. The menu's last section.
void AddAboutSection(DayMenu& menu, QWidget& owner);

}  // namespace calvox::view
