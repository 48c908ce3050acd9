#pragma once

#include <string>
#include <string_view>

// Where the game's four services live: base URLs ("http://host:port", no
// trailing slash). They are settings of the program, given at start-up.
struct ServiceAddresses {
    std::string loginServer;
    std::string gameServer;
    std::string imageServer;
    std::string catalogueServer;
};

const ServiceAddresses& serviceAddresses();
void setServiceAddresses(const ServiceAddresses& addresses);

// Full URLs of a path on each service.
std::string loginServerUrl(std::string_view path);
std::string gameServerUrl(std::string_view path);
std::string imageServerUrl(std::string_view path);
std::string catalogueServerUrl(std::string_view path);
