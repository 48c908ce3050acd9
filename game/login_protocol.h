#pragma once

#include <string>
#include <string_view>

// What the login server expects: the password digests of its login page, the
// login form and the test for success. Texts are GBK.

// The login server's paths: the verification code's picture, which starts a
// sign-in, and the login form.
inline constexpr const char* kCodePicturePath = "/getimage";
inline constexpr const char* kLoginPath = "/login";

// The login page's triple MD5 of a GBK password (text/digest.h): what the
// account store keeps instead of the password.
std::string passwordDigest(std::string_view password);

// The "p" field from the stored digest: md5(digest + upper-cased code), the
// code trimmed of spaces first.
std::string loginHashFromDigest(std::string_view passwordDigest, std::string_view code);

// The address of the platform's login-success page, percent-encoded as the
// "u1" field carries it.
std::string loginSuccessAddress(std::string_view imageServerUrl);

// The "/login" form: account and code trimmed and as typed, the hash as given.
std::string buildLoginBody(std::string_view successAddress, std::string_view account,
                           std::string_view passwordHash, std::string_view code);

// The reply is read byte for byte as GBK and succeeds when it says "登陆成功".
bool isLoginSuccess(std::string_view reply);
