// Start-up as the player sees it: the time from starting a program to the X
// server mapping its window titled "Voxa停车位登陆" (the assistant's login
// window), set against a bare Qt window with one Chinese label. The services
// answer slowly (every request waits), as over a poor network: nothing that
// waits for them may stand in front of the login window.
//
//   bench_window_startup [--rounds N] [--delay-ms MS] [--assistant PATH]
//       runs both programs in turn N times (default 21) and prints the
//       medians and the ratio assistant / bare window. The assistant is the
//       voxa-assistant beside this program unless PATH names another.
//   bench_window_startup --once [--delay-ms MS] -- PROGRAM [ARG...]
//       one start of PROGRAM; "{server}" in an argument becomes the slow
//       services' address. Exits once the window is mapped: for timing the
//       whole process from outside.
//
// Needs an X display (DISPLAY), for example under xvfb-run; without one it
// says so and measures nothing.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <httplib.h>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "Voxa停车位登陆";
constexpr int kGiveUpMs = 20000;

// Answers every request after a delay, with nothing useful: as far as start-up
// goes the services are merely slow.
class SlowServices {
public:
    explicit SlowServices(int delayMs) : delayMs_(delayMs) {
        auto slow = [this](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
            res.status = 404;
        };
        server_.Get(".*", slow);
        server_.Post(".*", slow);
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Bound already: a request before the loop runs waits in the backlog.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~SlowServices() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int delayMs_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
};

class Display {
public:
    // A connection now and then fails to come up under Xvfb; a few tries settle it.
    Display() {
        for (int attempt = 0; attempt < 20; ++attempt) {
            connection_ = xcb_connect(nullptr, nullptr);
            if (usable())
                return;
            xcb_disconnect(connection_);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        connection_ = xcb_connect(nullptr, nullptr);
    }
    ~Display() { xcb_disconnect(connection_); }
    bool usable() const { return xcb_connection_has_error(connection_) == 0; }

    // Asks for the map notifications of every top-level window.
    void watchTopLevels() {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, screen->root, XCB_CW_EVENT_MASK, &mask);
        netWmName_ = atom("_NET_WM_NAME");
        xcb_flush(connection_);
    }

    // Waits for a window with the title to be mapped; false on giving up.
    bool awaitMapped(const std::string& title, Clock::time_point deadline) {
        const int fd = xcb_get_file_descriptor(connection_);
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped =
                    (event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                    titleOf(reinterpret_cast<xcb_map_notify_event_t*>(event)->window) == title;
                std::free(event);
                if (mapped)
                    return true;
            }
            if (xcb_connection_has_error(connection_))
                return false;
            fd_set read;
            FD_ZERO(&read);
            FD_SET(fd, &read);
            timeval wait{0, 5000};
            select(fd + 1, &read, nullptr, nullptr, &wait);
        }
        return false;
    }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    }

    std::string titleOf(xcb_window_t window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, netWmName_, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        std::string title;
        if (reply) {
            title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<size_t>(xcb_get_property_value_length(reply)));
            std::free(reply);
        }
        return title;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_atom_t netWmName_ = XCB_ATOM_NONE;
};

// Milliseconds from the start of the program to its login window mapped; the
// program is ended right after. Nothing when it did not get that far.
std::optional<double> timeToWindow(std::vector<std::string> command) {
    Display display;
    if (!display.usable())
        return std::nullopt;
    display.watchTopLevels();

    std::vector<char*> argv;
    for (std::string& arg : command)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return std::nullopt;
    const bool mapped = display.awaitMapped(kTitle, start + std::chrono::milliseconds(kGiveUpMs));
    const Clock::time_point end = Clock::now();
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (!mapped)
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

std::vector<std::string> withServer(std::vector<std::string> command, const std::string& url) {
    for (std::string& arg : command)
        if (arg == "{server}")
            arg = url;
    return command;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string besideMe(const char* self, const std::string& name) {
    std::string path = self;
    const size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + name;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 21;
    int delayMs = 400;
    bool once = false;
    std::string assistantPath = besideMe(argv[0], "voxa-assistant");
    std::vector<std::string> command;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--delay-ms" && i + 1 < argc) {
            delayMs = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--assistant" && i + 1 < argc) {
            assistantPath = argv[++i];
        } else if (arg == "--once") {
            once = true;
        } else if (arg == "--") {
            command.assign(argv + i + 1, argv + argc);
            break;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--rounds N] [--delay-ms MS] [--assistant PATH] | --once "
                         "[--delay-ms MS] -- PROGRAM [ARG...]\n",
                         argv[0]);
            return 2;
        }
    }
    if (!Display().usable()) {
        std::printf("window start-up: not measured (no X display)\n");
        return 0;
    }
    SlowServices services(delayMs);

    if (once) {
        if (command.empty())
            return 2;
        std::optional<double> ms = timeToWindow(withServer(command, services.url()));
        if (!ms)
            return 1;
        std::printf("%.1f ms\n", *ms);
        std::fflush(stdout);
        // Out at once: the slow services may still sit on a request of the
        // program's, and waiting for it is no part of the start-up.
        std::_Exit(0);
    }

    const std::vector<std::string> assistant = {assistantPath, "--server", services.url()};
    const std::vector<std::string> bare = {besideMe(argv[0], "voxa-bare-window")};
    std::vector<double> assistantMs, bareMs;
    timeToWindow(assistant); // warm-up: the files are in the page cache from now on
    timeToWindow(bare);
    for (int round = 0; round < rounds; ++round) {
        std::optional<double> a = timeToWindow(assistant);
        std::optional<double> b = timeToWindow(bare);
        if (!a || !b) {
            std::fprintf(stderr, "%s did not show its window\n",
                         (!a ? assistant : bare)[0].c_str());
            return 1;
        }
        assistantMs.push_back(*a);
        bareMs.push_back(*b);
    }
    const double a = median(assistantMs), b = median(bareMs);
    std::printf("services answering after %d ms, %d rounds, medians:\n", delayMs, rounds);
    std::printf("  assistant to login window  %7.1f ms\n", a);
    std::printf("  bare window                %7.1f ms\n", b);
    std::printf("  ratio                      %7.2f\n", a / b);
    return 0;
}
