// vfedit add beside a live board, as the README's crontab line runs it: the
// board writer uploads files as callers do (some still growing, some whole and
// entered by the board a moment later), a run meanwhile enters none of them,
// and the run of the crontab line once they are quiet enters exactly those
// the board did not, each once and whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "commands/upload_board.h"
#include "support/board_writer_run.h"
#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;

struct Upload {
    const char *Name;
    long Blocks, Bytes, IntervalMs;
    const char *EnteredAfter; // by the board, once the file is whole; "never"
};

const Upload Uploads[] = {
    {"GROWING.ZIP", 5, 32 * 1024, 300, "never"}, // a block every 0.3 s
    {"CRAWLING.ZIP", 3, 4096, 2000, "never"},    // a block every 2 s
    {"BOARD0.ZIP", 1, 5000, 0, "0"},             // whole, entered by the board at once
    {"BOARD10.ZIP", 1, 6000, 0, "10"},           // and 10 ms after
    {"BOARDLAT.ZIP", 1, 7000, 0, "3000"},        // and long after the run
};

bool EnteredByTheBoard(const Upload &upload) {
    return std::string(upload.EnteredAfter) != "never";
}

TEST(AddLive, EntersNothingStillArrivingAndLaterExactlyWhatTheBoardDidNot) {
    TestBoard board;
    board.WriteAreas(1, {MakeArea("Uploads", "C:\\FILES\\UP\\", "C:\\DATA\\UP")});
    board.WriteEntries("DATA/UP.dir", {});
    fs::create_directories(board.Path("FILES/UP"));
    std::vector<std::unique_ptr<BoardWriter>> writers;
    for (const Upload &upload : Uploads) {
        writers.push_back(std::make_unique<BoardWriter>());
        ASSERT_TRUE(writers.back()->Start({"upload", board.Path("DATA/UP.dir"),
                                           board.Path(std::string("FILES/UP/") + upload.Name),
                                           "C:\\FILES\\UP\\", std::to_string(upload.Blocks),
                                           std::to_string(upload.Bytes),
                                           std::to_string(upload.IntervalMs), upload.EnteredAfter}))
            << writers.back()->Problem;
    }
    // Every upload begun, and the whole ones whole, before the run.
    for (std::size_t k = 0; k < writers.size(); ++k)
        ASSERT_TRUE(writers[k]->WaitForLine(Uploads[k].Blocks == 1 ? "whole" : "wrote 1"))
            << writers[k]->Problem;
    const CommandRun during = RunVfedit(board, {"add", "--json"});
    for (const auto &writer : writers) {
        int status = -1;
        ASSERT_TRUE(writer->WaitForEnd(status)) << writer->Problem;
        ASSERT_EQ(status, 0) << writer->Lines;
    }

    // Nothing of it entered by the run; every upload the board had not entered
    // by then is named as still arriving.
    EXPECT_EQ(during.Status, 1) << during.Out << during.Err;
    const nlohmann::json said = nlohmann::json::parse(during.Out);
    EXPECT_EQ(said["added"], nlohmann::json::array()) << during.Out;
    std::set<std::string> left;
    for (const auto &item : said["left"]) {
        EXPECT_EQ(item["problem"], "still-arriving") << item;
        left.insert(item["dos_name"].get<std::string>());
    }
    for (const Upload &upload : Uploads)
        if (!EnteredByTheBoard(upload)) {
            EXPECT_TRUE(left.count(upload.Name)) << upload.Name << ": " << during.Out;
        }

    // Quiet now: the README's crontab line, as written there, enters what
    // the board did not.
    QuietUploads(board, "FILES");
    CommandRun cron;
    const std::string bin = fs::path(VfeditBinary()).parent_path().string();
    fs::create_directories(board.Path("home/log"));
    ASSERT_TRUE(RunCommand({"/usr/bin/env", "-i", "PATH=" + bin + ":/usr/bin:/bin",
                            "HOME=" + board.Path("home"), "/bin/sh", "-c",
                            "vfedit -C " + board.Dir.Path +
                                " add --min-age 900 --no-description \"Uploaded by a caller\" >> "
                                "$HOME/log/vfedit-add.log 2>&1"},
                           "", cron.Status, cron.Out, cron.Err));
    const std::string log = board.ReadBytes("home/log/vfedit-add.log");
    EXPECT_EQ(cron.Status, 0) << log;
    std::map<std::string, int> times;
    for (const FileRecord &entry : board.ReadEntries("DATA/UP.dir")) {
        const std::string name = entry.DosName.Text();
        ++times[name];
        const Upload *upload = nullptr;
        for (const Upload &u : Uploads)
            if (name == u.Name) upload = &u;
        ASSERT_NE(upload, nullptr) << name;
        EXPECT_EQ(entry.ByteSize.Get(), upload->Blocks * upload->Bytes) << name;
        EXPECT_EQ(entry.Description.Text(),
                  EnteredByTheBoard(*upload) ? "Entered by the board" : "Uploaded by a caller")
            << name;
    }
    for (const Upload &upload : Uploads)
        EXPECT_EQ(times[upload.Name], 1) << upload.Name;
    EXPECT_EQ(log, "added: conference 1, area 1 (Uploads): CRAWLING.ZIP, 12288 bytes: Uploaded by "
                   "a caller\n"
                   "added: conference 1, area 1 (Uploads): GROWING.ZIP, 163840 bytes: Uploaded by "
                   "a caller\n"
                   "Summary: 2 entries added in 1 area, 0 areas skipped, 0 files left\n");
}

} // namespace
