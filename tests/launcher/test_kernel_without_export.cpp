// A loadable module that lacks the kernel's export.
extern "C" int notTheKernelExport() {
    return 0;
}
