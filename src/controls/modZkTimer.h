#pragma once
class QWidget;

// The hover timer's module: the callback the platform runs every 50 ms for a button whose
// pointer is being tracked. It finds the button through the button window's properties
// ("zk_ClassID", "zk_TimerID"), borrowing the reference, and runs its leave check.
namespace calvox::controls::modZkTimer {

constexpr int kHoverTimerId = 237;
constexpr int kHoverPeriodMs = 50;

void TimerProc(QWidget* window, int id);

}  // namespace calvox::controls::modZkTimer
