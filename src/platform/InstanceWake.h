#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

namespace calvox::platform {

// The running copy's door: a copy that finds the program already running knocks on it
// (a connection to a local socket beside the single-instance lock, in the user's private
// folder), and the running copy brings its window to the front, minimised or not.
class InstanceWake : public QObject {
  Q_OBJECT
 public:
  // Listens at `path`; only the holder of the single-instance lock makes one, so a socket
  // file left there by a copy that ended is its own to replace.
  InstanceWake(const QString& path, QObject* parent);

  bool Listening() const;

 signals:
  void Knocked();

 private:
  QLocalServer* server_ = nullptr;
};

// Knocks on the running copy's door; false when nobody answers (an older copy, or a path
// too long for a local socket).
bool KnockOnRunningCopy(const QString& path);

}  // namespace calvox::platform
