// Other programs at work on a board's data file while the editor waits for a
// key (SetScriptKeyWaitHook, in the scenario's child): each call opens the file
// by its DOS name with a handle of its own, so its locks and the editor's
// exclude each other, changes it as the board or a second editor does, and
// closes it again. A file that does not open aborts the child. A second
// editor's operation holds the plan lock the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "board/file_record.h"

// A caller's upload: one entry behind the last.
void AppendAsBoard(std::string_view dataName, const FileRecord &entry);
// A download and the like: the record read, changed and written in place.
void RewriteAsBoard(std::string_view dataName, std::int64_t record,
                    const std::function<void(FileRecord &)> &change);
// A second editor's deletion of one row.
void RemoveAsOtherEditor(std::string_view dataName, std::int64_t record);
// A lock over the whole file and beyond its end (or over the bytes given),
// held until ReleaseHeldLock, which first copies the file's bytes as they
// stand under the lock to the host path copyTo: what the editor wrote while
// it was held.
void HoldLockAsBoard(std::string_view dataName, std::int64_t start = 0, std::int64_t bytes = 0);
void ReleaseHeldLock(const std::string &copyTo);
// True when a lock over the whole file (or over the bytes given) is granted
// to a handle of its own within LockWaitMilliseconds: no other handle (the
// editor's neither) holds a lock on any part of it.
bool HoldsNoLock(std::string_view dataName, std::int64_t start = 0, std::int64_t bytes = 0);

// Another editor's move or deletion at work: the plan lock (plan/plan.h)
// held by a handle of its own until ReleasePlanLock, which lets go of it as
// that editor does at its end (its file erased).
void HoldPlanLockAsOtherEditor();
void ReleasePlanLock();
