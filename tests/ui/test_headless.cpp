#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <regex>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "game/login_protocol.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/web_server.h"
#include "tests/support/world_fixture.h"
#include "ui/account_settings_store.h"
#include "ui/account_store.h"

namespace {

using Clock = std::chrono::steady_clock;

// The assistant run headless from a copy in a folder of the test's own, so
// that its store ("use.edb" beside the program) and its code files stay there.
class HeadlessRun {
public:
    // Where standard input comes from: a pipe the test types into, nothing
    // (/dev/null), or a terminal that standard output and standard error share
    // as well, all read as `out`.
    enum class Input { pipe, none, terminal };

    struct Launch {
        std::vector<std::string> options = {};
        Input input = Input::pipe;
        // $XDG_RUNTIME_DIR, a folder in the test's folder.
        std::string runFolder = "run";
        // Runs in the new process just before the program starts.
        std::function<void()> beforeStart = {};
    };

    HeadlessRun(const TemporaryFolder& folder, int port, Launch launch) : folder_(folder) {
        const std::string program = folder.file("voxa-assistant");
        std::filesystem::copy_file(VOXA_ASSISTANT, program,
                                   std::filesystem::copy_options::overwrite_existing);
        const std::string runFolder = folder.file(launch.runFolder);
        std::filesystem::create_directory(runFolder);
        std::filesystem::permissions(runFolder, std::filesystem::perms::owner_all);
        int input[2] = {-1, -1};
        int output[2] = {-1, -1};
        if (launch.input == Input::terminal) {
            if (::openpty(&input[1], &input[0], nullptr, nullptr, nullptr) != 0)
                return;
            output[0] = ::dup(input[1]);
            output[1] = ::dup(input[0]);
        } else if (::pipe(input) != 0 || ::pipe(output) != 0) {
            return;
        }
        std::vector<std::string> args = {
            program,      "--server",  "http://127.0.0.1:" + std::to_string(port),
            "--headless", "--account", "100001"};
        args.insert(args.end(), launch.options.begin(), launch.options.end());
        const std::string errors = folder.file("stderr.txt");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(launch.input == Input::none ? ::open("/dev/null", O_RDONLY) : input[0],
                   STDIN_FILENO);
            ::dup2(output[1], STDOUT_FILENO);
            if (launch.input == Input::terminal) {
                ::dup2(output[1], STDERR_FILENO);
            } else if (std::FILE* err = std::fopen(errors.c_str(), "w")) {
                ::dup2(fileno(err), STDERR_FILENO);
            }
            ::close(input[1]);
            ::close(output[0]);
            ::setenv("XDG_RUNTIME_DIR", runFolder.c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
            ::setenv("XDG_DATA_HOME", folder.file("data").c_str(), 1);
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
            if (launch.beforeStart)
                launch.beforeStart();
            std::vector<char*> argv;
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(input[0]);
        ::close(output[1]);
        in_ = input[1];
        out_ = output[0];
    }

    ~HeadlessRun() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (in_ >= 0)
            ::close(in_);
        if (out_ >= 0)
            ::close(out_);
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void type(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(::write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // Waits up to 30 s for standard output to hold `count` lines with `text`.
    bool awaitOutput(const std::string& text, size_t count = 1) {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (occurrences(out, text) < count && Clock::now() < deadline) {
            pollfd ready{out_, POLLIN, 0};
            if (::poll(&ready, 1, 100) > 0) {
                char chunk[1024];
                const ssize_t got = ::read(out_, chunk, sizeof chunk);
                if (got <= 0)
                    return false;
                out.append(chunk, static_cast<size_t>(got));
            }
        }
        return occurrences(out, text) >= count;
    }

    // Waits up to 30 s for standard error to say `text` `count` times.
    bool awaitErrors(const std::string& text, size_t count = 1) {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (occurrences(errors(), text) < count && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return occurrences(errors(), text) >= count;
    }

    std::string errors() const {
        std::ifstream in(folder_.file("stderr.txt"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Sends the signal and waits up to 10 s for the exit: its status, or -1.
    int stop(int signal) {
        ::kill(pid_, signal);
        return awaitExit(10);
    }

    // Waits up to `seconds` for the exit: its status, or -1.
    int awaitExit(int seconds) {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        int raw = 0;
        while (Clock::now() < deadline) {
            if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                return status_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    std::string out;

private:
    static size_t occurrences(const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    const TemporaryFolder& folder_;
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int status_ = -1;
};

// The rows of a table in the store, each row's columns joined by "|".
std::vector<std::string> rowsOf(const std::string& path, const char* sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &query, nullptr) == SQLITE_OK) {
            while (sqlite3_step(query) == SQLITE_ROW) {
                std::string row;
                for (int c = 0; c < sqlite3_column_count(query); ++c) {
                    const void* bytes = sqlite3_column_blob(query, c);
                    row += (c ? "|" : "") +
                           std::string(bytes ? static_cast<const char*>(bytes) : "",
                                       static_cast<size_t>(sqlite3_column_bytes(query, c)));
                }
                rows.push_back(row);
            }
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return rows;
}

TEST(Headless, SignsInParksAndAsksEachCodeOnStandardInput) {
    RunningWorld world(6, 1);
    TemporaryFolder folder("headless");
    {
        // The player left automatic parking on.
        AccountSettingsStore settings;
        ASSERT_TRUE(settings.open(folder.file("use.edb")));
        ASSERT_TRUE(settings.saveOptions("100001", {{"选择框2", "1"}}));
    }
    HeadlessRun run(folder, world.port, {.options = {"--password-stdin"}});
    ASSERT_TRUE(run.started());
    run.type("secret");
    ASSERT_TRUE(run.awaitErrors("“登陆”需要输入验证码")) << run.errors();
    EXPECT_TRUE(std::filesystem::exists(folder.file("run/voxa-assistant/code.png")))
        << "the picture to read the code from";
    run.type("ABCD");

    // Every park asks for a code: the first waits for it, the second follows it.
    ASSERT_TRUE(run.awaitErrors("“停车”需要输入验证码")) << run.errors();
    EXPECT_EQ(run.out.find("停车"), std::string::npos) << "no park before its code";
    run.type("ABCD");
    ASSERT_TRUE(run.awaitOutput(" 停车 车场 ")) << run.errors();
    EXPECT_NE(run.out.find(" 经验 10 成功\n"), std::string::npos) << run.out;
    ASSERT_TRUE(run.awaitErrors("“停车”需要输入验证码", 2)) << run.errors();
    run.type("ABCD");
    ASSERT_TRUE(run.awaitOutput(" 停车 车场 ", 2)) << run.errors();

    EXPECT_EQ(run.stop(SIGTERM), 0) << run.errors();
    const std::string store = folder.file("use.edb");
    EXPECT_EQ(rowsOf(store, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_EQ(rowsOf(store, "SELECT id, pass FROM accounts"),
              std::vector<std::string>{"100001|" + passwordDigest("secret")})
        << "a new account is remembered as after a login in the window";
    const std::vector<std::string> activity =
        rowsOf(store, "SELECT account, command, ok FROM activity ORDER BY record");
    ASSERT_GE(activity.size(), 2u);
    for (const std::string& row : rowsOf(store, "SELECT * FROM activity")) {
        EXPECT_EQ(row.find("secret"), std::string::npos) << row;
        EXPECT_EQ(row.find(passwordDigest("secret")), std::string::npos) << row;
    }
}

TEST(Headless, SigtermDuringARequestEndsWithStatusZeroAndTheStoreIntact) {
    TemporaryFolder folder("headless");
    {
        AccountStore store;
        ASSERT_TRUE(store.open(folder.file("use.edb")));
        ASSERT_TRUE(store.append("100001", passwordDigest("secret")));
    }
    // A login service that takes the picture's request and then never answers
    // the login itself.
    WebServer server;
    std::atomic<bool> loginArrived = false;
    std::atomic<bool> release = false;
    server.server().Get(kCodePicturePath, [](const httplib::Request&, httplib::Response& reply) {
        reply.set_content("picture", "image/png");
    });
    server.server().Post(kLoginPath, [&](const httplib::Request&, httplib::Response& reply) {
        loginArrived = true;
        for (int wait = 0; wait < 200 && !release; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        reply.set_content("", "text/html");
    });
    const int port = server.start();

    HeadlessRun run(folder, port, {});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.awaitErrors("“登陆”需要输入验证码")) << run.errors();
    run.type("ABCD");
    for (int wait = 0; wait < 200 && !loginArrived; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(loginArrived) << "signs in with the remembered digest";

    EXPECT_EQ(run.stop(SIGTERM), 0) << run.errors();
    release = true;
    AccountStore store;
    ASSERT_TRUE(store.open(folder.file("use.edb")));
    EXPECT_EQ(store.findPass("100001"), passwordDigest("secret"));
    EXPECT_EQ(rowsOf(folder.file("use.edb"), "PRAGMA integrity_check"),
              std::vector<std::string>{"ok"});
}

// The password may come from a file, as a service's standard input has it:
// one that other users may read is refused before anything is sent; the
// owner's own signs in, the code then comes through code.txt, and a trial
// run ends by itself with what it did.
TEST(Headless, APasswordFileMustBeTheOwnersOnly) {
    RunningWorld world(6, 0);
    for (const mode_t mode : {0644, 0600}) {
        TemporaryFolder folder("headless");
        const std::string file = folder.file("password");
        std::ofstream(file) << "secret\n";
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        HeadlessRun run(
            folder, world.port,
            {.options = {"--password-stdin", "--minute-ms", "50", "--run-minutes", "20"},
             .input = HeadlessRun::Input::none,
             .beforeStart = [file] { ::dup2(::open(file.c_str(), O_RDONLY), STDIN_FILENO); }});
        ASSERT_TRUE(run.started());
        if (mode == 0644) {
            EXPECT_EQ(run.awaitExit(30), 1);
            const std::string errors = run.errors();
            EXPECT_NE(errors.find("make it the owner's only (chmod 600)"), std::string::npos)
                << errors;
            EXPECT_EQ(errors.find("no password"), std::string::npos) << "told once: " << errors;
            EXPECT_FALSE(std::filesystem::exists(folder.file("run/voxa-assistant/code.png")));
            continue;
        }
        ASSERT_TRUE(run.awaitErrors("code.txt")) << run.errors();
        const std::filesystem::path codes = folder.path() / "run" / "voxa-assistant";
        std::ofstream(codes / "answer.new") << "ABCD\n";
        std::filesystem::rename(codes / "answer.new", codes / "code.txt");
        ASSERT_TRUE(run.awaitErrors("signed in as 100001")) << run.errors();
        EXPECT_EQ(run.awaitExit(60), 0) << run.errors();
        std::smatch report;
        const std::string errors = run.errors();
        ASSERT_TRUE(std::regex_search(
            errors, report,
            std::regex(
                R"(voxa-assistant: ran (\d+) minutes, \1 ticks, 0 re-sign-ins, rss [0-9.]+ MiB\n)")))
            << errors;
        EXPECT_GE(std::stoi(report[1]), 20);
    }
}

// The game ends the sign-in while the automation plays: the run says so on
// standard output, records it, asks the picture's code again and plays on.
TEST(Headless, AnEndedSignInIsSignedInAgain) {
    world::ServerOptions options = testServerOptions();
    options.sessionMinutes = 24 * 60;
    RunningWorld world(testWorldSetup(), options);
    TemporaryFolder folder("headless");
    {
        // Idle cars park at once and move on after a minute: commands flow.
        AccountSettingsStore settings;
        ASSERT_TRUE(settings.open(folder.file("use.edb")));
        ASSERT_TRUE(settings.saveOptions("100001", {{"选择框2", "1"}, {"编辑框2", "1"}}));
    }
    HeadlessRun run(folder, world.port, {.options = {"--password-stdin", "--minute-ms", "50"}});
    ASSERT_TRUE(run.started());
    run.type("secret");
    ASSERT_TRUE(run.awaitErrors("“登陆”需要输入验证码")) << run.errors();
    run.type("ABCD");
    ASSERT_TRUE(run.awaitOutput(" 停车 车场 ")) << run.errors();

    world.advance(24 * 60);
    ASSERT_TRUE(run.awaitOutput("Voxa停车位辅助器：登录已过期，请重新登录\n")) << run.errors();
    ASSERT_TRUE(run.awaitErrors("“登陆”需要输入验证码", 2)) << run.errors();
    run.type("ABCD");
    ASSERT_TRUE(run.awaitErrors("signed in again as 100001")) << run.errors();
    size_t parks = 0;
    for (size_t at = run.out.find(" 停车 车场 "); at != std::string::npos;
         at = run.out.find(" 停车 车场 ", at + 1))
        ++parks;
    ASSERT_TRUE(run.awaitOutput(" 停车 车场 ", parks + 1)) << "it plays on: " << run.out;
    EXPECT_EQ(run.stop(SIGTERM), 0) << run.errors();

    EXPECT_EQ(rowsOf(folder.file("use.edb"),
                     "SELECT outcome FROM activity WHERE command = CAST(X'B5C7C2BC' AS BLOB)"),
              std::vector<std::string>{"\xD2\xD1\xB9\xFD\xC6\xDA"})
        << "one record of the ended sign-in: 登录 已过期";
}

TEST(Headless, WithoutARememberedPasswordItSaysHowToGiveOne) {
    TemporaryFolder folder("headless");
    HeadlessRun run(folder, 1, {});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.stop(0), 1);
    EXPECT_NE(run.errors().find("--password-stdin"), std::string::npos) << run.errors();
}

// In a program folder that others can write, another user could plant the
// store, or a journal that rewrites it: the store then lives in the user's
// own data folder, and one planted beside the program is not read.
TEST(Headless, AProgramFolderOthersCanWriteHoldsNoStore) {
    TemporaryFolder folder("headless");
    {
        AccountStore planted;
        ASSERT_TRUE(planted.open(folder.file("use.edb")));
        ASSERT_TRUE(planted.append("100001", passwordDigest("planted")));
    }
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    HeadlessRun run(folder, 1, {});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.stop(0), 1);
    EXPECT_NE(run.errors().find("--password-stdin"), std::string::npos)
        << "the planted password is not used\n"
        << run.errors();
    EXPECT_EQ(std::filesystem::status(folder.file("data/voxa-assistant")).permissions(),
              std::filesystem::perms::owner_all);
}

// A link in the code folder's place could lead the picture and the answer
// to where another user reads or writes them: the folder is refused, aloud.
TEST(Headless, ACodeFolderThatIsALinkIsRefused) {
    RunningWorld world(6, 1);
    TemporaryFolder folder("headless");
    std::filesystem::create_directories(folder.file("run"));
    std::filesystem::create_directory(folder.file("elsewhere"));
    std::filesystem::create_directory_symlink(folder.file("elsewhere"),
                                              folder.file("run/voxa-assistant"));
    HeadlessRun run(folder, world.port, {.options = {"--password-stdin"}});
    ASSERT_TRUE(run.started());
    run.type("secret");
    ASSERT_TRUE(run.awaitErrors("“登陆”需要输入验证码")) << run.errors();
    EXPECT_NE(run.errors().find("voxa-assistant: " + folder.file("run/voxa-assistant") +
                                " is not a private folder of this user's own\n"),
              std::string::npos)
        << run.errors();
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("elsewhere")));
    EXPECT_EQ(run.stop(SIGTERM), 0) << run.errors();
}

TEST(Headless, OnATerminalThePasswordIsNotShownNorAreControlCharacters) {
    RunningWorld world(6, 0);
    TemporaryFolder folder("headless");
    // Where the picture is saved, shown in the prompt, holds a control
    // sequence that would clear the screen.
    HeadlessRun run(folder, world.port,
                    {.options = {"--password-stdin"},
                     .input = HeadlessRun::Input::terminal,
                     .runFolder = "run\x1B[2J"});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.awaitOutput("Password for account 100001: ")) << run.out;
    run.type("secret");
    ASSERT_TRUE(run.awaitOutput("“登陆”需要输入验证码")) << run.out;
    ASSERT_TRUE(run.awaitOutput("/voxa-assistant/code.png")) << run.out;
    EXPECT_EQ(run.out.find("secret"), std::string::npos) << "the password is not echoed";
    EXPECT_NE(run.out.find("run?[2J/voxa-assistant/code.png"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x1B'), std::string::npos) << run.out;

    // The terminal echoes again once the password is read.
    run.type("ABCD");
    EXPECT_TRUE(run.awaitOutput("ABCD")) << run.out;
    EXPECT_TRUE(run.awaitOutput("signed in as 100001")) << run.out;
    EXPECT_EQ(run.stop(SIGTERM), 0) << run.out;
}

TEST(Headless, AnAnswerFileLeftFromAnEarlierPictureIsNotTaken) {
    RunningWorld world(6, 0);
    TemporaryFolder folder("headless");
    {
        AccountStore store;
        ASSERT_TRUE(store.open(folder.file("use.edb")));
        ASSERT_TRUE(store.append("100001", passwordDigest("secret")));
    }
    const std::filesystem::path codes = folder.path() / "run" / "voxa-assistant";
    std::filesystem::create_directories(codes);
    std::filesystem::permissions(folder.path() / "run", std::filesystem::perms::owner_all);
    std::ofstream(codes / "code.txt") << "WXYZ\n";

    // Without input to read a code from, it is written into code.txt.
    HeadlessRun run(folder, world.port, {.input = HeadlessRun::Input::none});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.awaitErrors("code.txt")) << run.errors();
    for (int wait = 0; wait < 200 && std::filesystem::exists(codes / "code.txt"); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ofstream(codes / "answer.new") << "ABCD\n";
    std::filesystem::rename(codes / "answer.new", codes / "code.txt");
    ASSERT_TRUE(run.awaitErrors("signed in as 100001")) << run.errors();
    EXPECT_EQ(run.errors().find("登陆失败"), std::string::npos) << run.errors();
    EXPECT_EQ(run.stop(SIGTERM), 0) << run.errors();
}

TEST(Headless, AStoreThatKeepsNothingIsToldOnceOnStandardError) {
    RunningWorld world(6, 0);
    TemporaryFolder folder("headless");
    std::ofstream(folder.file("use.edb")) << "not a store";
    ::chmod(folder.file("use.edb").c_str(), 0600);
    HeadlessRun run(folder, world.port, {.options = {"--password-stdin"}});
    ASSERT_TRUE(run.started());
    run.type("secret");
    ASSERT_TRUE(run.awaitErrors("“登陆”需要输入验证码")) << run.errors();
    run.type("ABCD");
    ASSERT_TRUE(run.awaitErrors("signed in as 100001")) << run.errors();
    // The account was not remembered, and the page's settings cannot be kept.
    EXPECT_TRUE(run.awaitErrors("voxa-assistant: 设置未能保存：文件格式不对\n")) << run.errors();
    EXPECT_EQ(run.stop(SIGTERM), 0);
    const std::string errors = run.errors();
    EXPECT_EQ(errors.find("设置未能保存"), errors.rfind("设置未能保存")) << "told once: " << errors;
}

// Another process of the same user may not read the run's memory (where the
// password and its digest pass): the kernel then hands the process's /proc
// entries to root. Seen from root only when the run is another user's.
TEST(Headless, TheRunIsNotDumpable) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run the program as another user";
    constexpr uid_t kNobody = 65534;
    TemporaryFolder folder("headless");
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    const std::string home = folder.file("home");
    std::filesystem::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), kNobody, kNobody), 0);
    HeadlessRun run(folder, 1, {.options = {"--password-stdin"}, .beforeStart = [home] {
                                    ::setenv("HOME", home.c_str(), 1);
                                    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
                                    ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
                                    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                                        ::_exit(126);
                                }});
    ASSERT_TRUE(run.started());
    // The run waits for the password meanwhile. Until the program starts,
    // the process is the test's own copy, whose entries root holds as well;
    // the folder /proc/<pid> itself always shows the process's user.
    const std::string entry = "/proc/" + std::to_string(run.pid());
    struct stat st = {};
    for (int wait = 0; wait < 200; ++wait) {
        std::error_code error;
        const bool started =
            std::filesystem::read_symlink(entry + "/exe", error) == folder.file("voxa-assistant");
        if (started && ::stat((entry + "/environ").c_str(), &st) == 0 && st.st_uid == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(st.st_uid, 0u) << run.errors();
    // ... while it runs as the other user.
    std::ifstream status(entry + "/status");
    std::string line;
    while (std::getline(status, line) && !line.starts_with("Uid:")) {
    }
    EXPECT_NE(line.find("\t65534\t"), std::string::npos) << line;
}

} // namespace
