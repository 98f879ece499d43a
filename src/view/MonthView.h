#pragma once
#include <QObject>

#include "platform/Clock.h"

namespace calvox::view {

class frmMain;

// The month-view handlers of frmMain: grid layout, navigation and selection, the grid
// annotation pass, the today panel with its clock, and the selected-day detail pass.
// frmMain owns one MonthView; the start-up sequence runs the load steps below.
class MonthView : public QObject {
  Q_OBJECT
 public:
  MonthView(frmMain& form, const platform::Clock& clock);

  // Start-up, step 8: the clock line's first text (also what Timer1 rewrites).
  void WriteClockLine();
  // Start-up, steps 10 to 16: today selected, grid laid out, lists filled and set,
  // panel header and today mode written, Timer4 armed.
  void LoadToday();

 private:
  frmMain& form_;
  const platform::Clock& clock_;
};

}  // namespace calvox::view
