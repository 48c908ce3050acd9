/*
 * Keeps the four service base URLs in one function-local static that start-up sets; each URL
 * builder reads it and appends the path to its base.
 */
#include "game/services.h"

namespace {

ServiceAddresses& stored() {
    static ServiceAddresses addresses;
    return addresses;
}

std::string join(const std::string& base, std::string_view path) {
    return base + std::string(path);
}

} // namespace

const ServiceAddresses& serviceAddresses() {
    return stored();
}

void setServiceAddresses(const ServiceAddresses& addresses) {
    stored() = addresses;
}

std::string loginServerUrl(std::string_view path) {
    return join(stored().loginServer, path);
}
std::string gameServerUrl(std::string_view path) {
    return join(stored().gameServer, path);
}
std::string imageServerUrl(std::string_view path) {
    return join(stored().imageServer, path);
}
std::string catalogueServerUrl(std::string_view path) {
    return join(stored().catalogueServer, path);
}
