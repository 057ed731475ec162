/*
 * Builds a test board, runs a move or a deletion on it that can be killed at a chosen file
 * operation, and reads the board back as a map from file name to bytes. A test goes from
 * WriteKillBoard to RunOperation, then Restart, and compares StateOf with what EndStates gathered
 * from runs that were not killed. The child process reports through its exit code and through
 * files on the board: "ops" holds the count of operations, "ops-log" their names. EndStates and
 * FirstKillLeaving write a fresh board for each run, so no run sees what another left. All of it
 * is compiled only with the fault seam.
 */
#include "kill_board.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "board/area_dir.h"
#include "board/conference.h"
#include "host/fault_seam.h"
#include "plan/plan.h"
#include "screens/transfer/delete_entries.h"
#include "screens/transfer/move_files.h"
#include "screens/transfer/move_offline.h"
#include "shell/startup.h"
#include "transfer_board.h"
#include "tui/keys.h"
#include "tui/terminal.h"

#ifdef VFEDIT_FAULT_SEAM

BoardState StateOf(const TestBoard &board) {
    BoardState state;
    const std::filesystem::path root = board.Dir.Path;
    std::filesystem::recursive_directory_iterator it(
        root, std::filesystem::directory_options::follow_directory_symlink);
    for (; it != std::filesystem::recursive_directory_iterator(); ++it) {
        const std::string below = it->path().lexically_relative(root).string();
        // Stopping the descent has to come before the skip below: continue alone would leave the
        // entry out of the map but still walk into it.
        if (below == "dosdevices") it.disable_recursion_pending();
        if (below.rfind("dosdevices", 0) == 0 || below == "ops" || below == "filer.vxa" ||
            below == PlanLockName)
            continue;
        // A directory is recorded under a marker, so one left behind or lost shows as a difference
        // even when it is empty.
        state[below] = it->is_directory() ? "(directory)" : board.ReadBytes(below);
    }
    return state;
}

std::string Difference(const BoardState &a, const BoardState &b) {
    std::string text;
    for (const auto &[name, bytes] : a)
        if (!b.count(name))
            text += "  " + name + " only in the first\n";
        else if (b.at(name) != bytes)
            text += "  " + name + " differs\n";
    // The first pass walks a's names, so a file that stands only in b needs this second one.
    for (const auto &[name, bytes] : b)
        if (!a.count(name)) text += "  " + name + " only in the second\n";
    return text;
}

namespace {

// The pattern repeats after 253 bytes, which does not divide a block of 8192, so a block copied to
// the wrong place changes the bytes. The seed shifts it: seed 3 starts 3, 34, 65.
std::string Bytes(std::size_t size, int seed) {
    std::string bytes;
    for (std::size_t k = 0; k < size; ++k)
        bytes += static_cast<char>((k * 31 + seed) % 253);
    return bytes;
}

void OpenTaggedAreas(const std::string &tags) {
    DosFile dir;
    if (!OpenAreaDir(dir, AreaDirNames[0])) std::exit(121);
    AreaCount = LoadAreaDir(dir, Areas);
    CloseDosFile(dir);
    // Tags count from 0 and areas from 1: "T.T" tags areas 1 and 3 and clears 2. Areas past the
    // end of the string are left as they are.
    for (std::size_t i = 0; i < tags.size(); ++i)
        AreaTagged[i + 1] = tags[i] == 'T';
    SourceConference = 1;
}

} // namespace

void WriteKillBoard(const TestBoard &board, const Flow &flow) {
    // The link has to stand before OWN.ZIP is written below, which then lands on the other
    // filesystem through it.
    if (flow.DestElsewhere) {
        EXPECT_TRUE(board.LinkToOtherFilesystem("DRIVE_D/FILES"));
    }
    board.WriteAreas(1, {MakeArea("Source", flow.SourcePath, "C:\\DATA\\SRC"),
                         MakeArea("Second", "C:\\TWO\\", "C:\\DATA\\TWO"),
                         MakeArea("Third", "C:\\THREE\\", "C:\\DATA\\THREE")});
    board.WriteAreas(2, {MakeArea("Dest", "D:\\FILES\\", "C:\\DATA\\DST")});
    std::vector<FileRecord> entries;
    if (flow.Entries.empty()) {
        const char *names[] = {"F1.ZIP", "F2.ZIP", "U1.ZIP", "F3.ZIP", "F4.ZIP"};
        const std::size_t sizes[] = {0, 10, 50, 8200, 30};
        for (int k = 0; k < 5; ++k) {
            const auto size = static_cast<std::int32_t>(sizes[k]);
            entries.push_back(FullEntry(names[k], flow.SourcePath, size));
            if (k != 4) WriteHostFile(board.Path(flow.SourceDir + names[k]), Bytes(sizes[k], k));
        }
    } else {
        // 'A' and 'N' share the name ALIKE.ZIP and differ in the description: in "AN" the second
        // entry gets "Copy 2" and Downloads 1.
        for (std::size_t k = 0; k < flow.Entries.size(); ++k) {
            const char kind = flow.Entries[k];
            FileRecord entry =
                FullEntry(kind == 'O' ? "OTHER.ZIP" : "ALIKE.ZIP", flow.SourcePath, 40);
            entry.Description.Assign(kind == 'A' ? "Alike" : "Copy " + std::to_string(k + 1));
            entry.Downloads.Set(static_cast<std::int16_t>(k));
            entries.push_back(entry);
        }
        WriteHostFile(board.Path(flow.SourceDir + "ALIKE.ZIP"), Bytes(40, 7));
        WriteHostFile(board.Path(flow.SourceDir + "OTHER.ZIP"), Bytes(40, 8));
    }
    board.WriteEntries("DATA/SRC.dir", entries);
    board.WriteEntries("DATA/TWO.dir",
                       {FullEntry("S1.ZIP", "C:\\TWO\\"), FullEntry("S2.ZIP", "C:\\TWO\\")});
    WriteHostFile(board.Path("TWO/S2.ZIP"), "here");
    board.WriteEntries("DATA/THREE.dir", {FullEntry("T1.ZIP", "C:\\THREE\\")});
    board.WriteEntries("DATA/DST.dir", {FullEntry("OWN.ZIP", "D:\\FILES\\")});
    WriteHostFile(board.Path("DRIVE_D/FILES/OWN.ZIP"), "own");
}

ScenarioResult RunOperationWith(const TestBoard &board, const Flow &flow,
                                const std::function<void()> &arm) {
    return RunScenario(board.Dir.Path, {}, [flow, arm] {
        if (flow.Op == Operation::MoveOffline)
            OpenTaggedAreas(flow.Tags);
        else
            OpenTaggedList(1, 1, flow.Tags);
        LoadDestAreas(2);
        // Armed after the lists are loaded, so that what the seam does falls on the operation and
        // not on the reading before it.
        arm();
        switch (flow.Op) {
        case Operation::Move:
            MoveTaggedFiles(2, 1);
            break;
        case Operation::Delete:
            DeleteTaggedEntries(false);
            break;
        case Operation::DeleteWithFiles:
            DeleteTaggedEntries(true);
            break;
        case Operation::MoveOffline:
            MoveOfflineRecords(2, 1);
            break;
        }
        // Reached only by an operation that ran to its end; a killed one leaves no "ops".
        if (!WriteHostFile("ops", std::to_string(FileOperationsSeen()))) std::exit(124);
        EndProgram(0);
    });
}

ScenarioResult RunOperation(const TestBoard &board, const Flow &flow, int n) {
    return RunOperationWith(board, flow, [n] {
        if (n > 0)
            ArmKillAt(n);
        else
            DisarmFault();
    });
}

std::vector<BoardState> EndStates(const Flow &flow, int &operations) {
    std::vector<BoardState> states;
    TestBoard before;
    WriteKillBoard(before, flow);
    states.push_back(StateOf(before));
    for (std::size_t tagged = 1; tagged <= flow.Tags.size(); ++tagged) {
        // A move or a deletion has one end state, so only the full tag string is run. For
        // MoveOffline each 'T' ends a prefix: "T.T" runs "T" and "T.T" and skips "T.", which gives
        // three states with the one before.
        if (flow.Op != Operation::MoveOffline && tagged < flow.Tags.size()) continue;
        if (flow.Op == Operation::MoveOffline && flow.Tags[tagged - 1] != 'T') continue;
        Flow part = flow;
        if (flow.Op == Operation::MoveOffline) part.Tags = flow.Tags.substr(0, tagged);
        TestBoard board;
        WriteKillBoard(board, part);
        const ScenarioResult r = RunOperation(board, part, 0);
        EXPECT_EQ(r.ExitCode, 0) << flow.Name << "\n" << ScreenPicture(r.Last());
        // Overwritten by each run, so the count of the last, which tags everything the flow tags,
        // is what the caller gets.
        operations = std::atoi(board.ReadBytes("ops").c_str());
        states.push_back(StateOf(board));
    }
    return states;
}

int FirstKillLeaving(const Flow &flow, const std::function<bool(const TestBoard &)> &wanted) {
    for (int n = 1; n < 500; ++n) {
        TestBoard board;
        WriteKillBoard(board, flow);
        // An exit code other than the kill's means that n lies past the last operation, and a
        // higher n would not be killed either.
        if (RunOperation(board, flow, n).ExitCode != KilledExitCode) break;
        if (wanted(board)) return n;
    }
    ADD_FAILURE() << flow.Name << ": no kill leaves the board as wanted";
    return 0;
}

int KillInTheRemoval(const Flow &flow, InTheRemoval where, const std::vector<BoardState> &ends) {
    const std::string source = "DATA/SRC.dir", dest = "DATA/DST.dir";
    const std::string before = ends.front().at(source), moved = ends.back().at(dest);
    const bool move = flow.Op == Operation::Move || flow.Op == Operation::MoveOffline;
    return FirstKillLeaving(flow, [=](const TestBoard &board) {
        // Without a plan on the disk the kill came too early or too late. A move must also have
        // its destination file complete, byte for byte as in the last end state; a deletion leaves
        // that file alone, so it is not asked.
        if (!board.Exists(".vfedit-plan") || (move && board.ReadBytes(dest) != moved)) return false;
        const std::string now = board.ReadBytes(source);
        if (where == InTheRemoval::BeforeItsWrite) return now == before;
        return now.size() == before.size() && now != before;
    });
}

ScenarioResult RestartWith(const TestBoard &board, const std::function<void()> &arm) {
    return RunScenario(board.Dir.Path, Keys({KeyDel, KeyEsc}), [arm] {
        arm();
        StartProgram();
    });
}

std::vector<std::string> OperationsOfRestart(const TestBoard &board) {
    RestartWith(board, [] {
        DisarmFault();
        KeepOperationsIn("ops-log");
    });
    return LoggedOperations(board.Path("ops-log"));
}

ScenarioResult Restart(const TestBoard &board, int k) {
    return RestartWith(board, [k] {
        if (k > 0)
            ArmKillAt(k);
        else
            DisarmFault();
    });
}

#endif
