#include "world/server.h"

#include <chrono>

#include "world/handler_support.h"
#include "world/handlers_game.h"
#include "world/handlers_login.h"
#include "world/handlers_market.h"
#include "world/handlers_news.h"
#include "world/pages.h"

namespace world {

WorldServer::WorldServer(const WorldSetup& setup, const ServerOptions& options)
    : state_(setup, options) {
    server_.set_payload_max_length(options.maxBody);
    server_.set_read_timeout(10, 0);
    server_.set_write_timeout(10, 0);
    server_.set_keep_alive_timeout(2);
    server_.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            res.status = 500;
            sendMarkup(res, codePage("-1000", "服务器忙，请稍后再试。"));
        });
    addLoginHandlers(server_, state_);
    addGameHandlers(server_, state_);
    addMarketHandlers(server_, state_);
    addNewsHandlers(server_, state_);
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
    server_.stop();
    if (thread_.joinable())
        thread_.join();
}

} // namespace world
