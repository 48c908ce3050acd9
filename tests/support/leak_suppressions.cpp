// Leaks the sanitizer build's leak checker should not report: the font cache
// that fontconfig builds for the process-wide QApplication is never freed, and
// it is not ours to free. Add this file to the sources of a widget test
// program (it is not part of the support library, so that a program holds
// exactly one definition).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
