#include "world/server.h"

#include <chrono>
#include <sys/socket.h>
#include <thread>

#include "world/control_paths.h"
#include "world/handler_support.h"
#include "world/handlers_game.h"
#include "world/handlers_login.h"
#include "world/handlers_market.h"
#include "world/handlers_news.h"
#include "world/pages.h"
#include "world/player_stats.h"

namespace world {

namespace {

// Workers for the connections, each serving one at a time: an assistant
// reading 32 pages ahead keeps that many connections open, and whatever one
// address holds (at most ConnectionLimits::connectionsPerAddress) leaves the
// rest to the others.
constexpr size_t kWorkers = 64;
// A request's headers arrive at once from any real client; one that stalls
// gives its worker back after this long, and one that trickles in gives it
// back at the request's deadline (see world/guarded_server.h).
constexpr time_t kReadTimeoutSeconds = 3;
constexpr int kListenBacklog = 128;
constexpr size_t kRequestsPerConnection = 10000;

} // namespace

WorldServer::WorldServer(const WorldSetup& setup, const ServerOptions& options)
    : state_(setup, options) {
    server_.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    server_.set_payload_max_length(options.maxBody);
    server_.set_read_timeout(kReadTimeoutSeconds, 0);
    server_.set_write_timeout(10, 0);
    server_.set_keep_alive_timeout(5);
    server_.set_keep_alive_max_count(kRequestsPerConnection);
    // A reply goes out as headers and body: without this the body waits for
    // the client's delayed acknowledgement of the headers, some 40 ms.
    server_.set_tcp_nodelay(true);
    server_.set_socket_options([this](socket_t sock) {
        int on = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        listenSocket_ = sock;
    });
    // The test mode's clock and fault controls answer at once and whole.
    auto latency = std::chrono::milliseconds(options.latencyMs);
    server_.set_post_routing_handler(
        [this, latency](const httplib::Request& req, httplib::Response& res) {
            if (req.path.starts_with(kControlPrefix))
                return;
            if (latency.count() > 0)
                std::this_thread::sleep_for(latency);
            if (auto fault = state_.faults.pick(req.target))
                state_.faults.apply(*fault, req, res);
        });
    server_.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            res.status = 500;
            sendMarkup(res, codePage("-1000", "服务器忙，请稍后再试。"));
        });
    addLoginHandlers(server_, state_);
    addGameHandlers(server_, state_);
    addMarketHandlers(server_, state_);
    addNewsHandlers(server_, state_);
    if (options.testMode) {
        addFaultControl(server_, state_.faults);
        addStatsControl(server_, state_);
    }
}

WorldServer::~WorldServer() {
    stop();
}

int WorldServer::bind() {
    const std::string& host = state_.options.host;
    if (state_.options.port == 0)
        port_ = server_.bind_to_any_port(host);
    else
        port_ = server_.bind_to_port(host, state_.options.port) ? state_.options.port : -1;
    // The library listens with a queue of five; a second listen() on the
    // bound socket lengthens it, so that a burst of connections is not refused.
    if (port_ > 0 && listenSocket_ >= 0)
        ::listen(listenSocket_, kListenBacklog);
    return port_;
}

void WorldServer::run() {
    server_.listen_after_bind();
}

void WorldServer::start() {
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Requests made right after start() must find the server listening.
    for (int i = 0; i < 500 && !server_.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void WorldServer::stop() {
    state_.faults.stop();
    server_.stop();
    if (thread_.joinable())
        thread_.join();
}

} // namespace world
