// The host calls under signals: a call that a signal cuts short is made again,
// so a signal never fails a file operation.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/host_call.h"

namespace {

int Ticks[2];

// Installed without SA_RESTART, so a blocked read ends with EINTR.
void Tick(int) {
    const int saved = errno;
    (void)!::write(Ticks[1], "t", 1);
    errno = saved;
}

// The writer waits for twenty ticks of a timer running every millisecond
// while the reader blocks: the read is cut short again and again before the
// bytes come.
TEST(HostCalls, AReadCutShortBySignalsIsMadeAgainUntilItsBytesCome) {
    ASSERT_EQ(::pipe(Ticks), 0);
    int data[2];
    ASSERT_EQ(::pipe(data), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Its own ends of the pipes closed, so that a reader gone gives it an end.
        ::close(Ticks[1]);
        ::close(data[0]);
        char tick;
        for (int k = 0; k < 20; ++k)
            if (::read(Ticks[0], &tick, 1) != 1) _exit(1);
        _exit(::write(data[1], "hello", 5) == 5 ? 0 : 2);
    }
    ::close(data[1]); // the child's alone: a child gone without writing ends the read
    struct sigaction tick = {};
    struct sigaction before = {};
    tick.sa_handler = Tick;
    ASSERT_EQ(::sigaction(SIGALRM, &tick, &before), 0);
    const itimerval every{{0, 1000}, {0, 1000}}, off{};
    ASSERT_EQ(::setitimer(ITIMER_REAL, &every, nullptr), 0);
    char got[6] = {};
    const ssize_t n = HostReadAll(data[0], got, 5);
    const int error = errno;
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &before, nullptr);
    ::close(Ticks[1]);
    int status = -1;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_EQ(n, 5) << "errno " << error;
    EXPECT_EQ(std::string(got), "hello");
    EXPECT_EQ(status, 0);
    for (int fd : {Ticks[0], data[0]})
        ::close(fd);
}

} // namespace
