#pragma once
#include <QObject>
#include <QString>
#include <functional>

namespace calvox::view {

// Desktop notifications through the freedesktop notification service on the session bus
// (org.freedesktop.Notifications). The call does not block the window: `heard` runs once
// the service has taken the notification; when no service answers, or there is no session
// bus, `unheard` runs instead. Neither runs once the notifier is gone.
class Notifier : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  void Send(const QString& summary, const QString& body, std::function<void()> heard, std::function<void()> unheard);
};

}  // namespace calvox::view
