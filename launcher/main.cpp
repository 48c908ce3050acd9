// voxa-launcher: the front of the single-file edition. It runs the runtime
// carried in the payload appended to its own file.

#include "launcher/embedded_image.h"
#include "launcher/launcher.h"

int main() {
    return runLauncher(embeddedProgramImage());
}
