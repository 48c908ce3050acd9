#include <gtest/gtest.h>
#include <string>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "tests/support/qt_application.h"
#include "ui/screenshots.h"

namespace {

TEST(Screenshots, OnePicturePerWindowAtItsSize) {
    ensureQtApplication();
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    std::string directory = temporary.filePath(QStringLiteral("shots")).toStdString();
    std::string error;
    ASSERT_TRUE(saveScreenshots(directory, error)) << error;

    struct Case {
        const char* file;
        int width, height;
    } cases[] = {
        {"main_window", 910, 703},          {"main_window_news", 910, 703},
        {"main_window_activity", 910, 703}, {"login_window", 274, 250},
        {"code_prompt", 180, 158},          {"friend_details", 504, 245},
        {"message_window", 358, 209},
    };
    QDir dir(QString::fromStdString(directory));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QImage image(dir.filePath(QString::fromUtf8(c.file) + QStringLiteral(".png")));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), c.width);
        EXPECT_EQ(image.height(), c.height);
    }
    EXPECT_EQ(dir.entryList({QStringLiteral("*.png")}).size(), 10);
}

TEST(Screenshots, UnwritableDirectoryIsReported) {
    ensureQtApplication();
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // A file where the directory should be.
    QString blocker = temporary.filePath(QStringLiteral("file"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    std::string error;
    EXPECT_FALSE(saveScreenshots(blocker.toStdString(), error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

} // namespace
