/*
 * Finds the children of a process by walking /proc once and taking the parent id from each
 * process's stat line.
 */
#include "support/processes.h"

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

std::vector<int> ChildProcesses(int parent, bool withEnded) {
    std::vector<int> children;
    DIR *proc = opendir("/proc");
    if (!proc) return children;
    while (dirent *entry = readdir(proc)) {
        // atoi gives 0 for names such as "self", so only the numbered process directories go on.
        const int candidate = std::atoi(entry->d_name);
        if (candidate <= 0) continue;
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // The name in parentheses may hold blanks; the parent id follows the state.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        // From "7 (a) b) S 3" the last parenthesis leaves " S 3": state S, parent 3.
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        int ppid = 0;
        if (rest >> state >> ppid && ppid == parent && (withEnded || state != 'Z'))
            children.push_back(candidate);
    }
    closedir(proc);
    return children;
}
