#include "game/verification_code.h"

#include <utility>

#include "image/state.h"

namespace {

CodeReader& codeReader() {
    static CodeReader reader;
    return reader;
}

} // namespace

void setCodeReader(CodeReader reader) {
    codeReader() = std::move(reader);
}

std::string askVerificationCode(const std::string& command) {
    std::string& code = programState().lastActionCode;
    // No code left over from the request before stands in for this one.
    code.clear();
    if (codeReader())
        code = codeReader()(command);
    return code;
}
