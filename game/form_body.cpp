/*
 * FormBody appends name=value pairs to one string, putting "&" before every pair but the first.
 * Typed values pass through percentEncode on the way in.
 */
#include "game/form_body.h"

#include "text/hex.h"

void FormBody::addName(std::string_view name) {
    if (!text_.empty())
        text_.push_back('&');
    text_.append(name);
    text_.push_back('=');
}

FormBody& FormBody::add(std::string_view name, std::string_view value) {
    addName(name);
    text_.append(value);
    return *this;
}

FormBody& FormBody::addTyped(std::string_view name, std::string_view value) {
    addName(name);
    text_.append(encodeTypedValue(value));
    return *this;
}

std::string encodeTypedValue(std::string_view value) {
    return percentEncode(value, "%&+=");
}

std::string percentEncode(std::string_view value, std::string_view characters) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        // Bytes not listed pass unchanged. No GBK trail byte (0x40 and above) equals these ASCII
        // marks, so a Chinese character is never split.
        if (characters.find(c) == std::string_view::npos) {
            out.push_back(c);
            continue;
        }
        out.push_back('%');
        // "&" (0x26) becomes "%26".
        out += hexText(std::string_view(&c, 1));
    }
    return out;
}
