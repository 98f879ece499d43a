#include "view/MonthView.h"

namespace calvox::view {

MonthView::MonthView(frmMain& form, const platform::Clock& clock) : form_(form), clock_(clock) {}

void MonthView::WriteClockLine() {}

void MonthView::LoadToday() {}

}  // namespace calvox::view
