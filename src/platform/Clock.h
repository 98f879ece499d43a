#pragma once
#include <QDateTime>

namespace calvox::platform {

// Where the program asks for the local date and time. The program always uses the
// system clock; tests hand the window a clock of their own.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime Now() const = 0;
};

// The computer's local date and time, read afresh at every call.
const Clock& SystemClock();

}  // namespace calvox::platform
