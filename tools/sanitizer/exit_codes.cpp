// Linked into every program of a sanitizer build (the editor, the tests, the
// tools): the sanitizers end a process with exit codes of their own, so that
// a report is never taken for an exit code the program gives itself — 1 is
// the editor's orderly end, a finding of `vfedit check` and the scenario
// tests' RemovalFound::Unexplained. Options given in the environment are
// read after these and win for the flags they name.

extern "C" __attribute__((used, visibility("default"))) const char *__asan_default_options() {
    return "exitcode=71";
}

extern "C" __attribute__((used, visibility("default"))) const char *__ubsan_default_options() {
    return "exitcode=72:print_stacktrace=1";
}
