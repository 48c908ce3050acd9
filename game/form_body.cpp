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
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
        case '%':
            out.append("%25");
            break;
        case '&':
            out.append("%26");
            break;
        case '+':
            out.append("%2B");
            break;
        case '=':
            out.append("%3D");
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}
