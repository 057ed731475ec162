// The order of the flushes, which no kill can show (the page cache outlives
// the process; only a power cut loses what was not flushed): every operation
// of the kill board, and the finishing of each after a kill as soon as its
// plan stood, is run with the fault seam's log of operations, and the log is
// checked against a table of rules, each "this flush comes after that write
// and before that change".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/fault_seam.h"
#include "kill_board.h"
#include "support/seam_skip.h"
#include "transfer_board.h"

namespace {

#ifdef VFEDIT_FAULT_SEAM
// One operation of the fault seam's log, parsed by ReadLog. The test runs each flow to its end and
// once more from a kill, cuts the log behind each plan erase, and hands every part to the rules. A
// rule turns a part into Needs, and a Need is met by a matching fsync strictly inside its span.
// Paths are compared as plain strings, so Names must spell them as the log does.
struct Op {
    std::string Kind;
    bool Directory = false;
    std::string Path, To;
};
using Log = std::vector<Op>;

// Splits each line at its tabs into kind, "dir" or another word, path and second path. An
// operation without a second path carries "-" in To, which the rules and Picture test for. A log
// that is empty gives an empty Log, which ExpectFlushesInOrder refuses.
Log ReadLog(const TestBoard &board) {
    Log log;
    std::istringstream lines(board.ReadBytes("ops-log"));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Op op;
        std::string dir;
        std::getline(fields, op.Kind, '\t');
        std::getline(fields, dir, '\t');
        std::getline(fields, op.Path, '\t');
        std::getline(fields, op.To, '\t');
        op.Directory = dir == "dir";
        log.push_back(op);
    }
    return log;
}

std::string Parent(const std::string &path) {
    return std::filesystem::path(path).parent_path().string();
}

// The board's names as the log has them.
struct Names {
    std::vector<std::string> Sources; // the data files of the source areas
    std::string Dest, Plan, PlanNew, Lock;
    // Move is true for the offline move too; both kinds of deletion leave it false.
    bool Move = false, DeletesFiles = false;
};

// A truncation or a copy changes a file's bytes as a write does, so each of them calls for a new
// flush. For a copy, Path is the file written to.
bool Writes(const Op &op, const std::string &path) {
    return (op.Kind == "write" || op.Kind == "truncate" || op.Kind == "copy") && op.Path == path;
}
bool Flushes(const Op &op, const std::string &path) {
    return op.Kind == "fsync" && !op.Directory && op.Path == path;
}
bool FlushesDirectory(const Op &op, const std::string &dir) {
    return op.Kind == "fsync" && op.Directory && op.Path == dir;
}
bool WritesSource(const Op &op, const Names &n) {
    for (const std::string &source : n.Sources)
        if (Writes(op, source)) return true;
    return false;
}
// The program's own bookkeeping files: erasing or renaming from one of these is not a change to a
// DOS file, so the predicates below leave them out.
bool OwnName(const Names &n, const std::string &path) {
    return path == n.Plan || path == n.PlanNew || path == n.Lock;
}
bool ErasesDosFile(const Op &op, const Names &n) {
    return op.Kind == "erase" && !OwnName(n, op.Path);
}
bool ChangesDosName(const Op &op, const Names &n) {
    return ErasesDosFile(op, n) || (op.Kind == "rename" && !OwnName(n, op.Path));
}

// A flush (which) must come after the op at After (or the start, -1) and
// before the op at Before.
struct Need {
    // Both ends are exclusive indexes into the log part. With After 4 and Before 7 only operations
    // 5 and 6 can meet the need; with After at -1 the search starts at operation 0.
    int After, Before;
    std::function<bool(const Op &)> Flush;
};

// Searches backwards from the operation in front of before. The -1 for "none" can go straight into
// Need::After, where it means the start of the log.
int LastBefore(const Log &log, int before, const std::function<bool(const Op &)> &is) {
    for (int k = before - 1; k >= 0; --k)
        if (is(log[static_cast<std::size_t>(k)])) return k;
    return -1;
}

// Each rule gives the spans it needs a flush in, for one log.
struct Rule {
    const char *Name;
    std::function<std::vector<Need>(const Log &, const Names &)> Needs;
};

const Rule Rules[] = {
    {"the destination data file flushed after its last append, before the source's first write",
     [](const Log &log, const Names &n) {
         std::vector<Need> needs;
         for (int b = 0; b < static_cast<int>(log.size()); ++b) {
             if (!WritesSource(log[static_cast<std::size_t>(b)], n)) continue;
             // The search covers the whole part, not just what precedes b, so an append that comes
             // after the source's first write is caught as well: with that write at 9 and the last
             // append at 12, the span from 13 up to 9 is empty and the need fails.
             const int a = LastBefore(log, static_cast<int>(log.size()),
                                      [&](const Op &op) { return Writes(op, n.Dest); });
             // An operation that never writes the destination, such as a deletion, has nothing to
             // flush here.
             if (a >= 0)
                 needs.push_back({a, b, [&n](const Op &op) { return Flushes(op, n.Dest); }});
             // Only the first write to a source matters: a flush in front of it is in front of the
             // later ones too.
             break;
         }
         return needs;
     }},
    {"the destination data file flushed after an entry's append, before its copy's source goes",
     [](const Log &log, const Names &n) {
         std::vector<Need> needs;
         for (int b = 0; b < static_cast<int>(log.size()); ++b) {
             if (!n.Move || !ErasesDosFile(log[static_cast<std::size_t>(b)], n)) continue;
             const int a = LastBefore(log, b, [&](const Op &op) { return Writes(op, n.Dest); });
             // Every erase gets its own need, measured from the latest append before it, so one
             // flush can serve several erases only if no append lies between them. If nothing was
             // appended before the erase, a destination flush since the start is still demanded.
             needs.push_back({a, b, [&n](const Op &op) { return Flushes(op, n.Dest); }});
         }
         return needs;
     }},
    {"the source data file flushed after the removal, before a DOS file's erase and the plan's",
     [](const Log &log, const Names &n) {
         std::vector<Need> needs;
         bool firstErase = true;
         for (int b = 0; b < static_cast<int>(log.size()); ++b) {
             const Op &op = log[static_cast<std::size_t>(b)];
             const bool planErased = op.Kind == "erase" && op.Path == n.Plan;
             // In a deletion the DOS files may go only after the removal is flushed, and a flush
             // before the first erase covers the others. With a source write at 8, its flush at 9,
             // erases at 10 and 11 and the plan's erase at 14, the needs are 8 to 10 and 8 to 14,
             // and operation 9 meets both. Moves have the rule above for their files.
             const bool fileErased = !n.Move && ErasesDosFile(op, n) && firstErase;
             if (!planErased && !fileErased) continue;
             if (fileErased) firstErase = false;
             const int a = LastBefore(log, b, [&](const Op &w) { return WritesSource(w, n); });
             if (a < 0) {
                 // Nothing written this time (a removal done before a kill):
                 // each source is flushed all the same.
                 for (const std::string &source : n.Sources)
                     needs.push_back({-1, b, [source](const Op &f) { return Flushes(f, source); }});
                 continue;
             }
             // The last write decides which source must be flushed. The lambda below takes the
             // name by value, because it is called after this local is gone.
             const std::string source = log[static_cast<std::size_t>(a)].Path;
             needs.push_back({a, b, [source](const Op &f) { return Flushes(f, source); }});
         }
         return needs;
     }},
    {"the plan flushed before its rename",
     [](const Log &log, const Names &n) {
         std::vector<Need> needs;
         for (int b = 0; b < static_cast<int>(log.size()); ++b) {
             const Op &op = log[static_cast<std::size_t>(b)];
             // The rename is known by its old name, the new plan's; any other rename is left to
             // the rules below.
             if (op.Kind != "rename" || op.Path != n.PlanNew) continue;
             const int a = LastBefore(log, b, [&](const Op &w) { return Writes(w, n.PlanNew); });
             needs.push_back({a, b, [&n](const Op &f) { return Flushes(f, n.PlanNew); }});
         }
         return needs;
     }},
    {"a copy flushed before it takes its name",
     [](const Log &log, const Names &) {
         std::vector<Need> needs;
         for (int b = 0; b < static_cast<int>(log.size()); ++b) {
             // Held by value and captured by value, so the need does not depend on this loop's
             // variable once the rule has returned.
             const Op op = log[static_cast<std::size_t>(b)];
             if (op.Kind != "rename" ||
                 std::filesystem::path(op.Path).filename().string().rfind(".vfedit-part-", 0) != 0)
                 continue;
             const int a = LastBefore(log, b, [&](const Op &w) {
                 return (w.Kind == "write" || w.Kind == "copy") && w.Path == op.Path;
             });
             needs.push_back({a, b, [op](const Op &f) { return Flushes(f, op.Path); }});
         }
         return needs;
     }},
    {"every directory whose names changed flushed before the plan's erase",
     [](const Log &log, const Names &n) {
         std::vector<Need> needs;
         int erased = -1;
         for (int k = 0; k < static_cast<int>(log.size()); ++k) {
             const Op &op = log[static_cast<std::size_t>(k)];
             // The part ends at its plan's erase, so this finds that last operation. Without one,
             // erased stays -1 and the loop below asks for nothing.
             if (op.Kind == "erase" && op.Path == n.Plan) erased = k;
         }
         for (int a = 0; a < erased; ++a) {
             const Op &op = log[static_cast<std::size_t>(a)];
             if (!ChangesDosName(op, n)) continue;
             // A rename changes the directory it leaves and the one it enters. Within a single
             // directory both entries are the same, and one flush meets both needs.
             std::vector<std::string> dirs = {Parent(op.Path)};
             if (op.To != "-") dirs.push_back(Parent(op.To));
             for (const std::string &dir : dirs)
                 needs.push_back(
                     {a, erased, [dir](const Op &f) { return FlushesDirectory(f, dir); }});
         }
         return needs;
     }},
};

// Shows the span with both of its ends, unlike the search, so the write and the change around the
// missing flush can be seen. A from of -1 is raised to 0.
std::string Picture(const Log &log, int from, int to) {
    std::string text;
    for (int k = std::max(from, 0); k <= to && k < static_cast<int>(log.size()); ++k) {
        const Op &op = log[static_cast<std::size_t>(k)];
        text += "  " + std::to_string(k) + " " + op.Kind + (op.Directory ? " dir " : " ") +
                op.Path + (op.To != "-" ? " -> " + op.To : "") + "\n";
    }
    return text;
}

// Every rule's needs met in one plan's part of the log; applied counts the
// needs of each rule.
void ExpectPlanFlushesInOrder(const Log &log, const Names &n, std::vector<int> &applied) {
    for (std::size_t r = 0; r < std::size(Rules); ++r) {
        for (const Need &need : Rules[r].Needs(log, n)) {
            // Counted before the check, so applied says how often a rule was asked for something,
            // not how often it was met.
            ++applied[r];
            bool met = false;
            for (int k = need.After + 1; k < need.Before && !met; ++k)
                met = need.Flush(log[static_cast<std::size_t>(k)]);
            EXPECT_TRUE(met) << Rules[r].Name << ": no such flush between operations " << need.After
                             << " and " << need.Before << ":\n"
                             << Picture(log, need.After, need.Before);
        }
    }
}

// The log cut behind each erase of a plan (a move of several areas has a
// plan per area), each part checked on its own.
void ExpectFlushesInOrder(const Log &log, const Names &n, std::vector<int> &applied) {
    // An empty log would let every rule pass without a look at anything. The assertion leaves only
    // this function; the test itself goes on.
    ASSERT_FALSE(log.empty());
    Log part;
    for (const Op &op : log) {
        part.push_back(op);
        // Without the cut, the first rule would pair the first area's source write with the last
        // area's append and fail. With plan erases at 30 and 55 the parts are 0 to 30 and 31 to
        // 55, and the second is numbered from 0 again in a failure's message. What follows the
        // last plan erase is not checked.
        if (op.Kind != "erase" || op.Path != n.Plan) continue;
        ExpectPlanFlushesInOrder(part, n, applied);
        part.clear();
    }
}

Names NamesOf(const TestBoard &board, const Flow &flow) {
    auto at = [&board](const std::string &below) {
        // Resolves links in the part of the path that exists and accepts a missing end, which is
        // needed here: the plan is already erased when the names are made.
        return std::filesystem::weakly_canonical(board.Path(below)).string();
    };
    Names n{{at("DATA/SRC.dir"), at("DATA/TWO.dir"), at("DATA/THREE.dir")},
            at("DATA/DST.dir"),
            at(".vfedit-plan"),
            at(".vfedit-plan.new"),
            at(".vfedit-lock")};
    n.Move = flow.Op == Operation::Move || flow.Op == Operation::MoveOffline;
    n.DeletesFiles = flow.Op == Operation::DeleteWithFiles;
    return n;
}

// Passed to the runs as their set-up: no fault is armed, so the run goes to its end, and its log
// has the name ReadLog opens.
void KeepLog() {
    DisarmFault();
    KeepOperationsIn("ops-log");
}
#endif

TEST(FlushOrder, EveryOperationAndItsFinishingFlushAsTheRulesSay) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    const Flow flows[] = {
        {"a move across drives", Operation::Move, "C:\\FILES\\", "FILES/", "TT.TT"},
        {"a move within a drive", Operation::Move, "D:\\SRC\\", "DRIVE_D/SRC/", "TT.TT"},
        {"a deletion", Operation::Delete, "C:\\FILES\\", "FILES/", "T.TTT"},
        {"a deletion with its DOS files", Operation::DeleteWithFiles, "C:\\FILES\\", "FILES/",
         "TT.TT"},
        {"a move of offline entries", Operation::MoveOffline, "C:\\FILES\\", "FILES/", "T.T"},
    };
    // One count per rule, shared by all flows and both runs of each, because no single flow calls
    // on every rule: a deletion has no append to flush, for instance.
    std::vector<int> applied(std::size(Rules), 0);
    for (const Flow &flow : flows) {
        SCOPED_TRACE(flow.Name);
        {
            TestBoard board;
            WriteKillBoard(board, flow);
            ASSERT_EQ(RunOperationWith(board, flow, KeepLog).ExitCode, 0);
            ExpectFlushesInOrder(ReadLog(board), NamesOf(board, flow), applied);
        }
        // Killed as soon as its plan stood: the finishing takes every step.
        const int n = FirstKillLeaving(
            flow, [](const TestBoard &board) { return board.Exists(".vfedit-plan"); });
        TestBoard board;
        WriteKillBoard(board, flow);
        ASSERT_EQ(RunOperation(board, flow, n).ExitCode, KilledExitCode);
        // The log is kept from this restart only, so it holds the finishing's operations and not
        // those of the killed run. The plan must be gone afterwards, or the finishing did not
        // reach its end.
        ASSERT_EQ(RestartWith(board, KeepLog).ExitCode, 1);
        ASSERT_FALSE(board.Exists(".vfedit-plan"));
        SCOPED_TRACE("its finishing");
        ExpectFlushesInOrder(ReadLog(board), NamesOf(board, flow), applied);
    }
    // Every rule met something to check.
    for (std::size_t r = 0; r < std::size(Rules); ++r)
        EXPECT_GT(applied[r], 0) << Rules[r].Name;
#endif
}

} // namespace
