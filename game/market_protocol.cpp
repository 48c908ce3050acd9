#include "game/market_protocol.h"

#include "game/commands_protocol.h"
#include "game/form_body.h"
#include "text/encoding.h"

std::string carLogoPath(std::string_view model) {
    return std::string(kMarketFilesFolder) + "logo/" + std::string(model) + "_002.png";
}

std::string carPicturePath(std::string_view model, std::string_view colour) {
    return std::string(kMarketFilesFolder) + "cars/" + std::string(model) + "_" +
           std::string(colour) + "_002.png";
}

std::string buyCarBody(std::string_view model, std::string_view colour) {
    return FormBody().add("cmd", "105").add("carno", model).add("carcolor", colour).text();
}

std::string exchangeCarBody(std::string_view model, std::string_view colour,
                            std::string_view carid) {
    // The car id comes from a list cell the game filled: it may not add fields.
    return FormBody()
        .add("cmd", "107")
        .add("carno", model)
        .add("carcolor", colour)
        .addTyped("carid", carid)
        .text();
}

std::string orderOutcomeText(const GameReply& reply, bool exchange, std::string_view modelName) {
    if (!reply.succeeded()) {
        // Without the game's words (no reply, or an unreadable one) the box
        // would stand empty.
        std::string message = reply.message();
        return message.empty() ? systemBusyText() : message;
    }
    return utf8ToLocal(exchange ? "更换一架[" : "购买一架[") + std::string(modelName) +
           utf8ToLocal("]成功！");
}
