#pragma once

namespace calvox::platform {

// Which of Qt's platforms the window uses when neither QT_QPA_PLATFORM nor -platform
// names one. The skinned window is at its best on X: its shape, a place of its own chosen
// and remembered. In a Wayland session with Xwayland (DISPLAY and WAYLAND_DISPLAY both
// set) it therefore goes through Xwayland, which also spares the user Qt's warnings about
// the session type on every start; with Wayland alone it runs natively.
//
// While it lives the choice is in the process's environment for Qt to read; it goes again
// with it, so that the programs the window starts choose for themselves.
class PlatformChoice {
 public:
  PlatformChoice(int argc, char** argv);
  ~PlatformChoice();
  PlatformChoice(const PlatformChoice&) = delete;
  PlatformChoice& operator=(const PlatformChoice&) = delete;

  // "xcb", "wayland", or empty when the user chose or there is nothing to choose from.
  const char* Chosen() const { return chosen_; }

 private:
  const char* chosen_ = nullptr;
};

}  // namespace calvox::platform
