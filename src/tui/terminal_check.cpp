#define NCURSES_NOMACROS
#include "tui/terminal_check.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

bool CheckTerminal(const char *term, std::string &problem) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        problem = "standard input and output must be a terminal";
        return false;
    }
    if (term == nullptr || *term == '\0') {
        problem = "TERM is not set; set it to the type of this terminal";
        return false;
    }
    const std::string type = std::string("terminal type '") + term + "'";
    int error = 0;
    if (setupterm(term, STDOUT_FILENO, &error) != OK) {
        if (error == 1)
            problem = type + " is a hardcopy terminal";
        else if (error == -1)
            problem = "no terminal descriptions (terminfo database) found";
        else
            problem = type + " is not known (no terminfo entry); run it as a type this "
                             "machine knows (toe -a lists them), for example "
                             "TERM=xterm-256color vfedit";
        return false;
    }
    const char *address = tigetstr("cup");
    const bool addressable = address != nullptr && address != reinterpret_cast<char *>(-1);
    del_curterm(cur_term);
    if (!addressable) {
        problem = type + " cannot move the cursor";
        return false;
    }
    return true;
}
