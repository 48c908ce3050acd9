#pragma once

#include <string>
#include <string_view>

// A game request body: form fields joined by "&" in GBK. Values go as they
// stand, except that a value the player typed has "%", "&", "+" and "="
// percent-encoded, so that it can neither end its field nor add one.
class FormBody {
public:
    // A constant or a value the program made itself (numbers, digests,
    // addresses that are already encoded).
    FormBody& add(std::string_view name, std::string_view value);

    // A value the player typed: account numbers, codes, words, messages.
    FormBody& addTyped(std::string_view name, std::string_view value);

    const std::string& text() const { return text_; }

private:
    void addName(std::string_view name);
    std::string text_;
};

// The percent-encoding that addTyped applies.
std::string encodeTypedValue(std::string_view value);

// The value with each byte listed in `characters` written as "%XX".
std::string percentEncode(std::string_view value, std::string_view characters);
