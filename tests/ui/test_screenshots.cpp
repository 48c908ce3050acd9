/*
 * Checks that saveScreenshots writes one PNG for every window in kProgramWindows at its layout's
 * size, plus one for each of five further main-window pages at the main window's size, and no
 * other PNG. A second test puts a regular file where the output directory should go and expects a
 * false return with a "cannot create" error.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "forms/window_table.h"
#include "tests/support/qt_application.h"
#include "ui/screenshots.h"

namespace {

TEST(Screenshots, OnePicturePerWindowAtItsSize) {
    ensureQtApplication();
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // The "shots" subdirectory does not exist yet, so saveScreenshots has to create it.
    std::string directory = temporary.filePath(QStringLiteral("shots")).toStdString();
    std::string error;
    ASSERT_TRUE(saveScreenshots(directory, error)) << error;

    // A picture of each window of the table at its layout's size, and of each
    // further page of the main window at the main window's.
    struct Picture {
        std::string file;
        int width, height;
    };
    std::vector<Picture> pictures;
    for (const ProgramWindow& window : kProgramWindows) {
        WindowLayout layout = window.layout();
        pictures.push_back({window.screenshot, layout.width, layout.height});
    }
    WindowLayout main = mainWindowLayout();
    for (const char* page : {"main_window_report", "main_window_market", "main_window_settings",
                             "main_window_news", "main_window_activity"})
        pictures.push_back({page, main.width, main.height});

    QDir dir(QString::fromStdString(directory));
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.file);
        QImage image(dir.filePath(QString::fromStdString(picture.file) + QStringLiteral(".png")));
        // A null image means the file is missing or unreadable as PNG, so the size checks below
        // would mean nothing.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), picture.width);
        EXPECT_EQ(image.height(), picture.height);
    }
    // Matching the count to the list rules out extra pictures, provided the expected file names
    // are distinct.
    EXPECT_EQ(dir.entryList({QStringLiteral("*.png")}).size(), qsizetype(pictures.size()));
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
    // Creating a directory at this path fails because a regular file already occupies it.
    EXPECT_FALSE(saveScreenshots(blocker.toStdString(), error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

} // namespace
