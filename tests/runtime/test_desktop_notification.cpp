#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QStringList>
#include <QVariantMap>

#include "runtime/desktop_notification.h"
#include "tests/support/qt_application.h"

namespace {

TEST(DesktopNotification, TheCallNamesTheServiceAndCarriesTheTexts) {
    const QDBusMessage message =
        notificationMessage(QStringLiteral("标题"), QStringLiteral("正文"));
    EXPECT_EQ(message.service(), QStringLiteral("org.freedesktop.Notifications"));
    EXPECT_EQ(message.path(), QStringLiteral("/org/freedesktop/Notifications"));
    EXPECT_EQ(message.interface(), QStringLiteral("org.freedesktop.Notifications"));
    EXPECT_EQ(message.member(), QStringLiteral("Notify"));
    const QList<QVariant> args = message.arguments();
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[0].toString(), QStringLiteral("voxa-assistant"));
    EXPECT_EQ(args[1].metaType(), QMetaType::fromType<uint>());
    EXPECT_EQ(args[3].toString(), QStringLiteral("标题"));
    EXPECT_EQ(args[4].toString(), QStringLiteral("正文"));
    EXPECT_EQ(args[5].metaType(), QMetaType::fromType<QStringList>());
    EXPECT_EQ(args[6].metaType(), QMetaType::fromType<QVariantMap>());
    EXPECT_EQ(args[7].toInt(), -1);
}

TEST(DesktopNotification, NothingIsSentWithoutABus) {
    ensureQtApplication();
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/voxa-bus"), QStringLiteral("voxa-no-bus"));
    EXPECT_FALSE(sendDesktopNotification(none, QStringLiteral("a"), QStringLiteral("b")));
    QDBusConnection::disconnectFromBus(QStringLiteral("voxa-no-bus"));
}

// A notification service of its own on a private bus: it keeps the summary
// and body of each Notify call.
class FakeNotifications : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QStringLiteral("Notify") || message.arguments().size() != 8)
            return false;
        received.append(message.arguments()[3].toString() + u'|' +
                        message.arguments()[4].toString());
        connection.send(message.createReply(QVariant::fromValue(1u)));
        return true;
    }
    QStringList received;
};

// A private session bus, ended with the test.
class PrivateBus {
public:
    PrivateBus() {
        FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 "
                            "2>/dev/null",
                            "r");
        if (!out)
            return;
        char line[512];
        if (std::fgets(line, sizeof line, out))
            address = QString::fromLocal8Bit(line).trimmed();
        if (std::fgets(line, sizeof line, out))
            pid = std::atoi(line);
        ::pclose(out);
    }
    ~PrivateBus() {
        if (pid > 0)
            ::kill(pid, SIGTERM);
    }
    QString address;
    int pid = 0;
};

TEST(DesktopNotification, ReachesARunningServiceAndSkipsAMissingOne) {
    ensureQtApplication();
    PrivateBus bus;
    if (bus.address.isEmpty() || bus.pid <= 0)
        GTEST_SKIP() << "no dbus-daemon on this machine";
    QDBusConnection sender = QDBusConnection::connectToBus(bus.address, QStringLiteral("sender"));
    ASSERT_TRUE(sender.isConnected());
    EXPECT_FALSE(sendDesktopNotification(sender, QStringLiteral("a"), QStringLiteral("b")))
        << "no service on the bus yet";

    QDBusConnection service = QDBusConnection::connectToBus(bus.address, QStringLiteral("service"));
    FakeNotifications notifications;
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"),
                                              &notifications));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

    EXPECT_TRUE(sendDesktopNotification(sender, QStringLiteral("Voxa"),
                                        QStringLiteral("“停车”需要输入验证码。")));
    QDeadlineTimer deadline(5000);
    while (notifications.received.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(notifications.received, QStringList{QStringLiteral("Voxa|“停车”需要输入验证码。")});

    service.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    QDBusConnection::disconnectFromBus(QStringLiteral("sender"));
}

} // namespace
