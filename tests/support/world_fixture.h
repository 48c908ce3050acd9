#pragma once

#include <cstdint>
#include <httplib.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "world/server.h"

// An HTTP client for the world's tests that keeps the cookies the world sets,
// as the assistant's cookie store does.
class GameClient {
public:
    // keepAlive: one connection for all requests, as the assistant's client
    // does; otherwise a connection per request.
    explicit GameClient(int port, bool keepAlive = false);

    // Reply body, or empty when the request failed; status() tells the status.
    std::string get(const std::string& path);
    std::string post(const std::string& path, const std::string& body);
    int status() const { return status_; }
    void setReadTimeout(int seconds) { client_.set_read_timeout(seconds, 0); }

    // Fetches a picture and signs in with the password and the typed code.
    bool signIn(const std::string& uin, const std::string& password,
                const std::string& typedCode = "ABCD");

private:
    std::string finish(const httplib::Result& result);
    httplib::Headers headers() const;

    httplib::Client client_;
    std::map<std::string, std::string> cookies_;
    int status_ = 0;
};

// The login form as the login page sends it, with the account, the hash and
// the code as given: untrimmed, as a player may type them.
std::string loginBody(const std::string& uin, const std::string& hash, const std::string& code);

// The value of the first name="..." in text; empty when there is none.
std::string attribute(const std::string& text, const std::string& name);

// Every piece of text from an occurrence of open up to the next close.
std::vector<std::string> records(const std::string& text, const std::string& open,
                                 const std::string& close);

// A connection to the world's port from `from`, any address of 127.0.0.0/8,
// so that one test can be several clients; -1 when it cannot be made. The
// caller closes it.
int connectFrom(const char* from, int port);

// Connections that send the start of a request's headers and then nothing
// more, as stalled clients do; the caller closes them.
std::vector<int> hangingClients(int port, int count);

// What a test world is made of: a fixed seed, a stopped clock, the demo
// player 100001 with the password "secret"; test mode on a free loopback
// port, with sign-ins that never end.
world::WorldSetup testWorldSetup(int friends = 6, uint64_t seed = 7);
world::ServerOptions testServerOptions(int challengeEvery = 0);

// A world of its own for one test, made of the above.
struct RunningWorld {
    explicit RunningWorld(int friends = 6, int challengeEvery = 0, uint64_t seed = 7);
    RunningWorld(const world::WorldSetup& setup, const world::ServerOptions& options);

    GameClient signedIn(const std::string& uin = "100001");
    void advance(int64_t minutes);
    // Replaces the faults in force (rules as --fault takes them; none clears
    // them) through POST /world/fault; false when the world refused them.
    bool setFaults(const std::vector<std::string>& rules);
    // One figure of GET /world/stats for the player; -1 when the world has
    // no such line for it.
    int64_t stat(const std::string& uin, const std::string& name);

    std::unique_ptr<world::WorldServer> server;
    int port = -1;
};
