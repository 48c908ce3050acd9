#include "ui/headless.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>

#include "game/login.h"
#include "game/login_protocol.h"
#include "game/market.h"
#include "game/parking.h"
#include "game/session_expiry.h"
#include "game/verification_code.h"
#include "image/state.h"
#include "runtime/qt_runtime.h"
#include "runtime/window.h"
#include "text/encoding.h"
#include "text/private_files.h"
#include "text/support.h"
#include "text/terminal.h"
#include "ui/account_store.h"
#include "ui/activity_sink.h"
#include "ui/code_prompt.h"
#include "ui/expired_sign_in.h"
#include "ui/login_session.h"
#include "ui/run_report.h"
#include "ui/startup.h"
#include "ui/store_notice.h"
#include "ui/work_schedule.h"

namespace {

// How often a wait for a code looks at its input; the timers run between.
constexpr int kWaitStepMs = 50;
// Wrong codes or a wrong password: the login is tried this often.
constexpr int kLoginAttempts = 3;

// A text as it goes to `stream`: in UTF-8, and on a terminal without the
// control characters that the game's words could carry (the store keeps
// them as they came).
std::string shown(const std::string& gbk, std::FILE* stream) {
    const std::string text = localToUtf8(gbk);
    return ::isatty(::fileno(stream)) ? terminalSafeText(text) : text;
}

// A signal asked the run to end.
volatile std::sig_atomic_t stopRequested = 0;
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    stopRequested = 1;
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(signalPipe[1], &byte, 1);
}

// The player is signed in and the timers run: the run's report is kept.
bool playing = false;

// What the run did, on standard error (run_report.h).
void printRunReport() {
    if (playing)
        std::fprintf(stderr, "voxa-assistant: %s\n", runReportLine().c_str());
}

// Ends the run from wherever the signal found it, a request under way
// included: the exit routines close the activity log and release the state;
// every record is in the store already, one transaction each.
[[noreturn]] void endRun() {
    printRunReport();
    runtime().exitProgram(0);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

// The Qt runtime without windows: boxes become lines on standard error, and
// the player is never at the window.
class HeadlessRuntime : public QtRuntime {
public:
    void reportError(int faultCode) override {
        std::fprintf(stderr, "voxa-assistant: run-time fault %d\n", faultCode);
    }
    void showModal(Window&) override {}
    MessageAnswer messageBox(const std::string& text, const std::string& title,
                             MessageButtons buttons, bool) override {
        // Each line of the box on a line of its own.
        std::string_view rest = text;
        for (;;) {
            const size_t end = rest.find('\n');
            std::string_view part = rest.substr(0, end);
            if (part.ends_with('\r'))
                part.remove_suffix(1);
            std::fprintf(stderr, "%s: %s\n", shown(title, stderr).c_str(),
                         shown(std::string(part), stderr).c_str());
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 1);
        }
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
    bool windowActive() override { return false; }
};

// Whether the clock has reached a deadline (a minuteNumber; 0 for none).
bool passed(int64_t deadline) {
    return deadline != 0 && minuteNumber(runtime().now()) >= deadline;
}

// Standard input, a line at a time, waiting without stopping the timers.
class InputLines {
public:
    // A terminal, a pipe, a file or a socket can bring lines; /dev/null or a
    // closed descriptor cannot.
    InputLines() {
        struct stat st;
        usable_ =
            ::fstat(STDIN_FILENO, &st) == 0 && (::isatty(STDIN_FILENO) || S_ISFIFO(st.st_mode) ||
                                                S_ISREG(st.st_mode) || S_ISSOCK(st.st_mode));
    }

    bool usable() const { return usable_ && !ended_; }
    bool terminal() const { return ::isatty(STDIN_FILENO) != 0; }

    // The next line without its line break; nothing at the end of the input,
    // when the run is to end, or once the clock reaches `deadline` (a
    // minuteNumber; 0 for none). `pump`: the window's messages run meanwhile.
    std::optional<std::string> next(bool pump, int64_t deadline = 0) {
        for (;;) {
            if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                return line;
            }
            const bool over = stopRequested || passed(deadline);
            if (!usable() || over) {
                if (buffer_.empty() || over)
                    return std::nullopt;
                return std::exchange(buffer_, {});
            }
            pollfd input{STDIN_FILENO, POLLIN, 0};
            const int ready = ::poll(&input, 1, pump ? kWaitStepMs : -1);
            if (ready > 0) {
                char chunk[256];
                const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
                if (got > 0)
                    buffer_.append(chunk, static_cast<size_t>(got));
                else if (got == 0 || (errno != EINTR && errno != EAGAIN))
                    ended_ = true;
            } else if (ready < 0 && errno != EINTR) {
                ended_ = true;
            }
            if (pump)
                runtime().processPendingMessages(0);
        }
    }

private:
    std::string buffer_;
    bool usable_ = false;
    bool ended_ = false;
};

InputLines& input() {
    static InputLines lines;
    return lines;
}

// The folder for the code's picture and answer: $XDG_RUNTIME_DIR/voxa-assistant,
// or a folder of the user's own under the temporary folder.
std::filesystem::path codeFolder() {
    std::filesystem::path folder;
    if (const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR"); runtimeDir && *runtimeDir)
        folder = std::filesystem::path(runtimeDir) / "voxa-assistant";
    else
        folder = std::filesystem::temp_directory_path() /
                 ("voxa-assistant-" + std::to_string(::getuid()));
    // Another user's folder (or a link) could read or plant the code.
    const int checked = openOwnFolder(folder.string());
    if (checked < 0) {
        std::fprintf(stderr, "voxa-assistant: %s is not a private folder of this user's own\n",
                     folder.c_str());
        return {};
    }
    ::close(checked);
    return folder;
}

bool writeOwnFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    ::close(fd);
    return written;
}

// The code typed into the answer file, once it is there; it is taken away.
// Nothing once the clock reaches the deadline (0: none).
std::string waitForAnswerFile(const std::filesystem::path& answer, int64_t deadline) {
    while (!stopRequested && !passed(deadline)) {
        std::ifstream in(answer, std::ios::binary);
        std::string code;
        if (in && std::getline(in, code)) {
            in.close();
            std::error_code ignored;
            std::filesystem::remove(answer, ignored);
            code = std::string(trimSpaces(code, " \t\r"));
            if (!code.empty())
                return utf8ToLocal(code);
        }
        runtime().processPendingMessages(kWaitStepMs);
    }
    return {};
}

// The code reader of the headless run: the picture is saved, the player is
// called, and the code comes from the terminal (or from standard input when
// it is a pipe), or else from the answer file. Nothing when the clock
// reaches the deadline first (a minuteNumber; 0 waits as long as it takes).
std::string readCodeUntil(const std::string& command, int64_t deadline) {
    const std::filesystem::path folder = codeFolder();
    const std::filesystem::path picture = folder.empty() ? "" : folder / "code.png";
    const std::filesystem::path answer = folder.empty() ? "" : folder / "code.txt";
    // An answer left from an earlier picture would be taken for this one's
    // and use up a try.
    std::error_code ignored;
    if (!answer.empty())
        std::filesystem::remove(answer, ignored);
    // Fetched even when it cannot be saved: the picture starts the code's
    // check at the server.
    const std::string pictureBytes = fetchVerificationPicture();
    const bool saved = !folder.empty() && writeOwnFile(picture, pictureBytes);
    const std::string title = utf8ToLocal("Voxa停车位辅助器");

    if (input().usable()) {
        const std::string where = saved ? utf8ToLocal("图片：") + picture.string() : std::string();
        runtime().notify(title, codeNotificationText(command, where));
        for (;;) {
            std::fprintf(stderr, "%s %s\n%s", shown(codeNotificationText(command), stderr).c_str(),
                         shown(where, stderr).c_str(), input().terminal() ? "> " : "");
            std::fflush(stderr);
            std::optional<std::string> line = input().next(true, deadline);
            if (!line)
                break;
            const std::string code(trimSpaces(*line, " \t"));
            if (!code.empty())
                return utf8ToLocal(code);
        }
        if (stopRequested || passed(deadline))
            return {};
    }
    if (answer.empty())
        return {};
    const std::string where = utf8ToLocal("图片：") + picture.string() +
                              utf8ToLocal("，把验证码写入：") + answer.string();
    runtime().notify(title, codeNotificationText(command, where));
    std::fprintf(stderr, "%s%s\n", shown(codeNotificationText(command), stderr).c_str(),
                 shown(where, stderr).c_str());
    return waitForAnswerFile(answer, deadline);
}

std::string readCode(const std::string& command) {
    return readCodeUntil(command, 0);
}

// A terminal's echo, off while the object lives; its settings as they were
// afterwards, whatever way the reading ends.
class EchoOff {
public:
    explicit EchoOff(int fd) : fd_(fd) {
        if (::tcgetattr(fd_, &saved_) != 0)
            return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
        active_ = ::tcsetattr(fd_, TCSANOW, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_)
            ::tcsetattr(fd_, TCSANOW, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int fd_;
    termios saved_ = {};
    bool active_ = false;
};

// The password typed on standard input: asked for, and not shown, when it is
// a terminal.
std::optional<std::string> readPassword(const std::string& account) {
    if (!input().terminal())
        return input().next(false);
    std::optional<std::string> password;
    {
        // Off before the prompt: what is typed as soon as it shows stays unseen.
        EchoOff quiet(STDIN_FILENO);
        std::fprintf(stderr, "Password for account %s: ", account.c_str());
        std::fflush(stderr);
        password = input().next(false);
    }
    // The line break typed after it was not shown either.
    std::fputc('\n', stderr);
    return password;
}

// The digest that signs in: from the password on standard input, or the
// account's remembered one.
std::optional<std::string> signInDigest(const AssistantCommandLine& line,
                                        const std::string& storePath) {
    if (line.passwordStdin) {
        // A password kept in a file (a service's standard input) is the
        // owner's only, or it is not used.
        struct stat st;
        if (::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) {
            std::fprintf(stderr, "voxa-assistant: the password file on standard input may be "
                                 "read by other users; make it the owner's only (chmod 600)\n");
            return std::nullopt;
        }
        std::optional<std::string> password = readPassword(line.account);
        if (!password) {
            if (!stopRequested)
                std::fprintf(stderr, "voxa-assistant: no password on standard input\n");
            return std::nullopt;
        }
        return passwordDigest(trimSpaces(utf8ToLocal(*password)));
    }
    AccountStore store;
    store.open(storePath);
    return store.findPass(line.account);
}

bool watchSignals() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // The signal's byte wakes the message loop, which ends the run there.
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [] { endRun(); });
    return true;
}

void printActivity(const std::string& line) {
    std::fprintf(stdout, "%s\n", shown(line, stdout).c_str());
    std::fflush(stdout);
}

void printNotice(const std::string& text) {
    std::fprintf(stderr, "voxa-assistant: %s\n", shown(text, stderr).c_str());
}

void reportLostActivity(const std::string& line) {
    std::fprintf(stderr, "voxa-assistant: %s: %s\n",
                 shown(utf8ToLocal("记录写入失败"), stderr).c_str(), shown(line, stderr).c_str());
}

// The signed-in player of the run, and how to sign in again when the game
// ends the sign-in.
struct HeadlessPlayer {
    MainWindow& main;
    std::string account;
    std::string digest;
    std::string storePath;
    // Minutes until the next try after a sign-in again found no code.
    int retryMinutes = kFirstRetryMinutes;

    static constexpr int kFirstRetryMinutes = 5;
    static constexpr int kLastRetryMinutes = 60;
    // How long a sign-in again waits for the picture's code.
    static constexpr int64_t kCodeWaitMinutes = 10;
};

// Signs in with a code read for each try; a wrong code or password is
// tried again, kLoginAttempts in all. `deadline` (a minuteNumber, 0 for
// none) ends the wait for a code.
LoginResult signInWithCode(const HeadlessPlayer& player, int64_t deadline) {
    LoginResult result;
    for (int attempt = 0; attempt < kLoginAttempts && !result.success && !stopRequested;
         ++attempt) {
        const std::string code = readCodeUntil(utf8ToLocal("登陆"), deadline);
        if (code.empty())
            break;
        result = ::signIn(player.account, player.digest, code);
        if (!result.success)
            std::fprintf(stderr, "%s\n",
                         shown(utf8ToLocal("登陆失败，请检查是否输入正确！"), stderr).c_str());
    }
    return result;
}

// After each sign-in: the player's settings, lot, friends and cars, and,
// with automatic parking on, the idle cars park now rather than after
// their first limit.
void startPlaying(HeadlessPlayer& player) {
    finishSignIn(player.main, player.storePath);
    if (player.main.选择框2.checked() && !restingNow(player.main))
        runAutoPark(player.main);
}

// The game ended the sign-in: sign in again with the digest at hand,
// asking the picture's code as at the start. Without a code within
// kCodeWaitMinutes, or with wrong ones, it tries again later, waiting twice
// as long each time up to an hour.
void signInAgain(HeadlessPlayer& player) {
    if (stopRequested || !sessionExpired())
        return;
    const int64_t deadline = minuteNumber(runtime().now()) + HeadlessPlayer::kCodeWaitMinutes;
    if (signInWithCode(player, deadline).success) {
        player.retryMinutes = HeadlessPlayer::kFirstRetryMinutes;
        countReSignIn();
        std::fprintf(stderr, "voxa-assistant: signed in again as %s\n", player.account.c_str());
        startPlaying(player);
        return;
    }
    if (stopRequested)
        return;
    std::fprintf(stderr, "voxa-assistant: not signed in again; next try in %d minutes\n",
                 player.retryMinutes);
    const int64_t waitMs = int64_t{player.retryMinutes} * programSettings().minuteMs;
    player.retryMinutes = std::min(player.retryMinutes * 2, HeadlessPlayer::kLastRetryMinutes);
    QTimer::singleShot(std::chrono::milliseconds(waitMs), [&player] { signInAgain(player); });
}

} // namespace

int runHeadless(const Settings& settings, const AssistantCommandLine& line) {
    // The password and its digest pass through this process's memory: no
    // core file and no other process of the same user may read them.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    HeadlessRuntime headless;
    setUnsavedNoticePrinter(printNotice);
    setRestNoticePrinter(printNotice);
    if (!watchSignals()) {
        std::fprintf(stderr, "voxa-assistant: cannot watch for signals\n");
        return 1;
    }
    beginRun(settings);
    std::string error;
    std::unique_ptr<OpenWindow<MainWindow>> window = createMainWindow(error);
    if (!window) {
        std::fprintf(stderr, "voxa-assistant: %s", error.c_str());
        return 1;
    }
    MainWindow& main = window->form();
    const std::string storePath = defaultAccountStorePath();
    std::optional<std::string> digest = signInDigest(line, storePath);
    if (!digest) {
        if (!line.passwordStdin)
            std::fprintf(stderr,
                         "voxa-assistant: no password remembered for account %s; give it with "
                         "--password-stdin\n",
                         line.account.c_str());
        return 1;
    }
    setCodeReader(readCode);
    beginCarCatalogueDownload();
    completeStartUp(main);

    HeadlessPlayer player{main, line.account, *digest, storePath};
    const LoginResult result = signInWithCode(player, 0);
    if (stopRequested)
        endRun();
    if (!result.success) {
        runtime().exitProgram(1);
        return 1;
    }
    {
        AccountStore store;
        store.open(storePath);
        if (!rememberAccount(store, result))
            reportUnsavedChange(store.failure());
    }
    std::fprintf(stderr, "voxa-assistant: signed in as %s\n", result.account.c_str());
    setActivityEcho(printActivity);
    setActivityLossReport(reportLostActivity);
    watchForExpiredSignIn([&player] {
        // The program's own words, UTF-8 already.
        std::fprintf(stdout, "%s：%s\n", expiredSignInTitle(), expiredSignInText());
        std::fflush(stdout);
        signInAgain(player);
    });
    playing = true;
    beginRunReport(main, line.runMinutes, [] { endRun(); });
    startPlaying(player);
    loadCarCatalogue(main);
    const int code = runtime().runMessageLoop();
    printRunReport();
    runtime().exitProgram(code);
    return code;
}
