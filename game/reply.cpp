/*
 * Converts a received UTF-8 body to GBK once, on arrival, then answers every lookup by searching
 * that converted text, so the markers and names passed in must already be GBK.
 */
#include "game/reply.h"

#include "text/encoding.h"
#include "text/entities.h"
#include "text/fields.h"

GameReply::GameReply(std::string utf8Body) : text_(utf8BufferToLocal(std::move(utf8Body))) {}

bool GameReply::contains(std::string_view gbkText) const {
    return findMarker(text_, gbkText) != std::string_view::npos;
}

std::string GameReply::attribute(std::string_view name) const {
    return attributeOf(text_, name);
}

std::string GameReply::message() const {
    return decodeHexEntities(attribute("message"));
}

// With name "money" and a record holding money="12", the marker is money=" and the result is 12.
std::string attributeOf(std::string_view record, std::string_view name) {
    std::string start(name);
    start += "=\"";
    return textBetween(record, start, "\"");
}
