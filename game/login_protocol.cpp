/*
 * Turns what the player types into what the login server expects: a stored digest of the password,
 * a per-sign-in hash of that digest and the code, the form body, and the test of the reply. Typed
 * texts arrive in the local encoding and are converted to UTF-8 before any hashing.
 */
#include "game/login_protocol.h"

#include "game/form_body.h"
#include "text/digest.h"
#include "text/encoding.h"
#include "text/support.h"

std::string passwordDigest(std::string_view password) {
    return md5Thrice(localToUtf8(password));
}

std::string loginHashFromDigest(std::string_view digest, std::string_view code) {
    return loginHash(digest, localToUtf8(trimSpaces(code)));
}

std::string loginSuccessAddress(std::string_view imageServerUrl) {
    return percentEncode(std::string(imageServerUrl) + "/voxahome_v2/parker/loginok.html?ret=1",
                         ":/?=");
}

std::string buildLoginBody(std::string_view successAddress, std::string_view account,
                           std::string_view passwordHash, std::string_view code) {
    return FormBody()
        .add("u1", successAddress)
        .add("fp", "loginerroralert")
        .add("h", "1")
        .addTyped("u", trimSpaces(account))
        .add("p", passwordHash)
        .addTyped("verifycode", trimSpaces(code))
        .add("aid", "15000101")
        .add("from_ui", "1")
        .text();
}

bool isLoginSuccess(std::string_view reply) {
    // Built once in the local encoding. The reply is searched byte for byte and never decoded, so
    // the UTF-8 literal must be converted before the search can match.
    static const std::string success = utf8ToLocal("登陆成功");
    return reply.find(success) != std::string_view::npos;
}
