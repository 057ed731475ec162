/*
 * Reads a log of operations back and turns "the nth on this path" into a count among all
 * operations of that kind, the number at which a later run can be met.
 */
#include "support/logged_operations.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

std::vector<std::string> LoggedOperations(const std::string &hostPath) {
    std::ifstream text(hostPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

std::string LoggedField(const std::string &line, int field) {
    std::istringstream fields(line);
    std::string value;
    // Each pass overwrites value, so the last one read is the field asked for. A line with too few
    // fields gives "".
    for (int k = 0; k <= field; ++k)
        if (!std::getline(fields, value, '\t')) return "";
    return value;
}

int NthOfKindOn(const std::vector<std::string> &operations, const std::string &kind,
                const std::string &pathEnd, int nth) {
    int ofKind = 0;
    for (const std::string &line : operations) {
        if (LoggedField(line, 0) != kind) continue;
        ++ofKind;
        // With renames on a, b and a, the second on a returns 3: ofKind counts all three, nth the
        // matches alone.
        if (LoggedField(line, 2).ends_with(pathEnd) && --nth == 0) return ofKind;
    }
    ADD_FAILURE() << "no " << kind << " on " << pathEnd;
    return 0;
}
