#include "tui/terminal.h"

#include <poll.h>

namespace {

// Stands in until a backend is chosen: shows nothing, and ends the program at
// the first key wait rather than waiting for a key that cannot come.
struct NoTerminal final : Terminal {
    void Show(const ScreenState &) override {}
    std::uint16_t ReadKeyWord(const ScreenState &) override { EndProgram(1); }
    void Beep() override {}
    void Finish(const ScreenState &, int) override {}
};

NoTerminal Nothing;
Terminal *Current = &Nothing;

void FinishTerminal(int exitCode) {
    Terminal *t = Current;
    Current = &Nothing; // an end during Finish must not come back here
    t->Finish(Screen, exitCode);
}

void WriteLineOnConsole(std::string_view line) {
    WriteLine(line);
}

} // namespace

bool Terminal::WaitBeside(int fd, int ms) {
    pollfd ready{fd, POLLIN, 0};
    ::poll(&ready, 1, ms);
    return false;
}

void Terminal::EndAsSignalled() {
    EndProgram(1);
}

void UseTerminal(Terminal *terminal) {
    Current = terminal ? terminal : &Nothing;
    InstallProgramStop({WriteLineOnConsole, FinishTerminal});
}

Terminal *CurrentTerminal() {
    return Current;
}
