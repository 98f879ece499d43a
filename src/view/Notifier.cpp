#include "view/Notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace calvox::view {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr int kReplyTimeoutMs = 5000;

}  // namespace

void Notifier::Send(const QString& summary, const QString& body, std::function<void()> heard,
                    std::function<void()> unheard) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    unheard();
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
  QVariantMap hints;
  // Lets the desktop find the program's name and icon from its menu entry.
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("org.example.calvox"));
  hints.insert(QStringLiteral("category"), QStringLiteral("x-calvox.reminder"));
  call << QStringLiteral("Calvox") << 0U << QStringLiteral("calvox") << summary << body << QStringList() << hints << -1;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kReplyTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [watcher, heard = std::move(heard), unheard = std::move(unheard)] {
            watcher->deleteLater();
            if (watcher->isError()) {
              unheard();
            } else {
              heard();
            }
          });
}

}  // namespace calvox::view
