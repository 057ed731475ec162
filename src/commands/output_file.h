// A file the operator names for a command's output (list --output FILE),
// written whole or not at all, so that a caller fetching it meanwhile gets
// the old file or the new one, never half. The bytes go to a new file beside
// it, made exclusively under a name of its own (".FILE.vfedit-" and a random
// part, in the same directory): whatever stands under that name, a planted
// link too, is never followed, written or erased, and another name is taken.
// Finished, the new file is flushed, given the old file's permissions (0644
// where no regular file stood), renamed over FILE (a link there is replaced,
// not followed) and the directory flushed.
//
// Every failure leaves FILE as it was and no new file behind, and says why
// in problem; none ends the program. An end signal (SIGHUP, SIGINT, SIGTERM,
// SIGQUIT) that comes while the new file is written erases it and ends the
// program as it would have; a runtime error's end should abandon it.
#pragma once

#include <string>

struct OutputFile {
    std::string Path;  // as the operator named it
    std::string Fresh; // the new file beside it, while it is written
    int Fd = -1;       // of Fresh, open for writing
};

bool StartOutputFile(const std::string &path, OutputFile &file, std::string &problem);
// The new file closed and in place of the old one.
bool FinishOutputFile(OutputFile &file, std::string &problem);
// The new file erased; the old one stays.
void AbandonOutputFile(OutputFile &file);
