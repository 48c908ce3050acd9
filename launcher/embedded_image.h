#pragma once

// The assistant's program image, built into the program as a section of its
// own (".voxa_image") so that tools can find it in the file as well.
const void* embeddedProgramImage();
