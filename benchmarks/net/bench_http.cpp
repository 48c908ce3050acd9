/*
 * Times the program's own HTTP client, httpRequest, against libcurl on a loopback server, for a
 * small GET page, a 200 KiB GET and a short form POST. The server is one static instance, started
 * on the first call to loopback() before any timed loop and shared by every benchmark. Each
 * benchmark checks its reply and marks the run skipped when the reply is empty or short. The
 * libcurl cases reuse one easy handle per benchmark and share their timed loop through
 * performRounds.
 */
#include <benchmark/benchmark.h>
#include <chrono>
#include <curl/curl.h>
#include <httplib.h>
#include <memory>
#include <string>
#include <thread>

#include "net/http.h"

namespace {

// A loopback server for the whole run: a small page, a catalogue-sized script
// and a form target. It sends without delay: with Nagle's algorithm a reply
// written as headers and body waits for the client's delayed acknowledgement,
// and the figures would measure that wait instead of the client.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.set_tcp_nodelay(true);
        server_.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<lot code=\"0\" money=\"1000\"/>", "text/html");
        });
        server_.Get("/catalogue", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(200 * 1024, 'c'), "text/javascript");
        });
        // The reply carries the length of the received body, so a caller can see that the whole
        // form arrived.
        server_.Post("/action", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("code=\"0\" len=\"" + std::to_string(req.body.size()) + "\"",
                            "text/html");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop ends listen_after_bind so the thread can be joined; for the static instance this
    // happens at program exit.
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }
    std::string url(const char* path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Function-local static: it is built on the first call and shared by every benchmark after that.
LoopbackServer& loopback() {
    static LoopbackServer server;
    return server;
}

void getPage(benchmark::State& state) {
    std::string url = loopback().url("/page");
    for (auto _ : state) {
        std::string body = httpRequest(url);
        if (body.empty())
            state.SkipWithError("empty reply");
        benchmark::DoNotOptimize(body);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(getPage)->UseRealTime();

void getCatalogue(benchmark::State& state) {
    std::string url = loopback().url("/catalogue");
    for (auto _ : state) {
        std::string body = httpRequest(url);
        // Any size other than exactly 200 KiB counts as short, a longer reply included.
        if (body.size() != 200 * 1024)
            state.SkipWithError("short reply");
        // Bytes accumulate across iterations through bytes_processed, which gives a throughput
        // figure beside the request rate.
        state.SetBytesProcessed(state.bytes_processed() + static_cast<int64_t>(body.size()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(getCatalogue)->UseRealTime();

void postForm(benchmark::State& state) {
    std::string url = loopback().url("/action");
    std::string body = "uin=10001&friend=10002&carid=3&parkid=2&verify=abcd";
    for (auto _ : state) {
        std::string reply = httpRequest(url, "POST", body);
        if (reply.empty())
            state.SkipWithError("empty reply");
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(postForm)->UseRealTime();

// libcurl on its own, for comparison: one easy handle reused for every
// request (so one kept-alive connection, as the assistant's client keeps),
// the body collected into a string.
struct EasyFree {
    // Lets unique_ptr release the handle with curl_easy_cleanup.
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

// libcurl's write callback appends each chunk to the string given as WRITEDATA. Returning size *
// count tells libcurl that the whole chunk was taken; any other count aborts the transfer.
size_t collect(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// The handle holds body by address, so body must outlive every perform on it; both callers keep it
// in the same scope as the handle.
std::unique_ptr<CURL, EasyFree> curlHandle(const std::string& url, std::string& body) {
    std::unique_ptr<CURL, EasyFree> easy(curl_easy_init());
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &body);
    return easy;
}

// The benchmark's rounds on a prepared handle.
void performRounds(benchmark::State& state, CURL* easy, std::string& reply) {
    for (auto _ : state) {
        // Cleared each round, so the emptiness check sees only this round's reply.
        reply.clear();
        if (curl_easy_perform(easy) != CURLE_OK || reply.empty())
            state.SkipWithError("empty reply");
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations());
}

void curlGetPage(benchmark::State& state) {
    std::string reply;
    auto easy = curlHandle(loopback().url("/page"), reply);
    performRounds(state, easy.get(), reply);
}
BENCHMARK(curlGetPage)->UseRealTime();

void curlPostForm(benchmark::State& state) {
    std::string reply;
    auto easy = curlHandle(loopback().url("/action"), reply);
    const std::string body = "uin=10001&friend=10002&carid=3&parkid=2&verify=abcd";
    // POSTFIELDS keeps a pointer to body's characters rather than a copy, so body must live
    // through all rounds. Setting it also turns the request into a POST.
    curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    performRounds(state, easy.get(), reply);
}
BENCHMARK(curlPostForm)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
