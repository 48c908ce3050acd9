/*
 * Tests ServerSettingsDialog against a settings file in a temporary folder, while a
 * ScriptedRuntime collects message boxes. The first test types an address that is not http into
 * one field at a time and expects a refused save with exactly one message quoting the input and no
 * file written. The second test saves over an existing file, then checks the rewritten lines, the
 * live service addresses and proxy, and a reread through readSettingsFile. Saving changes
 * process-wide command-line choices and the HTTP proxy, so TearDown resets both for later tests.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>

#include "game/services.h"
#include "net/http.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_runtime.h"
#include "tests/support/temporary_folder.h"
#include "ui/server_settings_dialog.h"

namespace {

class ServerSettings : public ::testing::Test {
protected:
    void SetUp() override { ensureQtApplication(); }
    void TearDown() override {
        keepCommandLineServers({});
        setHttpProxy("");
    }

    std::string fileText() const {
        std::ifstream in(path);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    ScriptedRuntime runtime;
    TemporaryFolder folder{"server-settings"};
    // The voxa-assistant subfolder is absent in the first test, so a readable file at this path
    // means a save wrote one.
    std::string path = folder.file("voxa-assistant/settings.conf");
};

TEST_F(ServerSettings, RefusesAnythingButHttpWithAMessageAndWritesNothing) {
    const struct {
        int field;
        const char* typed;
    } cases[] = {
        {1, "https://game.example:443"}, {0, "ftp://login.example"}, {2, "image.example"},
        {4, "socks5://127.0.0.1:1080"},  {4, "proxy.example:99999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh dialog per case keeps text typed in an earlier case out of this save.
        ServerSettingsDialog dialog(path);
        dialog.field(c.field).setText(QString::fromUtf8(c.typed));
        // Cleared per case, so the count of one below counts only this save's messages.
        runtime.clearMessageBoxes();
        EXPECT_FALSE(dialog.save());
        ASSERT_EQ(runtime.messageBoxes().size(), 1u);
        EXPECT_NE(runtime.messageTextsUtf8()[0].find(c.typed), std::string::npos)
            << runtime.messageTextsUtf8()[0];
        EXPECT_FALSE(std::ifstream(path).good()) << "nothing written";
    }
}

TEST_F(ServerSettings, SavesKeepsOtherLinesAndTakesEffectUnderTheCommandLine) {
    {
        std::filesystem::create_directories(folder.path() / "voxa-assistant");
        std::ofstream out(path);
        out << "# mine\nscan-parallel = 8\nserver = http://old:1\n";
    }
    ServerChoices commandLine;
    commandLine.choose("image-server", "http://from-command-line:9");
    // Only the image server is chosen on the command line, so only that service should keep its
    // command-line address after saving.
    keepCommandLineServers(commandLine);

    ServerSettingsDialog dialog(path);
    EXPECT_EQ(dialog.field(1).text().toStdString(), "http://old:1") << "opens on the file";
    // The address the run uses instead of the file's is named, under its field only.
    std::vector<std::string> notes;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral("http://")))
            notes.push_back(label->text().toStdString());
    // Exactly one label names an http address, the note for the overridden image server, and no
    // note appears for the other fields.
    EXPECT_EQ(notes, std::vector<std::string>{"本次运行使用命令行的 http://from-command-line:9"});
    dialog.field(1).setText(QStringLiteral(" http://game.example:8080/ "));
    dialog.field(4).setText(QStringLiteral("127.0.0.1:3128"));
    ASSERT_TRUE(dialog.save());
    EXPECT_TRUE(runtime.messageBoxes().empty());

    // The "server" line is replaced by one line per service, and the comment and scan-parallel
    // lines stay in their places.
    EXPECT_EQ(fileText(), "# mine\nscan-parallel = 8\n"
                          "login-server = http://old:1\n"
                          "game-server = http://game.example:8080\n"
                          "image-server = http://old:1\n"
                          "catalogue-server = http://old:1\n"
                          "proxy = 127.0.0.1:3128\n");
    EXPECT_EQ(serviceAddresses().gameServer, "http://game.example:8080");
    EXPECT_EQ(serviceAddresses().imageServer, "http://from-command-line:9");
    EXPECT_EQ(httpProxy(), "127.0.0.1:3128");

    std::string error;
    // The reread confirms the rewritten file parses and still holds the untouched scan-parallel
    // value.
    std::optional<Settings> reread = readSettingsFile(path, defaultSettings(), error);
    ASSERT_TRUE(reread) << error;
    EXPECT_EQ(reread->scanParallel, 8);
    EXPECT_EQ(reread->proxy, "127.0.0.1:3128");

    // Emptying the proxy drops its line and connects directly again.
    ServerSettingsDialog again(path);
    again.field(4).setText({});
    ASSERT_TRUE(again.save());
    EXPECT_EQ(fileText().find("proxy"), std::string::npos);
    EXPECT_EQ(httpProxy(), "");
}

} // namespace
