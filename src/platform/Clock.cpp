#include "platform/Clock.h"

namespace calvox::platform {
namespace {
class LocalClock final : public Clock {
 public:
  QDateTime Now() const override { return QDateTime::currentDateTime(); }
};
}  // namespace

const Clock& SystemClock() {
  static const LocalClock clock;
  return clock;
}

}  // namespace calvox::platform
