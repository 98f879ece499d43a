#pragma once
#include <QObject>

class QSocketNotifier;

namespace calvox::platform {

// SIGTERM, SIGINT and SIGHUP as events of the event loop. The handler only writes the
// signal's number into a pipe, which is all a handler may safely do; the loop reads it
// and emits Received, where any work is allowed. One object at a time; its end gives the
// three signals their default action back.
class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 signals:
  void Received(int signal_number);

 private:
  void Drain();

  int read_end_ = -1;
  int write_end_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace calvox::platform
