// Every input kept under tests/fuzz (the corpora that `make fuzz` grows, and
// any input that once made an entry fail) run again through its fuzz entry,
// built here with g++ and the sanitizers of the test build. Each entry makes
// its own board and moves into it, so the inputs run in a child process.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "mkboard/board.h"
#include "mkboard/hostile_uploads.h"
#include "support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
int FuzzDescription(const std::uint8_t *data, std::size_t size);

namespace {

using FuzzEntry = int (*)(const std::uint8_t *, std::size_t);

std::vector<std::string> KeptInputs(std::initializer_list<const char *> dirs) {
    std::vector<std::string> inputs;
    std::error_code error;
    for (const char *dir : dirs)
        for (const auto &entry : std::filesystem::directory_iterator(dir, error))
            if (entry.is_regular_file() && entry.path().filename() != ".keep")
                inputs.push_back(entry.path().string());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

void ReplayThrough(FuzzEntry entry, const std::vector<std::string> &inputs) {
    TempDir scratch; // the entry's board goes in here
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        setenv("TMPDIR", scratch.Path.c_str(), 1);
        for (const std::string &input : inputs) {
            // Named first, so that a crash says which input it was.
            std::fprintf(stderr, "%s\n", input.c_str());
            const std::string bytes = ReadHostFile(input);
            entry(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
        }
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the input named last above failed (status " << status << ")";
}

TEST(FuzzReplay, EveryKeptInputRunsThroughTheFuzzEntry) {
    const std::vector<std::string> inputs = KeptInputs({VFEDIT_FUZZ_CORPUS, VFEDIT_FUZZ_CRASHES});
    ASSERT_GE(inputs.size(), 10u) << "the corpus is missing";
    ReplayThrough(LLVMFuzzerTestOneInput, inputs);
}

TEST(FuzzReplay, EveryKeptUploadRunsThroughTheDescriptionReader) {
    const std::vector<std::string> inputs =
        KeptInputs({VFEDIT_DESCRIBE_CORPUS, VFEDIT_DESCRIBE_CRASHES});
    ASSERT_GE(inputs.size(), 10u) << "the corpus is missing";
    ReplayThrough(FuzzDescription, inputs);
}

// The crafted uploads, made here as `make fuzz` seeds its corpus with them.
TEST(FuzzReplay, EveryCraftedUploadRunsThroughTheDescriptionReader) {
    TempDir made;
    std::vector<std::string> inputs;
    for (const HostileSample &sample : HostileUploads()) {
        inputs.push_back(made.Path + "/crafted-" + std::to_string(static_cast<int>(sample.Kind)));
        ASSERT_TRUE(WriteHostFile(inputs.back(), MakeHostileUpload(sample.Kind))) << sample.Name;
    }
    ReplayThrough(FuzzDescription, inputs);
}

} // namespace
