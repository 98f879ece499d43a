#pragma once
#include <chrono>
#include <string>
#include <thread>

namespace calvox::platform {

// Whether the user's session bus answers a new connection within `bound`: the
// authentication and the Hello that every connection to it begins with, as Qt's own
// connection does. A bus that takes connections and never answers would hold up every
// call Qt makes to it on the window's thread (its accessibility bridge asks at start-up),
// and the window would never appear.
enum class SessionBusState {
  Answers,  // or may yet be found (dbus-launch is there), or none named takes connections
  Silent,   // took the connection and did not answer in time
  // None named and none where the bus library looks, and no dbus-launch to start one:
  // asking could only fail, and the library would start a child to find that out.
  Absent,
};
SessionBusState ProbeSessionBus(std::chrono::milliseconds bound);

// Makes every later connection to the session bus in this process (Qt's and ours) fail at
// once instead of waiting: a calendar goes on without its notifications.
void DisableSessionBus();

// Qt's connection to the session bus made, or refused, on a thread of its own while the
// window is built: the first control made would wait for it on the window's thread
// otherwise (the accessibility bridge asks then), for Qt's bus thread to start and the
// connection to be made. Made once the application exists, and ended before it ends.
class SessionBusAhead {
 public:
  SessionBusAhead();
  ~SessionBusAhead();
  SessionBusAhead(const SessionBusAhead&) = delete;
  SessionBusAhead& operator=(const SessionBusAhead&) = delete;

 private:
  std::thread connecting_;
};

}  // namespace calvox::platform
