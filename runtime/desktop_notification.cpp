/*
 * Builds the freedesktop Notify call and sends it on a given D-Bus connection, but only after
 * asking the bus daemon whether the notification service is registered or can be started on
 * demand. The message is built apart from the sending, so it can be made without any bus.
 */
#include "runtime/desktop_notification.h"

#include <QDBusConnectionInterface>
#include <QStringList>
#include <QVariantMap>

QDBusMessage notificationMessage(const QString& summary, const QString& body) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromLatin1(kNotificationService), QStringLiteral("/org/freedesktop/Notifications"),
        QString::fromLatin1(kNotificationService), QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
    message << QStringLiteral("voxa-assistant") << 0u << QString() << summary << body
            << QStringList() << QVariantMap() << -1;
    return message;
}

bool sendDesktopNotification(const QDBusConnection& bus, const QString& summary,
                             const QString& body) {
    if (!bus.isConnected())
        return false;
    QDBusConnectionInterface* names = bus.interface();
    const QString service = QString::fromLatin1(kNotificationService);
    // A service that the bus starts on the first call counts as running.
    if (!names || (!names->isServiceRegistered(service) &&
                   !names->activatableServiceNames().value().contains(service)))
        return false;
    QDBusConnection sender(bus);
    // Queues the call without waiting for a reply, so true means the call was sent, not that a
    // notification was shown.
    return sender.send(notificationMessage(summary, body));
}
