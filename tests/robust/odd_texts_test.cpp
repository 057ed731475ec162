// Text fields as no operator would type them, in every text field of the area
// and file records: length bytes of 255 (past every field's capacity) and the
// bytes 0x00-0x1F and 0x7F-0xFF. The area list, the file list, the record
// editor and the destination pick show them, cut to their fields, each byte as
// its CP437 glyph in the screen's cells; storing an entry whose fields were not
// touched writes it back as it was, and no file of the board changes.
#include <gtest/gtest.h>

#include "mkboard/board.h"
#include "robust/robust_board.h"
#include "tui/keys.h"

namespace {

std::string ControlAndHighBytes() {
    std::string bytes;
    for (int c = 0x00; c <= 0x1F; ++c)
        bytes += static_cast<char>(c);
    for (int c = 0x7F; c <= 0xFF; ++c)
        bytes += static_cast<char>(c);
    return bytes;
}

// text repeated from offset to length n, as FillText lays it in a field.
std::string Repeated(const std::string &text, std::size_t n, std::size_t offset = 0) {
    std::string out;
    for (std::size_t k = 0; k < n; ++k)
        out += text[(offset + k) % text.size()];
    return out;
}

struct OddTexts {
    std::uint8_t Length; // of every text field
    std::string Name, FilePath, DataPath;
    std::string Uploader, DosName, Password, EntryPath, Description, FullName, PrivateFor;
};

FileRecord OddEntry(const OddTexts &t) {
    FileRecord r = PlainEntry("X");
    FillText(r.Uploader, t.Length, t.Uploader);
    FillText(r.DosName, t.Length, t.DosName);
    FillText(r.Password, t.Length, t.Password);
    FillText(r.FilePath, t.Length, t.EntryPath);
    FillText(r.Description, t.Length, t.Description);
    FillText(r.FullName, t.Length, t.FullName);
    FillText(r.PrivateFor, t.Length, t.PrivateFor);
    return r;
}

AreaRecord OddArea(const OddTexts &t) {
    AreaRecord a = MakeArea("", "", "");
    FillText(a.Name, t.Length, t.Name);
    FillText(a.FilePath, t.Length, t.FilePath);
    // The data path is only as odd as it can be while naming the data file:
    // its length byte is the case's only where its text fills the field.
    FillText(a.DataPath,
             t.DataPath.size() >= 80 ? t.Length : static_cast<std::uint8_t>(t.DataPath.size()),
             t.DataPath);
    return a;
}

// The screens from the area list to the record editor and back, with the
// entry stored unchanged by PgDn.
std::vector<std::uint16_t> Walk() {
    return Keys({"1", KeyEnter, KeyEnter, KeyPgDn});
}

void CheckScreens(const ScenarioResult &r, const AreaRecord &area, const FileRecord &entry) {
    const std::string name(reinterpret_cast<const char *>(area.Name.Chars), area.Name.Size());
    const ScreenSnapshot *list = FindScreen(r, "Area Description");
    ASSERT_TRUE(list) << ScreenPicture(r.Last());
    EXPECT_TRUE(HasTextAt(*list, 17, 9, "    1. " + name.substr(0, 41)));

    const ScreenSnapshot *files = FindScreen(r, "Total Files:    1");
    ASSERT_TRUE(files) << ScreenPicture(r.Last());
    EXPECT_TRUE(HasTextAt(*files, 3, 5,
                          "  " + entry.DosName.Text() + " 00/00/1980 " +
                              entry.Description.Text().substr(0, 47)));

    const ScreenSnapshot *editor = FindScreen(r, " DOS File Name:");
    ASSERT_TRUE(editor) << ScreenPicture(r.Last());
    EXPECT_TRUE(HasTextAt(*editor, 18, 2, entry.DosName.Text().substr(0, 12)));
    EXPECT_TRUE(HasTextAt(*editor, 18, 3, entry.FullName.Text()));
    EXPECT_TRUE(HasTextAt(*editor, 18, 4, entry.FilePath.Text()));
    EXPECT_TRUE(HasTextAt(*editor, 15, 6, entry.Description.Text().substr(0, 44)));
    EXPECT_TRUE(HasTextAt(*editor, 20, 11, entry.Uploader.Text()));
    EXPECT_TRUE(HasTextAt(*editor, 65, 11, entry.Password.Text()));
    EXPECT_TRUE(HasTextAt(*editor, 20, 13, entry.PrivateFor.Text()));
    EXPECT_TRUE(HasTextAt(*editor, 26, 15, "[ OFFLINE ]"));
}

TEST(BadInput, LengthBytesOf255InEveryTextField) {
    const std::string dataName = "C:\\DATA\\" + std::string(72, 'L');
    const OddTexts t{255,
                     "A name that fills all eighty characters of the field, and more ",
                     "C:\\FILES\\" + std::string(138, 'P'),
                     dataName,
                     "Uploader ",
                     "ABCDEFGHIJKLMNO",
                     "pw",
                     "C:\\FILES\\" + std::string(41, 'F'),
                     "A description that runs on past the eighty characters it may hold ",
                     "Full name ",
                     "Private for "};
    const AreaRecord area = OddArea(t);
    const FileRecord entry = OddEntry(t);
    ASSERT_EQ(entry.Description.Text().size(), 80u);
    ASSERT_EQ(area.FilePath.Text().size(), 147u);
    OddTexts other = t;
    other.Name = "The other conference's area, as long as it can be ";
    // A data file of its own: one shared with the source would be the source area.
    other.DataPath = "C:\\DATA\\" + std::string(72, 'M');
    TestBoard board;
    board.WriteAreas(1, {area});
    board.WriteAreas(2, {OddArea(other)});
    board.WriteEntries("DATA/" + std::string(72, 'L') + ".dir", {entry});
    const auto before = BoardPicture(board);

    // On to a move of the entry into the other conference's area, whose
    // FilePath (147 characters once cut) no entry can hold: refused.
    std::vector<std::uint16_t> keys = Walk();
    for (std::uint16_t k :
         Keys({KeyTab, KeyIns, "2", KeyEnter, "x", KeyEsc, KeyEsc, KeyEsc, KeyEsc}))
        keys.push_back(k);
    ScenarioResult r = RunProgram(board, keys);
    CheckScreens(r, area, entry);
    const ScreenSnapshot *dest = FindScreen(r, "Pick Destination Area");
    ASSERT_TRUE(dest) << ScreenPicture(r.Last());
    EXPECT_TRUE(HasTextAt(*dest, 17, 9, "    1. " + Repeated(other.Name, 41)));
    EXPECT_TRUE(Shows(r, "Message: Destination File Path is over 50 characters."));
    EXPECT_TRUE(EndedInOrder(r));
    EXPECT_EQ(BoardPicture(board), before);
}

TEST(BadInput, ControlAndHighBytesInEveryTextFieldShowAsTheirGlyphs) {
    const std::string odd = ControlAndHighBytes();
    // Each field starts elsewhere in the bytes; none holds a 0, which would
    // stand as a blank.
    const OddTexts t{255,
                     Repeated(odd, 80, 1),
                     Repeated(odd, 147, 20),
                     "C:\\DATA\\ODD",
                     Repeated(odd, 30, 40),
                     Repeated(odd, 15, 60),
                     Repeated(odd, 15, 80),
                     Repeated(odd, 50, 95),
                     Repeated(odd, 80, 33),
                     Repeated(odd, 20, 120),
                     Repeated(odd, 30, 140)};
    const AreaRecord area = OddArea(t);
    const FileRecord entry = OddEntry(t);
    TestBoard board;
    board.WriteAreas(1, {area});
    board.WriteEntries("DATA/ODD.dir", {entry});
    const auto before = BoardPicture(board);
    std::vector<std::uint16_t> keys = Walk();
    for (std::uint16_t k : Keys({KeyEsc, KeyEsc, KeyEsc}))
        keys.push_back(k);
    ScenarioResult r = RunProgram(board, keys);
    CheckScreens(r, area, entry);
    // In the form, control bytes stand out in the control colour (blue on
    // black); the other bytes have the field's colour (green on black).
    const ScreenSnapshot *editor = FindScreen(r, " DOS File Name:");
    ASSERT_TRUE(editor);
    for (int k = 0; k < 30; ++k) {
        const std::uint8_t c = entry.Uploader.Chars[k];
        EXPECT_EQ(AttrAt(*editor, 20 + k, 11), c < 0x20 ? 0x01 : 0x02) << "byte " << int(c);
    }
    EXPECT_TRUE(EndedInOrder(r));
    EXPECT_EQ(BoardPicture(board), before);
}

} // namespace
