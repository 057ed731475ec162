// The demo board. C: is the board directory itself, so its area directory files
// lie in C:\ and data paths may be given with the drive, rooted or relative;
// D: is the folder DRIVE_D beside them. Every area's directory is there but
// the Offline Archive's, so the moves the README shows go through and one is
// refused.
#include <cstdio>
#include <string>
#include <vector>

#include "mkboard/archives.h"
#include "mkboard/board.h"

namespace {

// A file made by size alone: WriteHostFileOfSize extends it with zeros, so none of these holds a
// real program or archive.
struct SampleFile {
    // Spelled as the host sees it, so a file on D: starts with DRIVE_D/ and the slashes lean
    // forward.
    const char *HostPath; // below the board directory
    // Where an entry exists for the file, its ByteSize repeats this number (PKZIP.EXE is 42166 in
    // both); change the two together.
    std::uint64_t Size;
};

// DOS files on the drives; the ones without an entry are found by "." in the area list.
const SampleFile Files[] = {
    {"FILES/UTILS/PKZIP.EXE", 42166},
    {"FILES/UTILS/LIST.COM", 9211},
    {"FILES/UTILS/BIGSUITE.ZIP", 1234567},
    {"FILES/UTILS/BIGSUIT2.ZIP", 1048576},
    {"FILES/UTILS/NEWTOOL.ZIP", 30417},
    {"FILES/UTILS/README.TXT", 1203},
    {"FILES/GAMES/DOOM19S.ZIP", 2394108},
    {"FILES/GAMES/TETRIS.ZIP", 18003},
    {"FILES/GAMES/CHESS.ZIP", 77120},
    {"FILES/GAMES/HIDDEN/SAVE.DAT", 512},
    {"FILES/COMMS/TELIX.ZIP", 318822},
    {"FILES/COMMS/QMODEM.ZIP", 402113},
    {"DRIVE_D/GRAPHICS/VGADEMO.ZIP", 88112},
    {"DRIVE_D/GRAPHICS/PCX2GIF.ZIP", 21400},
    {"DRIVE_D/GRAPHICS/FRACTINT.ZIP", 612440},
    {"NEW/UPLOAD2.ZIP", 8192},
    {"SYSOP/BOARD.CFG", 4096},
};

// New uploads that carry their descriptions, for F2 in the record editor: a
// ZIP with a FILE_ID.DIZ in colour, and a FILES.BBS line for the other upload.
bool WriteDescribedUploads(const std::string &dir) {
    // A hex escape in a literal runs on for as long as hex digits follow, so the space after \xC4
    // matters: without it the "f" of "finds" would become part of the escape.
    const std::string diz = "\x1b[1;33mDISK SLEUTH v2.1\x1b[0m \xC4 finds lost\r\n"
                            "clusters and cross-linked files\r\n"
                            "on FAT disks.    Shareware, $15.\r\n";
    // UPLOAD2.ZIP is only zeros from the Files table, so this line is the one place that describes
    // it. UPLOAD9.ZIP is listed but not made anywhere, and the text closes with 1A, the DOS
    // end-of-file mark.
    const std::string bbs = "UPLOAD2.ZIP  Modem init strings for forty modems\r\n"
                            "UPLOAD9.ZIP  Listed but never uploaded\r\n\x1a";
    // Only UPLOAD1.ZIP is a real archive. The program in front of FILE_ID.DIZ means that the
    // description is not the first member a reader meets.
    return WriteArchive(dir + "/NEW/UPLOAD1.ZIP", ArchiveKind::Zip,
                        {{"SLEUTH.EXE", std::string(4000, '\x90')}, {"FILE_ID.DIZ", diz}}) &&
           WriteHostFile(dir + "/NEW/FILES.BBS", bbs);
}

// Four of these seven entries have their file in the Files table; OLDTOOL.ZIP, BIGSUIT3.ZIP and
// MEGADOC.ZIP do not. NEWTOOL.ZIP and README.TXT are the reverse case, files in this directory
// without an entry.
std::vector<FileRecord> UtilityEntries() {
    const std::string path = "C:\\FILES\\UTILS\\";
    std::vector<FileRecord> e;
    // Designated initializers have to follow the order of the members in EntryFields; those left
    // out keep their defaults, zero or empty text.
    e.push_back(MakeEntry({.DosName = "PKZIP.EXE",
                           .FilePath = path,
                           .Description = "The archiver every board needs, version 2.04g",
                           .ByteSize = 42166,
                           .UploadStamp = Stamp(1993, 2, 1, 9, 30, 0),
                           .ValidationStamp = Stamp(1993, 2, 2, 18, 4, 10),
                           .Uploader = "Sysop",
                           .FullName = "PKZIP 2.04G",
                           .Points = 5,
                           .Downloads = 312,
                           .ValidationPoints = 10}));
    // Uploaded and validated at the same moment, with no full name and no validation points.
    e.push_back(MakeEntry({.DosName = "LIST.COM",
                           .FilePath = path,
                           .Description = "Text file viewer",
                           .ByteSize = 9211,
                           .UploadStamp = Stamp(1991, 7, 14, 12, 0, 0),
                           .ValidationStamp = Stamp(1991, 7, 14, 12, 0, 0),
                           .Uploader = "Vernon Lake",
                           .Points = 1,
                           .Downloads = 88}));
    // The negative points are stored as they are, in a signed 16-bit field.
    e.push_back(MakeEntry({.DosName = "OLDTOOL.ZIP",
                           .FilePath = path,
                           .Description = "Gone from the disk, still in the list",
                           .ByteSize = 11000,
                           .UploadStamp = Stamp(1989, 3, 5, 8, 15, 20),
                           .ValidationStamp = Stamp(1989, 3, 5, 8, 15, 20),
                           .Uploader = "Ann Rowe",
                           .Points = -1}));
    // The stamps meet at the turn of a month: DOS packed times count seconds in twos, so 23:59:58
    // is the last time of 30 November they can hold, and the validation comes one step later, at
    // midnight.
    e.push_back(MakeEntry({.DosName = "BIGSUITE.ZIP",
                           .FilePath = path,
                           .Description = "Office suite, disk one of three",
                           .ByteSize = 1234567,
                           .UploadStamp = Stamp(1994, 11, 30, 23, 59, 58),
                           .ValidationStamp = Stamp(1994, 12, 1, 0, 0, 0),
                           .Uploader = "Sysop",
                           .FullName = "Office Suite 3.1",
                           .Points = 20,
                           .Downloads = 7,
                           .DiskNumber = 1,
                           .DiskCount = 3}));
    // Shares its full name, stamps and disk count with disk one; only the disk number, size,
    // description and downloads tell the two apart, besides the DOS name.
    e.push_back(MakeEntry({.DosName = "BIGSUIT2.ZIP",
                           .FilePath = path,
                           .Description = "Office suite, disk two of three",
                           .ByteSize = 1048576,
                           .UploadStamp = Stamp(1994, 11, 30, 23, 59, 58),
                           .ValidationStamp = Stamp(1994, 12, 1, 0, 0, 0),
                           .Uploader = "Sysop",
                           .FullName = "Office Suite 3.1",
                           .Points = 20,
                           .Downloads = 5,
                           .DiskNumber = 2,
                           .DiskCount = 3}));
    // The third disk of the set is both without a file and without the full name that the first
    // two carry, so the set cannot be gathered by full name alone.
    e.push_back(MakeEntry({.DosName = "BIGSUIT3.ZIP",
                           .FilePath = path,
                           .Description = "Office suite, disk three of three (lost)",
                           .ByteSize = 980000,
                           .UploadStamp = Stamp(1994, 11, 30, 23, 59, 58),
                           .ValidationStamp = Stamp(1994, 12, 1, 0, 0, 0),
                           .Uploader = "Sysop",
                           .Points = 20,
                           .DiskNumber = 3,
                           .DiskCount = 3}));
    // Long and wide values together: an eight-digit size, three-digit points, four-digit downloads
    // and a long description. It is also the one entry in this area with a password and a private
    // addressee.
    e.push_back(MakeEntry({.DosName = "MEGADOC.ZIP",
                           .FilePath = path,
                           .Description = "A description long enough to run past the columns "
                                          "that the file list shows for it",
                           .ByteSize = 12345678,
                           .UploadStamp = Stamp(1995, 1, 9, 10, 11, 12),
                           .ValidationStamp = Stamp(1995, 1, 9, 10, 11, 12),
                           .Uploader = "Carl Dunne",
                           .Password = "SECRET",
                           .PrivateFor = "Ann Rowe",
                           .Points = 999,
                           .Downloads = 9999}));
    return e;
}

// Each of these entries has its file. HIDDEN/SAVE.DAT lies one directory below the area's path and
// has no entry here.
std::vector<FileRecord> GameEntries() {
    const std::string path = "C:\\FILES\\GAMES\\";
    std::vector<FileRecord> e;
    e.push_back(MakeEntry({.DosName = "DOOM19S.ZIP",
                           .FilePath = path,
                           .Description = "Shareware episode, version 1.9",
                           .ByteSize = 2394108,
                           .UploadStamp = Stamp(1995, 2, 1, 20, 0, 0),
                           .ValidationStamp = Stamp(1995, 2, 1, 20, 30, 0),
                           .Uploader = "Ann Rowe",
                           .Points = 10,
                           .Downloads = 1200}));
    // Stored in lower case by an old upload door; the file itself is TETRIS.ZIP.
    e.push_back(MakeEntry({.DosName = "tetris.zip",
                           .FilePath = path,
                           .Description = "Falling blocks",
                           .ByteSize = 18003,
                           .UploadStamp = Stamp(1990, 6, 6, 6, 6, 6),
                           .ValidationStamp = Stamp(1990, 6, 6, 6, 6, 6),
                           .Uploader = "Pat Ng",
                           .Points = 2,
                           .Downloads = 431}));
    // No uploader and no downloads are given, so both keep their defaults, an empty text and zero.
    e.push_back(MakeEntry({.DosName = "CHESS.ZIP",
                           .FilePath = path,
                           .Description = "Chess against the machine",
                           .ByteSize = 77120,
                           .UploadStamp = Stamp(1992, 10, 10, 10, 10, 10),
                           .ValidationStamp = Stamp(1992, 10, 10, 10, 10, 10),
                           .Points = 3}));
    return e;
}

// The path is on D:, so the files behind it are in DRIVE_D/GRAPHICS on the host. PCX2GIF.ZIP is
// there too, without an entry.
std::vector<FileRecord> GraphicsEntries() {
    const std::string path = "D:\\GRAPHICS\\";
    std::vector<FileRecord> e;
    e.push_back(MakeEntry({.DosName = "VGADEMO.ZIP",
                           .FilePath = path,
                           .Description = "VGA demo from the party",
                           .ByteSize = 88112,
                           .UploadStamp = Stamp(1993, 8, 21, 1, 2, 4),
                           .ValidationStamp = Stamp(1993, 8, 21, 1, 2, 4),
                           .Points = 4}));
    // Disk 100 of 12: the number is larger than the count and three digits wide, which still fits
    // the 8-bit field.
    e.push_back(MakeEntry({.DosName = "FRACTINT.ZIP",
                           .FilePath = path,
                           .Description = "Fractal generator",
                           .ByteSize = 612440,
                           .UploadStamp = Stamp(1994, 4, 4, 4, 4, 4),
                           .ValidationStamp = Stamp(1994, 4, 4, 4, 4, 4),
                           .Points = 6,
                           .DiskNumber = 100,
                           .DiskCount = 12}));
    return e;
}

// The plain case: both entries have their files, with matching sizes, and name neither an uploader
// nor a disk.
std::vector<FileRecord> CommsEntries() {
    const std::string path = "C:\\FILES\\COMMS\\";
    return {MakeEntry({.DosName = "TELIX.ZIP",
                       .FilePath = path,
                       .Description = "Terminal program",
                       .ByteSize = 318822,
                       .UploadStamp = Stamp(1992, 1, 2, 3, 4, 6),
                       .ValidationStamp = Stamp(1992, 1, 2, 3, 4, 6),
                       .Points = 5}),
            MakeEntry({.DosName = "QMODEM.ZIP",
                       .FilePath = path,
                       .Description = "Another terminal program",
                       .ByteSize = 402113,
                       .UploadStamp = Stamp(1992, 5, 2, 3, 4, 6),
                       .ValidationStamp = Stamp(1992, 5, 2, 3, 4, 6),
                       .Points = 5})};
}

// None of these files may be added to the Files table: writing one would make DRIVE_D/OFFLINE on
// the way, and the directory has to stay missing for a move into the area to be refused.
std::vector<FileRecord> OfflineEntries() {
    const std::string path = "D:\\OFFLINE\\";
    std::vector<FileRecord> e;
    const char *names[] = {"ARCHIE.ZIP", "GOPHER.ZIP", "VERONICA.ZIP"};
    // The index keeps the three apart: sizes 100000 to 100002, dates 1 to 3 January 1991, each at
    // midnight because Stamp's time arguments default to zero.
    for (int i = 0; i < 3; ++i)
        e.push_back(MakeEntry({.DosName = names[i],
                               .FilePath = path,
                               .Description = "Kept on tape; ask the sysop",
                               .ByteSize = 100000 + i,
                               .UploadStamp = Stamp(1991, 1, 1 + i),
                               .ValidationStamp = Stamp(1991, 1, 1 + i)}));
    return e;
}

// Many entries, most of whose files live on a CD that is not in the drive.
std::vector<FileRecord> CdromEntries(int count) {
    // Every field is worked out from the entry's number, with no clock or random source, so the
    // same count gives the same entries on each run.
    std::vector<FileRecord> e;
    e.reserve(static_cast<std::size_t>(count));
    // Counted from 1, so the first entry is CD000001.ZIP, the name under which WriteConferenceTwo
    // makes a file.
    for (int i = 1; i <= count; ++i) {
        char name[24];
        // The remainder holds the number to six digits, which keeps the name at 8.3; beyond 999999
        // entries the names would start to repeat.
        std::snprintf(name, sizeof name, "CD%06d.ZIP", i % 1000000);
        char description[64];
        std::snprintf(description, sizeof description, "Shareware disk number %d", i);
        // Remainders keep each value in range: days run from 1 to 28, so every month has them, and
        // seconds are even, from 0 to 58. Entry 2500 is stamped 9 May 1990, 04:40:20, and its size
        // is 1000 * 400 + 2500 = 402500. Disk numbers go 2, 3, 4, 1 and round again.
        e.push_back(MakeEntry({.DosName = name,
                               .FilePath = "D:\\CDROM\\",
                               .Description = description,
                               .ByteSize = 1000 * (i % 700) + i,
                               .UploadStamp = Stamp(1990 + i % 10, 1 + i % 12, 1 + i % 28, i % 24,
                                                    i % 60, (i * 2) % 60),
                               .ValidationStamp = Stamp(1995, 1, 1),
                               .DiskNumber = static_cast<std::uint8_t>(1 + i % 4),
                               .DiskCount = 4}));
    }
    return e;
}

// The writes are chained with &&, so the first refusal ends the conference. UPLOAD is the one file
// directory made here by hand: those of the other areas come from the Files table, which
// WriteSampleBoard works through first, except the one that stays missing.
bool WriteConferenceOne(const std::string &dir) {
    // The data paths differ in form on purpose of coverage: with a drive, rooted without one, and
    // relative. With C: being the board directory, "\\DATA\\GAMES" and "DATA\\COMMS" both lead to
    // DATA below it. They carry no extension, while the files written below end in .dir.
    std::vector<AreaRecord> areas = {
        MakeArea("General Utilities", "C:\\FILES\\UTILS\\", "C:\\DATA\\UTILS"),
        MakeArea("Games", "C:\\FILES\\GAMES\\", "\\DATA\\GAMES"),
        MakeArea("Graphics & Pictures", "D:\\GRAPHICS\\", "D:\\DATA\\GRAPHICS"),
        MakeArea("Communications", "C:\\FILES\\COMMS\\", "DATA\\COMMS"),
        MakeArea("Offline Archive", "D:\\OFFLINE\\", "D:\\DATA\\OFFLINE"),
        MakeArea("Uploads (no data file yet)", "C:\\FILES\\UPLOAD\\", "C:\\DATA\\UPLOAD"),
    };
    // Uploads has its directory, only its data file is missing; the Offline
    // Archive's directory is missing on purpose (its files are on tape).
    return WriteAreaDir(dir + "/areadir.1", areas) && MakeHostDir(dir + "/FILES/UPLOAD") &&
           WriteDataFile(dir + "/DATA/UTILS.dir", UtilityEntries()) &&
           WriteDataFile(dir + "/DATA/GAMES.dir", GameEntries()) &&
           WriteDataFile(dir + "/DRIVE_D/DATA/GRAPHICS.dir", GraphicsEntries()) &&
           WriteDataFile(dir + "/DATA/COMMS.dir", CommsEntries()) &&
           WriteDataFile(dir + "/DRIVE_D/DATA/OFFLINE.dir", OfflineEntries());
}

// Fifteen programming areas with empty data files, then the CD-ROM area as the sixteenth.
bool WriteConferenceTwo(const std::string &dir) {
    const char *topics[] = {"C and C++", "Pascal",    "Assembler", "BASIC",     "Clipper",
                            "dBASE",     "Forth",     "Modula-2",  "Libraries", "Source Code",
                            "Tutorials", "Compilers", "Debuggers", "Editors",   "Utilities"};
    std::vector<AreaRecord> areas;
    for (const char *topic : topics) {
        std::string name = std::string("Programming: ") + topic;
        // Read before the push_back, so the first topic gets 1 and the last 15. The same code
        // names the file directory, the data path and the two host paths; they have to stay in
        // step, or the area would point at nothing.
        std::string code = std::to_string(areas.size() + 1);
        areas.push_back(MakeArea(name, "D:\\PROG\\P" + code + "\\", "D:\\DATA\\PROG" + code));
        // An empty list still makes a data file, of zero bytes. That is a different case from the
        // Uploads area of conference 1, which has no data file at all.
        if (!WriteDataFile(dir + "/DRIVE_D/DATA/PROG" + code + ".dir", {}) ||
            !MakeHostDir(dir + "/DRIVE_D/PROG/P" + code))
            return false;
    }
    // The 2500 in the name is plain text; it has to be kept equal to the count given to
    // CdromEntries below.
    areas.push_back(
        MakeArea("Shareware CD-ROM, 2500 entries, most offline", "D:\\CDROM\\", "D:\\DATA\\CDROM"));
    // Only the first two of the 2500 entries get a file. Their sizes follow the formula in
    // CdromEntries, 1000 * 1 + 1 and 1000 * 2 + 2, and writing them also makes the CDROM
    // directory.
    return WriteAreaDir(dir + "/areadir.2", areas) &&
           WriteDataFile(dir + "/DRIVE_D/DATA/CDROM.dir", CdromEntries(2500)) &&
           WriteHostFileOfSize(dir + "/DRIVE_D/CDROM/CD000001.ZIP", 1001) &&
           WriteHostFileOfSize(dir + "/DRIVE_D/CDROM/CD000002.ZIP", 2002);
}

bool WriteConferenceThree(const std::string &dir) {
    // ".\\NEW\\" is relative, and leads to NEW in the board directory when taken from the root of
    // C:.
    std::vector<AreaRecord> areas = {
        MakeArea("New Uploads", ".\\NEW\\", "DATA\\NEW"),
        MakeArea("Sysop Only", "C:\\SYSOP\\", "C:\\DATA\\SYSOP"),
        MakeArea("Empty Area", "C:\\FILES\\EMPTY\\", "C:\\DATA\\EMPTY"),
    };
    // The password and the private addressee are both set, on an entry whose file exists with the
    // same size.
    std::vector<FileRecord> sysop = {MakeEntry({.DosName = "BOARD.CFG",
                                                .FilePath = "C:\\SYSOP\\",
                                                .Description = "Board configuration",
                                                .ByteSize = 4096,
                                                .UploadStamp = Stamp(1996, 3, 3, 3, 3, 3),
                                                .ValidationStamp = Stamp(1996, 3, 3, 3, 3, 3),
                                                .Password = "KEEPOUT",
                                                .PrivateFor = "Sysop"})};
    // FILES/EMPTY is made here because no file is ever written into it; NEW and SYSOP exist by now
    // through the files put there earlier. NEW.dir has no records, which leaves every upload in
    // NEW without an entry.
    return WriteAreaDir(dir + "/areadir.3", areas) && MakeHostDir(dir + "/FILES/EMPTY") &&
           WriteDataFile(dir + "/DATA/NEW.dir", {}) &&
           WriteDataFile(dir + "/DATA/SYSOP.dir", sysop) &&
           WriteDataFile(dir + "/DATA/EMPTY.dir", {});
}

} // namespace

// The text in problem is set only on failure and left alone on success. A failure stops the work
// at that step, and what was written before it stays on the disk.
bool WriteSampleBoard(const std::string &dir, std::string &problem) {
    // The targets are relative to dosdevices: ".." is the board directory itself, and DRIVE_D is
    // made beside dosdevices if missing. Later steps write through host paths rather than through
    // these links.
    if (!MapDrive(dir, 'c', "..") || !MapDrive(dir, 'd', "../DRIVE_D")) {
        problem = "cannot make the drive map in " + dir + "/dosdevices";
        return false;
    }
    // Has to come before the conferences, which count on most of their file directories having
    // been made on the way to these files.
    for (const SampleFile &f : Files)
        if (!WriteHostFileOfSize(dir + "/" + f.HostPath, f.Size)) {
            problem = std::string("cannot write ") + f.HostPath;
            return false;
        }
    if (!WriteDescribedUploads(dir)) {
        problem = "cannot write the uploads in NEW";
        return false;
    }
    // The || stops at the first conference that fails, so the later ones are not begun; the
    // message does not tell which one it was.
    if (!WriteConferenceOne(dir) || !WriteConferenceTwo(dir) || !WriteConferenceThree(dir)) {
        problem = "cannot write the area directory and data files";
        return false;
    }
    return true;
}
