// The yardstick for the assistant's start-up: the least a Qt program with a
// Chinese text must do before its first window is on the screen. It carries
// the login window's title so that the same probe finds both.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel label(QString::fromUtf8("Voxa帐号"));
    label.setWindowTitle(QString::fromUtf8("Voxa停车位登陆"));
    label.resize(274, 250);
    label.show();
    return QApplication::exec();
}
