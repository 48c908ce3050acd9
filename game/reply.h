#pragma once

#include <string>
#include <string_view>
#include <utility>

// A reply of the game server. The server answers in UTF-8; the reply is
// converted to GBK once, on arrival, and every value is cut from that text by
// its attribute marker: the name, "=" and a double quote, up to the next
// double quote. A failed request is an empty reply, in which every value is
// empty.
class GameReply {
public:
    GameReply() = default;
    // The body as received (UTF-8); its buffer is reused for the text (see
    // utf8BufferToLocal), so a received body is best moved in.
    explicit GameReply(std::string utf8Body);

    const std::string& text() const { return text_; }
    // Hands the text over, for a reader that frees it as soon as it is done.
    std::string takeText() && { return std::move(text_); }
    bool empty() const { return text_.empty(); }
    bool contains(std::string_view gbkText) const;

    // The first value of an attribute anywhere in the reply.
    std::string attribute(std::string_view name) const;

    // The game's result code: the first "code" value, "0" meaning success.
    std::string code() const { return attribute("code"); }
    bool succeeded() const { return code() == "0"; }
    // The code of the reply's VOXAHOME element, which asks for a
    // verification code.
    std::string homeCode() const { return attribute("VOXAHOME code"); }
    // What a successful command earned.
    std::string money() const { return attribute("money"); }
    std::string expadd() const { return attribute("expadd"); }
    // The game's words on a refusal, with its character references decoded.
    std::string message() const;

private:
    std::string text_;
};

// The value of an attribute in one record of a reply: the text between
// name + "=\"" and the next double quote; empty when the record lacks it.
std::string attributeOf(std::string_view record, std::string_view name);
