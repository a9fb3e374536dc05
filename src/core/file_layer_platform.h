#pragma once

// The calls the file layer's policy (file_layer.cpp) asks of the system it
// runs on; file_layer_posix.cpp and file_layer_win32.cpp each define them.
// Calls that return a system error give 0 for success, errno or
// GetLastError() otherwise; none of them raises unless it says so.

#include "file_layer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Temporary names count UTF-16 units (Windows) or bytes.
extern const bool kNamesInUtf16Units;
std::uint64_t ProcessId();
int LastError();
// The system's error for a name that exists, and for a name no file can have.
extern const int kNameExistsError;
extern const int kInvalidNameError;

// How many descriptors (handles) the process may have open.
std::size_t OpenDescriptorLimit();
// The process may still run (a process id that is in use, whoever has it).
bool ProcessMayRun(std::uint64_t processId);
// Takes the exclusive writers' lock on the directory part of path, waiting a
// while for another writer; the lock's handle, -1 when the system offers
// none, or -2 when another writer kept it all that while.
std::intptr_t LockDirectoryOf(const std::string &path);
void UnlockDirectory(std::intptr_t handle);

// The directory part of a path ("" for the current directory), held open
// where the system allows; never null.
std::shared_ptr<const HeldDirectory> HoldDirectory(const std::string &directoryPath);
// What tells two held directories apart in a batch of directory flushes.
std::string DirectoryKey(const HeldDirectory &directory);
void FlushDirectory(const HeldDirectory &directory); // best effort
// Flushes, in one step per file system where the system can (Linux: syncfs),
// everything written to the file systems that hold these directories;
// false when it cannot, and then each directory is flushed on its own.
bool FlushDirectoriesTogether(const std::vector<const HeldDirectory *> &directories);

// Opens path, whose directory is held, for reading; raises on failure.
std::intptr_t OpenInput(const HeldDirectory &directory, const std::string &path, FileIdentity &identity);
// Bytes read, 0 at the end, below 0 on an error (LastError()).
std::ptrdiff_t ReadSome(std::intptr_t handle, void *buffer, std::size_t count);
bool CloseInput(std::intptr_t handle);
// Bytes read from offset on, without moving the file's position: as ReadSome.
std::ptrdiff_t ReadSomeAt(std::intptr_t handle, void *buffer, std::size_t count, std::uint64_t offset);

OutputLook LookAt(const std::string &path, const std::shared_ptr<const HeldDirectory> &directory, bool followLinks);
// The directory `name` inside `parent`, opened without following a link and
// made first when missing and make is set (OpenDirectoryBeneath's contract,
// the name already checked).
DirectoryBeneath OpenBeneath(const std::shared_ptr<const HeldDirectory> &parent, const std::string &name, bool make);
// The directory a look's output goes into.
std::shared_ptr<const HeldDirectory> DirectoryOf(const OutputLook &look);

// The state of a new output. Making it makes the file without a name where
// the system can, or tries whether the directory takes new files; the
// system's error when it does not (then the state holds no file).
// `synchronous`: each write returns once its bytes are on disk, where the
// system can do that; otherwise they wait for Flush.
PlatformOutput *StartOutput(const OutputLook &look, bool synchronous, int &systemError);
// The error tells that the directory takes no new files.
bool RefusesNewFiles(int systemError);
bool HoldsFile(const PlatformOutput &output);
bool HasTempName(const PlatformOutput &output);

// How one attempt at a name ended.
enum class Step {
    Done,
    NameTaken,   // the name exists (or, for a swap, the target is gone)
    Unsupported, // the file system cannot do it
    Failed,      // LastError() says why
};
// Makes the output's file under a fresh temporary name beside the target.
Step CreateUnderTempName(PlatformOutput &output, const OutputLook &look, const std::string &tempName);
// Gives the file without a name a temporary name as well, for a replacement.
Step LinkUnderTempName(PlatformOutput &output, const OutputLook &look, const std::string &tempName);

// Gives the file what the existing file at look keeps (mode, owner,
// attributes); `changed` when that touched the file. 0 or the system error.
int KeepPropertiesOf(PlatformOutput &output, const OutputLook &look, bool &changed);
// Whether the last KeepPropertiesOf could give the old file's owner.
bool OwnerKept(const PlatformOutput &output);

struct WritePart {
    const char *bytes;
    std::size_t size;
};
// Bytes written from the parts in order, below 0 on an error.
std::ptrdiff_t WriteSome(PlatformOutput &output, const WritePart *parts, int count);
// Bytes written at offset, the file growing as needed: as WriteSome.
std::ptrdiff_t WriteSomeAt(PlatformOutput &output, const char *bytes, std::size_t count, std::uint64_t offset);
// Makes the output's file share the input's blocks, where the file system
// can (Linux's FICLONE on btrfs and XFS): the output then holds the input's
// bytes without their being copied. Unsupported elsewhere.
Step CloneInput(PlatformOutput &output, std::intptr_t input);
int Flush(PlatformOutput &output);
// Starts sending the file's written bytes to the disk without waiting for
// them, so that the Flush of many files waits for the disk once (best effort).
void StartWriteback(PlatformOutput &output);
// Flushes these files in one step per file system where the system can
// (Linux: syncfs, which waits for the disk once rather than once per file);
// false when it cannot or failed, and then each is flushed on its own.
bool FlushTogether(const std::vector<PlatformOutput *> &outputs);
// The file's writes reach the disk as they are made (no separate flush needed).
bool WritesAreSynchronous(const PlatformOutput &output);

// Gives the file the target's name, refused when the name exists.
Step PublishNew(PlatformOutput &output, const OutputLook &look);

// What a name holds now: identity and number of names (hard links).
struct FileState {
    FileIdentity identity;
    std::uint64_t links = 1;
};
bool CurrentState(const OutputLook &look, FileState &state);
// Swaps the temporary name and the target in one step; the old file then
// holds the temporary name.
Step SwapWithTarget(PlatformOutput &output, const OutputLook &look);
bool StateAtTempName(const PlatformOutput &output, const OutputLook &look, FileState &state);
// The temporary name holds this output's own file.
bool TempNameHoldsOwnFile(const PlatformOutput &output, const OutputLook &look);
// The replacement did not happen and the temporary name stays the file's own
// until it is put in place or discarded: a file that once had a name cannot
// be named again after losing it.
void KeepTempName(PlatformOutput &output);
// After a swap the temporary name holds the replaced file: the name (one this
// output made) is removed, and the output lives at the target.
void RemoveSwappedOut(PlatformOutput &output, const OutputLook &look);
// Forgets the temporary name without removing it: another file holds it.
void LeaveTempName(PlatformOutput &output);
// Renames the temporary name over the target.
Step RenameOverTarget(PlatformOutput &output, const OutputLook &look);

// After the file got its name: its identity, then it is closed. 0 or the system error.
int Finish(PlatformOutput &output, FileIdentity &placed);
// Closes the file and removes the names this output made; the file is gone.
void Discard(PlatformOutput &output) noexcept;

} // namespace platform

// Where an output's name was changed: the directory is flushed now, or at
// the end of the batch (file_layer.cpp).
void DirectoryReceivedOutput(const std::shared_ptr<const HeldDirectory> &directory);
