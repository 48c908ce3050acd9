#pragma once

#include <string>
#include <string_view>

// The digests of the platform's sign-in page, which the assistant sends and
// the substitute world checks. Like the page's script, every character of a
// text feeds the low 8 bits of its UTF-16 code to MD5, so the UTF-8 input is
// read as characters first.

// MD5 of the text, 32 upper-case hexadecimal digits.
std::string md5Upper(std::string_view utf8);

// MD5 of the text, then twice more of the 16-byte digest; upper-case hex.
std::string md5Thrice(std::string_view utf8);

// What the sign-in form sends as "p": md5(md5Thrice(password) + CODE), given
// the stored md5Thrice of the password.
std::string loginHash(std::string_view passwordDigest, std::string_view code);
