#pragma once

#include <string>
#include <string_view>

#include "game/reply.h"

// The car market's requests and texts. Texts are GBK.

// The folder of the market's files: the catalogue script, the logos and the
// car pictures.
inline constexpr const char* kMarketFilesFolder = "/voxahome_v2/parker/";
// Where the catalogue script lies on the catalogue server.
inline constexpr const char* kCatalogueScriptPath = "/voxahome_v2/parker/js/cars.js";
inline constexpr const char* kNewCarPath = "/cgi-bin/parker_user_newcar";

// The image server's pictures of a model: its logo, and the car in a colour.
std::string carLogoPath(std::string_view model);
std::string carPicturePath(std::string_view model, std::string_view colour);

// The bodies of a purchase and of an exchange that gives away car `carid`.
std::string buyCarBody(std::string_view model, std::string_view colour);
std::string exchangeCarBody(std::string_view model, std::string_view colour,
                            std::string_view carid);

// What the player is told after an order: "购买一架[name]成功！" (or
// "更换一架[…" for an exchange) on success, else the game's own explanation,
// or systemBusyText() when the reply has none.
std::string orderOutcomeText(const GameReply& reply, bool exchange, std::string_view modelName);
