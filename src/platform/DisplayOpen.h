#pragma once

namespace calvox::platform {

// While it lives, the application object is being made and connects to the display. Qt
// says what it tried on several lines and ends the process with abort() when no display
// can be opened; here the program instead says "calvox: cannot open the display :99" on
// one line and ends with status 1. What Qt says while the display opens is held back and
// said, in order, once it has opened.
class DisplayOpen {
 public:
  DisplayOpen(int argc, char** argv);
  ~DisplayOpen();
  DisplayOpen(const DisplayOpen&) = delete;
  DisplayOpen& operator=(const DisplayOpen&) = delete;
};

}  // namespace calvox::platform
