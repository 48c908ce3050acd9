#include "ui/headless.h"

#include <cerrno>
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

#include "game/login.h"
#include "game/login_protocol.h"
#include "game/market.h"
#include "game/parking.h"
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
#include "ui/login_session.h"
#include "ui/startup.h"
#include "ui/store_notice.h"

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

// Ends the run from wherever the signal found it, a request under way
// included: the exit routines close the activity log and release the state;
// every record is in the store already, one transaction each.
[[noreturn]] void endRun() {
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

    // The next line without its line break; nothing at the end of the input
    // or when the run is to end. `pump`: the window's messages run meanwhile.
    std::optional<std::string> next(bool pump) {
        for (;;) {
            if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                return line;
            }
            if (!usable() || stopRequested) {
                if (buffer_.empty() || stopRequested)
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
std::string waitForAnswerFile(const std::filesystem::path& answer) {
    while (!stopRequested) {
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
// it is a pipe), or else from the answer file.
std::string readCode(const std::string& command) {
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
            std::optional<std::string> line = input().next(true);
            if (!line)
                break;
            const std::string code(trimSpaces(*line, " \t"));
            if (!code.empty())
                return utf8ToLocal(code);
        }
        if (stopRequested)
            return {};
    }
    if (answer.empty())
        return {};
    const std::string where = utf8ToLocal("图片：") + picture.string() +
                              utf8ToLocal("，把验证码写入：") + answer.string();
    runtime().notify(title, codeNotificationText(command, where));
    std::fprintf(stderr, "%s%s\n", shown(codeNotificationText(command), stderr).c_str(),
                 shown(where, stderr).c_str());
    return waitForAnswerFile(answer);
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
        std::optional<std::string> password = readPassword(line.account);
        if (!password)
            return std::nullopt;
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

} // namespace

int runHeadless(const Settings& settings, const AssistantCommandLine& line) {
    // The password and its digest pass through this process's memory: no
    // core file and no other process of the same user may read them.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    HeadlessRuntime headless;
    setUnsavedNoticePrinter(printNotice);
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
        std::fprintf(stderr,
                     "voxa-assistant: no password remembered for account %s; give it with "
                     "--password-stdin\n",
                     line.account.c_str());
        return 1;
    }
    setCodeReader(readCode);
    beginCarCatalogueDownload();
    completeStartUp(main);

    LoginResult result;
    for (int attempt = 0; attempt < kLoginAttempts && !result.success && !stopRequested;
         ++attempt) {
        const std::string code = readCode(utf8ToLocal("登陆"));
        if (code.empty())
            break;
        result = signIn(line.account, *digest, code);
        if (!result.success)
            std::fprintf(stderr, "%s\n",
                         shown(utf8ToLocal("登陆失败，请检查是否输入正确！"), stderr).c_str());
    }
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
    finishSignIn(main, storePath);
    loadCarCatalogue(main);
    // With automatic parking on in the player's settings, the idle cars park
    // now rather than after their first limit.
    if (main.选择框2.checked())
        runAutoPark(main);
    const int code = runtime().runMessageLoop();
    runtime().exitProgram(code);
    return code;
}
