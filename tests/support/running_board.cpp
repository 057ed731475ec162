/*
 * Works on a board's files through handles and locks separate from the editor's. The one-shot
 * helpers open, act and close within one call. The holding ones keep their handle and lock in the
 * file-level variables, so each hold has to be let go by its counterpart before the same kind is
 * taken again.
 */
#include "support/running_board.h"

#include <cstdlib>
#include <filesystem>

#include "board/data_file.h"
#include "dos/locks.h"
#include "dos/own_lock.h"
#include "plan/plan.h"

namespace {

DosFile Held;
DosLock HeldLock;
OwnLock OtherEditorsPlanLock;

void OpenOrAbort(DosFile &file, std::string_view dataName) {
    if (!OpenDataFile(file, dataName)) std::abort();
}

} // namespace

void AppendAsBoard(std::string_view dataName, const FileRecord &entry) {
    DosFile file;
    OpenOrAbort(file, dataName);
    AppendFileRecord(file, entry);
    CloseDosFile(file);
}

void RewriteAsBoard(std::string_view dataName, std::int64_t record,
                    const std::function<void(FileRecord &)> &change) {
    DosFile file;
    OpenOrAbort(file, dataName);
    FileRecord entry;
    ReadFileRecord(file, record, entry);
    change(entry);
    WriteFileRecord(file, record, entry);
    CloseDosFile(file);
}

void RemoveAsOtherEditor(std::string_view dataName, std::int64_t record) {
    DosFile file;
    OpenOrAbort(file, dataName);
    RemoveRecords(file, {record});
    CloseDosFile(file);
}

void HoldLockAsBoard(std::string_view dataName, std::int64_t start, std::int64_t bytes) {
    OpenOrAbort(Held, dataName);
    // A refused lock ends the process, so a scenario cannot run on without the lock it relies on.
    if (!LockDosFile(Held, start, bytes, HeldLock)) std::abort();
}

void ReleaseHeldLock(const std::string &copyTo) {
    // This form of copy_file throws when copyTo already exists, so each release needs a fresh
    // path.
    std::filesystem::copy_file(Held.HostPath, copyTo);
    UnlockDosFile(HeldLock);
    CloseDosFile(Held);
}

bool HoldsNoLock(std::string_view dataName, std::int64_t start, std::int64_t bytes) {
    DosFile file;
    OpenOrAbort(file, dataName);
    HeldDosLock lock;
    const bool granted = LockDosFile(file, start, bytes, lock.Lock);
    lock.Release();
    CloseDosFile(file);
    return granted;
}

void HoldPlanLockAsOtherEditor() {
    if (!TakeOwnLock(PlanLockName, OtherEditorsPlanLock)) std::abort();
}

void ReleasePlanLock() {
    LetGoOfOwnLock(OtherEditorsPlanLock);
}
