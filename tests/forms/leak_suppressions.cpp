// Leaks that the leak checker of the sanitizer build should not report: the
// font cache that fontconfig builds for the process-wide QApplication is never
// freed, and it is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
