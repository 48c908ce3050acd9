#include "game/form_body.h"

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
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (characters.find(c) == std::string_view::npos) {
            out.push_back(c);
            continue;
        }
        auto byte = static_cast<unsigned char>(c);
        out.push_back('%');
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0x0F]);
    }
    return out;
}
