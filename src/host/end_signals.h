// The end signals of a command run from the command line or from cron
// (SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2) end it at once, as
// they end any command; the kernel lets go of its locks and kills the
// description reader's child with it (host/bounded_child.h). What must go in
// whole holds them for its scope (HeldEndSignals): one that comes meanwhile
// waits, and ends the program as soon as the scope is left, so that a write
// is never cut short by it and what the scope appends goes in whole or not
// at all. A signal the program had blocked already stays blocked.
//
// A write past the file-size limit (`ulimit -f`) would kill the program with
// SIGXFSZ in the middle of a record; with it ignored the write fails as on a
// full disk, and the DOS layer takes back what of the record landed. A write
// to a pipe whose reader has gone would kill it with SIGPIPE wherever it
// stands; with that ignored the write fails (EPIPE), and a command says so
// and ends as it would on a full disk.
#pragma once

#include <signal.h>

class HeldEndSignals {
  public:
    HeldEndSignals();
    HeldEndSignals(const HeldEndSignals &) = delete;
    HeldEndSignals &operator=(const HeldEndSignals &) = delete;
    ~HeldEndSignals();

  private:
    sigset_t Before;
};

void IgnoreFileSizeSignal();
void IgnoreBrokenPipeSignal();
