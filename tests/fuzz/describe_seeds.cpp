// Writes the crafted uploads (mkboard/hostile_uploads.h) into the folder named,
// as seeds of describe_fuzz's corpus for `make fuzz`: made each run, not kept.
#include <cstdio>
#include <string>

#include "mkboard/board.h"
#include "mkboard/hostile_uploads.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: describe_seeds FOLDER\n");
        return 2;
    }
    for (const HostileSample &sample : HostileUploads()) {
        const std::string path =
            std::string(argv[1]) + "/crafted-" + std::to_string(static_cast<int>(sample.Kind));
        if (!WriteHostFile(path, MakeHostileUpload(sample.Kind))) {
            std::fprintf(stderr, "describe_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
