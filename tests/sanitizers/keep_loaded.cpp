// Linked into the sanitizer build's programs only. Libraries opened at run time (the GL
// driver and its compiler, D-Bus) stay mapped until exit: LeakSanitizer then still sees their
// globals, so what those reach is not reported, and what they really leak has named frames
// instead of "<unknown module>".
extern "C" int dlclose(void*) {
    return 0;
}
