#include <cstdio>
#include <string>

#include "image/program_image.h"
#include "image/program_windows.h"
#include "launcher/embedded_image.h"
#include "ui/assistant.h"

int main(int argc, char** argv) {
    // The windows come from the program image built into the program (the
    // single-file edition hands its own to runAssistant instead).
    if (std::string damage = useProgramImage(programImageAt(embeddedProgramImage()));
        !damage.empty()) {
        std::fprintf(stderr, "voxa-assistant: the built-in program image: %s\n", damage.c_str());
        return 1;
    }
    return runAssistant(argc, argv);
}
