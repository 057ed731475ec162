// Editing and adding file entries with the built program on a real terminal:
// the keys as the terminal sends them, the form as it shows it, and the data
// file afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "e2e/vfedit_e2e.h"
#include "support/test_board.h"

namespace {

// Path inside the board's directory of the data file that the area in OpenAreaList names as
// C:\DATA\UTILS, there without the .dir. The two must agree, or the seeded entries and the bytes
// read back would belong to different files.
const char *const DataName = "DATA/UTILS.dir";

// Both entries carry bytes that a comparison of visible text would miss: points of 7, a set
// Reserved1 and a filler behind the description. The tests compare whole records, so a program
// that clears or rebuilds what it was not asked to change fails.
std::vector<FileRecord> TwoEntries() {
    std::vector<FileRecord> entries;
    for (const char *name : {"A.ZIP", "B.ZIP"}) {
        FileRecord r = PlainEntry(name, 1000, Stamp(1990, 1, 2, 3, 4, 6));
        r.Points.Set(7);
        r.Reserved1 = 0xA1;
        // Starts at the first unused character: "About A.ZIP" has 11, so Chars[11] and everything
        // after it become 0x85.
        for (std::size_t i = r.Description.Length; i < sizeof r.Description.Chars; ++i)
            r.Description.Chars[i] = 0x85;
        entries.push_back(r);
    }
    return entries;
}

// Screen holds what the latest wait captured, so check it before the next wait replaces it.
// Members are destroyed in reverse order, so Tmux goes before the Board whose directory it was
// started in.
struct BoardSession {
    TestBoard Board;
    TmuxSession Tmux;
    PaneScreen Screen;

    // vfedit on a board of one area, at its area list.
    bool OpenAreaList(const std::vector<FileRecord> &entries) {
        Board.WriteAreas(1, {MakeArea("Utilities", "C:\\FILES\\", "C:\\DATA\\UTILS")});
        Board.WriteEntries(DataName, entries);
        // The chain stops at the first step that fails. A failed start is explained by
        // Tmux.Problem and a failed wait by Screen, which is why callers print both.
        return Tmux.Start(Board.Dir.Path, {VfeditBinary()}) &&
               Tmux.WaitForScreen(MenuShows, Screen) && Press("Enter", "Area Description");
    }
    // One key, then the screen it leads to; waiting keeps an Esc apart from
    // the key after it.
    bool Press(const std::string &key, std::string_view shown) {
        // Choose a text that the screen before the key does not show, as its appearance is the
        // only sign that the key has taken effect.
        return Tmux.SendKeys({key}) && Tmux.WaitForText(shown, Screen);
    }
    // Call it from the area list: one Esc leads to the menu, the next ends the program, for which
    // 1 is the regular exit code. The tests read the data file after this, when no more writes can
    // come.
    bool Leave() {
        int status = -1;
        return Press("Escape", "Choose Conference") && Tmux.SendKeys({"Escape"}) &&
               Tmux.WaitForEnd(status, Screen) && status == 1;
    }
};

TEST(EditEntriesE2E, AnEditedDescriptionAndPointsReachTheFileAndTheList) {
    BoardSession b;
    std::vector<FileRecord> entries = TwoEntries();
    ASSERT_TRUE(b.OpenAreaList(entries)) << b.Tmux.Problem << b.Screen.Picture();
    ASSERT_TRUE(b.Press("Enter", "Total Files:    2")) << b.Screen.Picture();
    ASSERT_TRUE(b.Tmux.SendKeys({"Enter"}));
    // The form drawn whole, its cursor in the description.
    int column = 0, row = 0;
    bool visible = false;
    // Text from the upper and the lower part of the form must both be there, so a half-drawn form
    // does not pass. The cursor is asked for only once the text matches; its visibility is stored
    // here but checked separately below.
    ASSERT_TRUE(b.Tmux.WaitForScreen(
        [&](const PaneScreen &s) {
            return s.TextAt(15, 6, 12) == "About A.ZIP " && s.TextAt(26, 15, 11) == "[ OFFLINE ]" &&
                   b.Tmux.Cursor(column, row, visible) && column == 15 && row == 6;
        },
        b.Screen))
        << b.Screen.Picture();
    // A reference, not a copy: these checks have to come before the next wait, which fills
    // b.Screen again.
    const PaneScreen &form = b.Screen;
    EXPECT_EQ(form.TextAt(2, 2, 15), " DOS File Name:") << form.Picture();
    EXPECT_EQ(form.At(2, 2).Foreground, PaneWhite);
    EXPECT_EQ(form.TextAt(18, 2, 6), "A.ZIP ");
    EXPECT_EQ(form.At(18, 2).Foreground, PaneGreen);
    EXPECT_EQ(form.At(18, 2).Background, PaneBlack);
    EXPECT_EQ(form.TextAt(15, 6, 12), "About A.ZIP ");
    EXPECT_EQ(form.At(15, 6).Foreground, PaneYellow);
    EXPECT_EQ(form.TextAt(57, 2, 10), " 1/ 2/1990");
    EXPECT_TRUE(visible);

    // The cursor stands on the first character of the description, so the typing goes in front of
    // the old text and gives "New About A.ZIP".
    ASSERT_TRUE(b.Tmux.SendText("New "));
    // Tab reaches the points, and DC, tmux's name for Delete, removes the seeded 7. The blank in
    // the awaited "42 " proves that: a 7 left behind would show as "427".
    ASSERT_TRUE(b.Tmux.SendKeys({"Tab", "DC"}));
    ASSERT_TRUE(b.Tmux.SendText("42"));
    ASSERT_TRUE(b.Tmux.WaitForScreen(
        [](const PaneScreen &s) { return s.TextAt(22, 8, 3) == "42 "; }, b.Screen))
        << b.Screen.Picture();
    // PgDn writes the entry and shows the next one.
    ASSERT_TRUE(b.Press("NPage", "B.ZIP ")) << b.Screen.Picture();
    ASSERT_TRUE(b.Press("Escape", "A.ZIP        01/02/1990 New About A.ZIP")) << b.Screen.Picture();
    // Built anew from the file.
    ASSERT_TRUE(b.Press("Escape", "Area Description"));
    ASSERT_TRUE(b.Press("Enter", "A.ZIP        01/02/1990 New About A.ZIP")) << b.Screen.Picture();
    EXPECT_TRUE(b.Tmux.WaitForText("B.ZIP        01/02/1990 About B.ZIP ", b.Screen));
    ASSERT_TRUE(b.Press("Escape", "Area Description"));
    ASSERT_TRUE(b.Leave()) << b.Screen.Picture();

    // Only the description and the points may differ from the seeded record. B.ZIP was shown but
    // left with Esc, so it must come back byte for byte.
    FileRecord edited = entries[0];
    edited.Description.Assign("New About A.ZIP");
    edited.Points.Set(42);
    std::vector<FileRecord> expected = {edited, entries[1]};
    EXPECT_EQ(b.Board.ReadBytes(DataName),
              std::string(reinterpret_cast<const char *>(expected.data()),
                          expected.size() * sizeof(FileRecord)));
}

// Ctrl+Enter as terminals send it: LF (Ctrl+J, as the DOS keyboard gave it)
// and the two extended keyboard forms. Each stores the entry and shows the next.
TEST(EditEntriesE2E, CtrlEnterInEachFormStoresTheEntryAndShowsTheNext) {
    BoardSession b;
    std::vector<FileRecord> entries = TwoEntries();
    // One entry for each key form below. The copy keeps the filler bytes and gets its own name and
    // description.
    entries.push_back(entries[1]);
    entries[2].DosName.Assign("C.ZIP");
    entries[2].Description.Assign("About C.ZIP");
    ASSERT_TRUE(b.OpenAreaList(entries)) << b.Tmux.Problem << b.Screen.Picture();
    ASSERT_TRUE(b.Press("Enter", "Total Files:    3")) << b.Screen.Picture();
    ASSERT_TRUE(b.Press("Enter", " DOS File Name:")) << b.Screen.Picture();
    struct Step {
        const char *Name;
        std::vector<std::string> Keys; // sent as tmux names them, or literally after "-l"
        const char *Next;              // what the screen shows once the entry is stored
    };
    // The order matters, as each step stores the entry that the one before it brought up: A.ZIP
    // leads to B.ZIP, B.ZIP to C.ZIP, and C.ZIP, being the last, back to the list. Another key
    // form needs another entry.
    const Step steps[] = {
        {"Ctrl+J", {"C-j"}, " DOS File Name: B.ZIP "},
        {"CSI 13;5u", {"-l", "\033[13;5u"}, " DOS File Name: C.ZIP "},
        {"CSI 27;5;13~", {"-l", "\033[27;5;13~"}, "Total Files:    3"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.Name);
        ASSERT_TRUE(b.Tmux.SendText("Done "));
        // Wait for the typing to show before sending the key, so that a failure tells lost text
        // from a key that was not understood.
        ASSERT_TRUE(b.Tmux.WaitForText("Done About", b.Screen)) << b.Screen.Picture();
        ASSERT_TRUE(b.Tmux.SendKeys(step.Keys));
        ASSERT_TRUE(b.Tmux.WaitForText(step.Next, b.Screen)) << b.Screen.Picture();
    }
    EXPECT_TRUE(b.Screen.Has("C.ZIP        01/02/1990 Done About C.ZIP")) << b.Screen.Picture();
    ASSERT_TRUE(b.Press("Escape", "Area Description"));
    ASSERT_TRUE(b.Leave()) << b.Screen.Picture();
    std::vector<FileRecord> expected = entries;
    for (FileRecord &e : expected)
        e.Description.Assign("Done " + e.Description.Text());
    EXPECT_EQ(b.Board.ReadBytes(DataName),
              std::string(reinterpret_cast<const char *>(expected.data()),
                          expected.size() * sizeof(FileRecord)));
}

TEST(EditEntriesE2E, BracketAddsAnEntryByHand) {
    BoardSession b;
    std::vector<FileRecord> entries = TwoEntries();
    ASSERT_TRUE(b.OpenAreaList(entries)) << b.Tmux.Problem << b.Screen.Picture();
    ASSERT_TRUE(b.Tmux.SendKeys({"["}));
    ASSERT_TRUE(b.Tmux.WaitForScreen(
        [](const PaneScreen &s) {
            // The label takes 19 columns and the number is right-aligned in the 12 after it: 11
            // blanks and the 0, 31 in all.
            return s.TextAt(2, 9, 31) == "File Size in Bytes:" + std::string(11, ' ') + "0" &&
                   s.TextAt(26, 15, 11) == "[ OFFLINE ]";
        },
        b.Screen))
        << b.Screen.Picture();
    // Ctrl+PgUp puts the cursor in the name field, where the typed name has to land.
    ASSERT_TRUE(b.Tmux.SendKeys({"C-PPage"}));
    ASSERT_TRUE(b.Tmux.SendText("NEW.ZIP"));
    ASSERT_TRUE(b.Tmux.WaitForText("NEW.ZIP", b.Screen)) << b.Screen.Picture();
    // The next form starts from the entry just written.
    ASSERT_TRUE(b.Tmux.SendKeys({"NPage"}));
    ASSERT_TRUE(b.Tmux.WaitForScreen(
        [](const PaneScreen &s) {
            // The name alone would match at once, since it was just typed into the old form. Its
            // green, the colour the first test sees on a name while the cursor is in the
            // description, tells that the next form is up.
            return s.TextAt(18, 2, 7) == "NEW.ZIP" && s.At(18, 2).Foreground == PaneGreen;
        },
        b.Screen))
        << b.Screen.Picture();
    // Esc drops this second form, so the list must count three entries and not four.
    ASSERT_TRUE(b.Press("Escape", "Area Description")) << b.Screen.Picture();
    ASSERT_TRUE(b.Press("Enter", "Total Files:    3")) << b.Screen.Picture();
    EXPECT_TRUE(b.Tmux.WaitForText("  NEW.ZIP      ", b.Screen)) << b.Screen.Picture();
    ASSERT_TRUE(b.Press("Escape", "Area Description"));
    ASSERT_TRUE(b.Leave()) << b.Screen.Picture();

    std::vector<FileRecord> written = b.Board.ReadEntries(DataName);
    // Exactly three whole records, asserted before written[2] is touched.
    ASSERT_EQ(b.Board.ReadBytes(DataName).size(), 3 * sizeof(FileRecord));
    EXPECT_EQ(std::memcmp(&written[0], &entries[0], sizeof(FileRecord)), 0);
    EXPECT_EQ(std::memcmp(&written[1], &entries[1], sizeof(FileRecord)), 0);
    // Zeroed first, so that the comparison demands zero in every byte of the new record outside
    // the name and the two stamps, unused characters included.
    FileRecord added;
    std::memset(&added, 0, sizeof added);
    added.DosName.Assign("NEW.ZIP");
    // The stamps come from the clock and cannot be predicted, so they are taken over from the
    // written record and checked on their own below: equal to each other, with a date set.
    added.UploadStamp = written[2].UploadStamp;
    added.ValidationStamp = written[2].ValidationStamp;
    EXPECT_EQ(std::memcmp(&written[2], &added, sizeof(FileRecord)), 0);
    EXPECT_EQ(written[2].UploadStamp.Get(), written[2].ValidationStamp.Get());
    EXPECT_NE(written[2].UploadStamp.Get() >> 16, 0u); // today's date
}

} // namespace
