#pragma once
#include <string>

#include "engine/DayOptions.h"

namespace CLI {
class App;
}

namespace calvox::cli {

// --terms formula|astronomical and --ganzhi lunar|jieqi, on the commands that present days
// (month, day, dump, ics). Without them a command follows the calendar's own rules: the
// window's stored preferences are never read here, so a script gets the same output
// whatever the window shows.
class DayOptionArguments {
 public:
  void AddTo(CLI::App& command);
  engine::DayOptions Options() const;

 private:
  std::string terms_;
  std::string ganzhi_;
};

}  // namespace calvox::cli
