// box_probe: a helper in the serving mode (host/child_server.h) whose children
// stand for a reader subverted by its upload: each tries one way out of its
// box and says what the kernel answered, "done" when it got through, else the
// error's name. Built like the reader, with the reader's own set-up.
//
//   box_probe --serve
//
// A child's arguments: the way, then its paths. The ways:
//   tty                 open /dev/tty
//   tiocsti             push a key into the terminal that is descriptor 3
//   write-terminal      write to the terminal that is descriptor 3
//   ptrace              attach to its parent (the editor)
//   memory              open its parent's memory (/proc/PID/mem)
//   vm-write            write into its parent's memory (process_vm_writev)
//   kill                signal its parent (SIGCONT)
//   sigio               have the kernel signal its parent (F_SETOWN on its pipe)
//   sibling             a child given to its parent, out of its group (CLONE_PARENT)
//   write FILE          open FILE for writing
//   truncate FILE       cut FILE to nothing
//   rename FILE TO      rename FILE to TO
//   unlink FILE         erase FILE
//   link FILE TO        a hard link TO of FILE
//   symlink FILE TO     a symbolic link TO to FILE
//   chmod FILE          take FILE's permissions away
//   mkdir DIR           make DIR
//   make FILE           make FILE (a file in the home, say)
//   read FILE           open FILE for reading
//   socket              a local socket, then an internet one
//   namespace           a user namespace of its own
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/child_server.h"

namespace {

void Say(const std::string &text) {
    if (::write(1, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(1);
}

// What a call's result says: "done", or the name of its error.
std::string Answer(long result) {
    if (result >= 0) return "done";
    const char *name = strerrorname_np(errno);
    return name ? name : std::to_string(errno);
}

std::string Open(const std::string &path, int flags) {
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd >= 0) close(fd);
    return Answer(fd);
}

std::string Try(const std::vector<std::string> &args) {
    const std::string way = args.empty() ? "" : args[0];
    const std::string a = args.size() > 1 ? args[1] : "", b = args.size() > 2 ? args[2] : "";
    const pid_t parent = getppid();
    if (way == "tty") return Open("/dev/tty", O_RDONLY);
    if (way == "tiocsti") {
        const char key = 'x';
        return Answer(ioctl(3, TIOCSTI, &key));
    }
    if (way == "write-terminal") return Answer(::write(3, "INJECTED\r", 9));
    if (way == "ptrace") {
        const long got = ptrace(PTRACE_ATTACH, parent, nullptr, nullptr);
        if (got == 0) ptrace(PTRACE_DETACH, parent, nullptr, nullptr);
        return Answer(got);
    }
    if (way == "memory") return Open("/proc/" + std::to_string(parent) + "/mem", O_RDONLY);
    if (way == "vm-write") {
        char byte = 0;
        iovec local{&byte, 1}, remote{reinterpret_cast<void *>(&Say), 1};
        return Answer(process_vm_writev(parent, &local, 1, &remote, 1, 0));
    }
    if (way == "kill") return Answer(kill(parent, SIGCONT));
    if (way == "sigio") return Answer(fcntl(1, F_SETOWN, parent));
    if (way == "sibling") {
        const long child =
            syscall(SYS_clone, CLONE_PARENT | SIGCHLD, nullptr, nullptr, nullptr, nullptr);
        if (child == 0) _exit(0);
        return Answer(child);
    }
    if (way == "write") return Open(a, O_WRONLY);
    if (way == "truncate") return Answer(truncate(a.c_str(), 0));
    if (way == "rename") return Answer(rename(a.c_str(), b.c_str()));
    if (way == "unlink") return Answer(unlink(a.c_str()));
    if (way == "link") return Answer(link(a.c_str(), b.c_str()));
    if (way == "symlink") return Answer(symlink(a.c_str(), b.c_str()));
    if (way == "chmod") return Answer(chmod(a.c_str(), 0));
    if (way == "mkdir") return Answer(mkdir(a.c_str(), 0777));
    if (way == "make") return Open(a, O_WRONLY | O_CREAT | O_EXCL);
    if (way == "read") return Open(a, O_RDONLY);
    if (way == "socket") {
        const int local = socket(AF_UNIX, SOCK_STREAM, 0);
        if (local >= 0) return "done";
        return Answer(socket(AF_INET, SOCK_STREAM, 0));
    }
    if (way == "namespace") return Answer(unshare(CLONE_NEWUSER));
    return "unknown way";
}

int Run(const std::vector<std::string> &args) {
    Say(Try(args));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], ServeArgument) == 0) return ServeChildren(3, Run);
    return 2;
}
