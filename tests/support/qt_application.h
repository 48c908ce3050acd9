#pragma once

// The one QApplication of a widget test program, created on first use on the
// offscreen platform (unless QT_QPA_PLATFORM says otherwise). It lives until
// the process ends.
void ensureQtApplication();
