#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace calvox::platform {

// The running copy's door: a copy that finds the program already running knocks on it
// (a connection to a local socket beside the single-instance lock, in the user's private
// folder), and the running copy brings its window to the front, minimised or not.
//
// A plain socket watched by the event loop: Qt's local server would bring QtNetwork and
// its ten libraries (Kerberos, libproxy) into every start for one knock.
class InstanceWake : public QObject {
  Q_OBJECT
 public:
  // Listens at `path`; only the holder of the single-instance lock makes one, so a socket
  // file left there by a copy that ended is its own to replace.
  InstanceWake(const QString& path, QObject* parent);
  ~InstanceWake() override;

  bool Listening() const { return fd_ >= 0; }

 signals:
  void Knocked();

 private:
  void Answer();

  QByteArray path_;
  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};

// Knocks on the running copy's door; false when nobody answers (an older copy, or a path
// too long for a local socket).
bool KnockOnRunningCopy(const QString& path);

}  // namespace calvox::platform
