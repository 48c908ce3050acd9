#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus).

inline constexpr const char* kNotificationService = "org.freedesktop.Notifications";

// The service's Notify call for a notification of this program: a summary and
// a body, no icon, no actions, the server's own time-out.
QDBusMessage notificationMessage(const QString& summary, const QString& body);

// Sends the notification on `bus` when the service runs there; false when
// there is no bus or no service. Does not wait for the service's answer.
bool sendDesktopNotification(const QDBusConnection& bus, const QString& summary,
                             const QString& body);
