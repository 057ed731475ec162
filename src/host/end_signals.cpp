/*
 * Blocks a set of signals for an object's lifetime by way of a saved mask, and sets two others to
 * be ignored process-wide.
 */
#include "host/end_signals.h"

namespace {

constexpr int EndSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2};

} // namespace

HeldEndSignals::HeldEndSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : EndSignals)
        sigaddset(&held, signal);
    // Before receives the old mask, so the end of a nested holder restores one that still blocks
    // these.
    sigprocmask(SIG_BLOCK, &held, &Before);
}

// One that came meanwhile acts here and ends the program.
HeldEndSignals::~HeldEndSignals() {
    sigprocmask(SIG_SETMASK, &Before, nullptr);
}

namespace {

void IgnoreSignal(int signal) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(signal, &ignore, nullptr);
}

} // namespace

void IgnoreFileSizeSignal() {
    IgnoreSignal(SIGXFSZ);
}

void IgnoreBrokenPipeSignal() {
    IgnoreSignal(SIGPIPE);
}
