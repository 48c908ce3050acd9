// The friend list and the scan at the sizes a player may reach, against a
// voxa-world of its own, printing its figures:
//   - the whole friend-list load of 99,999 friends against curl's download of
//     the same reply, with the longest stall of the event loop meanwhile and
//     the assistant's peak memory, and the load once more after a pause, as a
//     player's reload comes;
//   - the scan of 2,000 friends with every reply 20 ms late (voxa-world
//     --latency-ms), one page at a time against several under way, with the
//     rows compared.
//
// bench_friends [--friends N] [--scan-friends N] [--latency-ms N] [--rounds N]
//               [--each-round]   (also the figures of every round)

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <httplib.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QTimer>

#include "benchmarks/support/world_process.h"
#include "forms/open_window.h"
#include "game/friends.h"
#include "game/login.h"
#include "game/login_protocol.h"
#include "game/requests.h"
#include "game/scan.h"
#include "game/services.h"
#include "image/state.h"
#include "net/http.h"
#include "runtime/qt_runtime.h"
#include "text/digest.h"
#include "text/encoding.h"
#include "text/memory.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How long the program waits before a load that stands for a player's reload.
constexpr std::chrono::seconds kPause{3};

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double statusMegabytes(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name, 0) == 0)
            return std::atof(line.c_str() + std::strlen(name) + 1) / 1024.0;
    }
    return 0;
}

bool signIn(const std::string& url) {
    setServiceAddresses({url, url, url, url});
    httpCloseIdleConnections();
    fetchVerificationPicture();
    // Every code of a world in test mode is ABCD.
    return ::signIn("100001", passwordDigest("secret"), "ABCD").success;
}

// curl's own download of the friend list, signed in through a cookie jar.
double curlDownloadMs(const std::string& url) {
    const std::string jar = "/tmp/bench_friends_" + std::to_string(getpid()) + ".jar";
    const std::string hash = loginHash(md5Thrice("secret"), "ABCD");
    const std::string quiet = " >/dev/null 2>&1";
    std::system(("curl -s -c " + jar + " -b " + jar + " -o /dev/null " + url + "/getimage" + quiet)
                    .c_str());
    std::system(("curl -s -c " + jar + " -b " + jar +
                 " -o /dev/null --data 'u1=x&fp=y&h=1&u=100001&p=" + hash +
                 "&verifycode=ABCD&aid=15000101&from_ui=1' " + url + "/login" + quiet)
                    .c_str());
    FILE* out = popen(("curl -s -b " + jar + " -o /dev/null -w '%{time_total} %{size_download}' " +
                       url + "/cgi-bin/parker_user_friendpark")
                          .c_str(),
                      "r");
    double seconds = 0;
    double bytes = 0;
    if (out) {
        if (std::fscanf(out, "%lf %lf", &seconds, &bytes) != 2)
            seconds = 0;
        pclose(out);
    }
    std::remove(jar.c_str());
    if (bytes < 1000)
        std::fprintf(stderr, "curl did not get the friend list (%.0f bytes)\n", bytes);
    return seconds * 1000;
}

// The largest gap between the ticks of a 10 ms timer while `work` runs.
template <class Work> double longestStallMs(Work work) {
    Clock::time_point last = Clock::now();
    double longest = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    });
    timer.start();
    last = Clock::now();
    work();
    // The gap that ends with the work ends at the next tick.
    const auto settle = Clock::now();
    while (msSince(settle) < 30)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return longest;
}

void friendListFigures(MainWindow& main, int friends, int rounds, bool eachRound) {
    WorldProcess world(VOXA_WORLD, {"--speed", "0", "--friends", std::to_string(friends), "--seed",
                                    "3", "--lifetime", "3600"});
    if (world.url().empty() || !signIn(world.url())) {
        std::fprintf(stderr, "no world to sign in to\n");
        return;
    }
    const double signedInMb = statusMegabytes("VmRSS:");
    std::vector<double> ours, curls, downloads;
    // The download alone is received as the load receives it, into the room
    // the last one left.
    std::string room;
    double stall = 0;
    double peakAfterFirst = 0;
    for (int round = 0; round < rounds; ++round) {
        curls.push_back(curlDownloadMs(world.url()));
        const auto fetched = Clock::now();
        HttpRequestOptions options;
        options.bodyRoom = &room;
        room = httpRequest(gameServerUrl("/cgi-bin/parker_user_friendpark"), options);
        if (room.empty())
            std::fprintf(stderr, "the assistant's client did not get the friend list\n");
        downloads.push_back(msSince(fetched));
        // Each load starts from empty lists, as the one after sign-in does.
        main.超级列表框_好友列表.clear();
        main.超级列表框_设置好友列表.clear();
        QCoreApplication::processEvents();
        Clock::time_point start;
        double took = 0;
        const double longest = longestStallMs([&] {
            start = Clock::now();
            fetchFriendList(main);
            took = msSince(start);
        });
        ours.push_back(took);
        stall = std::max(stall, longest);
        if (eachRound)
            std::printf("  round %d: curl %.1f ms, download %.1f ms, fetchFriendList %.1f ms, "
                        "stall %.1f ms\n",
                        round, curls.back(), downloads.back(), ours.back(), longest);
        if (round == 0)
            peakAfterFirst = statusMegabytes("VmHWM:");
    }
    const double curlMs = median(curls);
    const double oursMs = median(ours);
    std::printf("friend list of %d friends (%d rows in the list)\n", friends,
                main.超级列表框_好友列表.rowCount());
    // With a screen reader's bus the window system's accessibility bridge is
    // on, and every change of a shown list is announced on it.
    std::printf("  accessibility bridge   %s\n", QAccessible::isActive() ? "on" : "off");
    std::printf("  curl download          %8.1f ms (median of %d)\n", curlMs, rounds);
    std::printf("  the assistant's download alone %6.1f ms (median of %d)\n", median(downloads),
                rounds);
    std::printf("  fetchFriendList        %8.1f ms (median of %d)  = %.2f x the download\n", oursMs,
                rounds, curlMs > 0 ? oursMs / curlMs : 0);
    std::printf("  longest event-loop stall %6.1f ms\n", stall);
    // A reload as the menu's 刷新 runs it: the list cleared, loaded again and
    // drawn (the events the load left behind, painting among them).
    std::vector<double> reloads;
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        reloadFriendList(main);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        reloads.push_back(msSince(start));
    }
    std::printf("  reload, window drawn   %8.1f ms (median of %d)\n", median(reloads), rounds);
    // A player reloads minutes after the last load, not right after it. Some
    // hosts take a guest's freed memory back within seconds, and touching it
    // again then costs about 1.4 ms a megabyte: what a load frees and takes
    // anew shows here.
    std::vector<double> paused;
    for (int round = 0; round < rounds; ++round) {
        std::this_thread::sleep_for(kPause);
        const auto start = Clock::now();
        fetchFriendList(main);
        paused.push_back(msSince(start));
    }
    std::printf(
        "  fetchFriendList after %lld s idle %5.1f ms (median of %d)  = %.2f x the download\n",
        static_cast<long long>(kPause.count()), median(paused), rounds,
        curlMs > 0 ? median(paused) / curlMs : 0);
    // The housekeeping timer hands free memory back every 200 ms.
    const auto trimmed = Clock::now();
    trimWorkingSet();
    const double trimMs = msSince(trimmed);
    const auto trimmedAgain = Clock::now();
    trimWorkingSet();
    std::printf("  working-set trim with the list loaded: %.1f ms, then %.1f ms\n", trimMs,
                msSince(trimmedAgain));
    // The benchmark's own buffer for the download alone is no part of the
    // assistant's memory; it was present for every peak.
    const double ownMb = static_cast<double>(room.capacity()) / (1024 * 1024);
    std::printf("  memory: %.0f MB signed in, peak %.0f MB after the first load, peak %.0f MB "
                "after %d loads\n",
                signedInMb, peakAfterFirst - ownMb, statusMegabytes("VmHWM:") - ownMb, rounds);
}

void scanFigures(MainWindow& main, int friends, int latencyMs) {
    WorldProcess world(VOXA_WORLD,
                       {"--speed", "0", "--friends", std::to_string(friends), "--seed", "3",
                        "--latency-ms", std::to_string(latencyMs), "--lifetime", "3600"});
    if (world.url().empty())
        return;
    {
        // Cars that have stood long enough to be listed.
        httplib::Client direct("127.0.0.1", world.port());
        direct.Post("/world/advance?minutes=600", "", "text/plain");
    }
    if (!signIn(world.url())) {
        std::fprintf(stderr, "cannot sign in\n");
        return;
    }
    fetchFriendList(main);
    std::printf("scan of %lld friends, %d ms per reply\n",
                static_cast<long long>(programState().friendCount), latencyMs);
    std::vector<ListRow> oneAtATime;
    double oneAtATimeMs = 0;
    for (int inFlight : {1, 4, 8}) {
        setPagesInFlight(inFlight);
        main.按钮_开始扫描.setCaption(utf8ToLocal("开始扫描"));
        main.编辑框_举报数量.setText("999999");
        const auto start = Clock::now();
        pressScanButton(main);
        const double took = msSince(start);
        const std::vector<ListRow>& rows = main.超级列表框_搜索车辆.rows();
        bool same = true;
        if (inFlight == 1) {
            oneAtATime = rows;
            oneAtATimeMs = took;
        } else {
            same = rows.size() == oneAtATime.size();
            for (size_t r = 0; same && r < rows.size(); ++r)
                same = rows[r].cells == oneAtATime[r].cells && rows[r].icon == oneAtATime[r].icon;
        }
        std::printf("  N = %d  %9.1f ms  %5zu rows  %5.2f x faster than N = 1%s\n", inFlight, took,
                    rows.size(), took > 0 ? oneAtATimeMs / took : 0,
                    inFlight == 1 ? "" : (same ? ", rows identical" : ", ROWS DIFFER"));
    }
    setPagesInFlight(4);
}

} // namespace

int main(int argc, char** argv) {
    int friends = 99999, scanFriends = 2000, latencyMs = 20, rounds = 3;
    bool eachRound = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--each-round") == 0) {
            eachRound = true;
            continue;
        }
        if (i + 1 >= argc)
            break;
        const std::string name = argv[i];
        const int value = std::atoi(argv[++i]);
        if (name == "--friends")
            friends = value;
        else if (name == "--scan-friends")
            scanFriends = value;
        else if (name == "--latency-ms")
            latencyMs = value;
        else if (name == "--rounds")
            rounds = std::max(value, 1);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QtRuntime runtime;
    createProgramState();
    auto window = OpenWindow<MainWindow>::open();
    if (!window)
        return 1;
    window->window().show();
    QCoreApplication::processEvents();
    if (friends > 0)
        friendListFigures(window->form(), friends, rounds, eachRound);
    if (scanFriends > 0)
        scanFigures(window->form(), scanFriends, latencyMs);
    window.reset();
    releaseGlobals();
    return 0;
}
