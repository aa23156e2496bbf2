// Linked into the test programs that draw through Mesa (see hoop_add_test's GL option): the
// software rasteriser keeps allocations for the process's life behind frames the leak checker
// cannot walk, so leak checking is off for these programs only. Other sanitizer checks stay on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
