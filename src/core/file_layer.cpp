// The file layer's policy, the same on every system: exact reads and whole
// writes, outputs flushed before they get a name, a replacement only of the
// file that was expected, temporary names that are only ever made anew, and
// the record of what this process has put in place. The system's own calls
// are in file_layer_posix.cpp and file_layer_win32.cpp.
#include "file_layer.h"

#include "file_layer_platform.h"
#include "file_names.h"
#include "in_out_error.h"
#include "temp_names.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

namespace {

// The exception carries both the I/O code the program works with and the system's own error number
// behind it.
[[noreturn]] void RaiseSystemError(int systemError)
{
    throw EInOutError(InOutCodeFromSystemError(systemError), systemError);
}

// Tries fresh temporary names beside the target until `attempt` takes one.
template <typename Attempt>
platform::Step WithFreshTempName(const std::string &target, Attempt attempt)
{
    // The generator is seeded once and then lives on, so later calls go on with its sequence.
    // Numbers stay below 1000000000, at most nine digits, well within the 19 that TempNameWriter
    // accepts when it reads such a name back.
    static std::mt19937_64 random{std::random_device{}()};
    // Temporary names keep within the 255-unit limit on names.
    const std::string prefix = TempNamePrefix(NamePart(target), 200, platform::kNamesInUtf16Units);
    // Only a taken name is worth another try: success and any other failure go straight back to
    // the caller. After a hundred taken names the caller gets NameTaken and raises it as
    // kNameExistsError.
    for (int tries = 0; tries < 100; ++tries) {
        const platform::Step step = attempt(TempName(prefix, platform::ProcessId(), random() % 1000000000u));
        if (step != platform::Step::NameTaken)
            return step;
    }
    return platform::Step::NameTaken;
}

std::vector<PlacedOutput> &PlacedOutputs()
{
    // Entries are only appended, so an index taken from the list's size stays a valid mark for
    // WrittenThisRun's `since`.
    static std::vector<PlacedOutput> placed;
    return placed;
}

// Directories waiting for their flush while a batch runs, by key; null otherwise.
std::map<std::string, std::shared_ptr<const HeldDirectory>> *PendingFlushes = nullptr;

} // namespace

namespace {

// A batch holds each directory open until it is flushed: past this many the
// batch is flushed at once, so that a run over many directories keeps well
// within the system's limit on open descriptors.
std::size_t LargestFlushBatch()
{
    // With a limit of 1024 descriptors the budget is 204 and the batch stops at 64; with a limit
    // of 100 the budget of 20 decides.
    return std::min<std::size_t>(64, OpenFilesBudget());
}

void FlushPending(const std::map<std::string, std::shared_ptr<const HeldDirectory>> &pending)
{
    std::vector<const HeldDirectory *> directories;
    for (const auto &[key, directory] : pending)
        directories.push_back(directory.get());
    // A joint flush is tried only for two directories or more. When it reports false, each
    // directory is flushed on its own, so the caller needs no fallback.
    if (directories.size() < 2 || !platform::FlushDirectoriesTogether(directories))
        for (const HeldDirectory *directory : directories)
            platform::FlushDirectory(*directory);
}

} // namespace

void DirectoryReceivedOutput(const std::shared_ptr<const HeldDirectory> &directory)
{
    if (!PendingFlushes) {
        platform::FlushDirectory(*directory);
        return;
    }
    // A directory already waiting under this key is not entered again, so ten outputs into one
    // directory cost one flush. The shared pointer keeps the directory open until then.
    PendingFlushes->emplace(platform::DirectoryKey(*directory), directory);
    if (PendingFlushes->size() >= LargestFlushBatch()) {
        FlushPending(*PendingFlushes);
        // Clearing lets go of the held directories. One that receives another output later in the
        // same batch is entered afresh and flushed again, as its newest name was not covered by
        // this flush.
        PendingFlushes->clear();
    }
}

void NameMadeAt(const std::string &path)
{
    DirectoryReceivedOutput(platform::HoldDirectory(DirectoryPart(path)));
}

InputFile::InputFile(const std::string &path)
    : directory_(platform::HoldDirectory(DirectoryPart(path)))
    , identity_()
    , handle_(platform::OpenInput(*directory_, path, identity_))
{
}

InputFile::~InputFile()
{
    // A handle of -1 means that Close() has already run.
    if (handle_ != -1)
        platform::CloseInput(handle_);
}

void InputFile::Read(void *buffer, std::size_t count)
{
    auto *bytes = static_cast<char *>(buffer);
    std::size_t done = 0;
    // The system may return fewer bytes than asked for: of 1000 bytes the first call may bring
    // 600, and the next then asks for 400 behind them. A count of 0 makes no call at all.
    while (done < count) {
        const std::ptrdiff_t got = platform::ReadSome(handle_, bytes + done, count - done);
        if (got < 0)
            RaiseSystemError(platform::LastError());
        // Nothing read while bytes are still due is the end of the file. What came before it is
        // already in the buffer when the error is raised.
        if (got == 0)
            throw EInOutError(IoCode::ReadBeyondEnd);
        done += static_cast<std::size_t>(got);
    }
}

void InputFile::ReadAt(std::uint64_t offset, void *buffer, std::size_t count)
{
    auto *bytes = static_cast<char *>(buffer);
    std::size_t done = 0;
    while (done < count) {
        // Both positions move with `done`: after 300 of 1000 bytes from offset 512, the next call
        // asks for 700 bytes at 812.
        const std::ptrdiff_t got = platform::ReadSomeAt(handle_, bytes + done, count - done, offset + done);
        if (got < 0)
            RaiseSystemError(platform::LastError());
        if (got == 0)
            throw EInOutError(IoCode::ReadBeyondEnd);
        done += static_cast<std::size_t>(got);
    }
}

void InputFile::Close()
{
    const std::intptr_t handle = handle_;
    // The handle is given up before the close is tried, so that when a failure raises, the
    // destructor does not close the same handle a second time.
    handle_ = -1;
    if (!platform::CloseInput(handle))
        RaiseSystemError(platform::LastError());
}

OutputLook LookAtOutput(const std::string &path)
{
    return platform::LookAt(path, platform::HoldDirectory(DirectoryPart(path)), true);
}

OutputLook LookAtOutput(const std::string &path, const std::shared_ptr<const HeldDirectory> &directory, bool followLinks)
{
    return platform::LookAt(path, directory ? directory : platform::HoldDirectory(DirectoryPart(path)), followLinks);
}

std::size_t OpenFilesBudget()
{
    // A limit of 1024 gives 204; a limit of 15 would give 3 and is raised to 4.
    return std::max<std::size_t>(4, platform::OpenDescriptorLimit() / 5);
}

std::shared_ptr<const HeldDirectory> HoldNamedDirectory(const std::string &directoryPath)
{
    // HoldDirectory is given directory paths in the form DirectoryPart yields, with their
    // separator at the end: "out" becomes "out/", while "out/" and the empty path pass unchanged.
    const bool separated = !directoryPath.empty() && IsPathSeparator(directoryPath.back());
    return platform::HoldDirectory(directoryPath.empty() || separated ? directoryPath : directoryPath + "/");
}

DirectoryBeneath OpenDirectoryBeneath(const std::shared_ptr<const HeldDirectory> &parent, const std::string &name,
                                      bool make)
{
    // The name has to be a single step down. With "a/b" the system would resolve a path of several
    // steps, and ".." would lead out of the parent.
    const bool separated = std::any_of(name.begin(), name.end(), [](char c) { return IsPathSeparator(c); });
    if (name.empty() || name == "." || name == ".." || separated) {
        DirectoryBeneath refused;
        refused.outcome = BeneathOutcome::Failed;
        refused.systemError = platform::kInvalidNameError;
        return refused;
    }
    DirectoryBeneath opened = platform::OpenBeneath(parent, name, make);
    // The new name is an entry of the parent, so it is the parent that needs the flush, not the
    // directory just made.
    if (opened.made)
        DirectoryReceivedOutput(parent);
    return opened;
}

OutputFile::OutputFile(const OutputLook &look, DiskWrites diskWrites)
    : look_(look)
{
    // Refusals are stored here, not raised, and platform_ stays null. Create() raises the stored
    // code before it touches platform_, so every operation that needs the file has to go through
    // Create() first.
    if (look.target.empty() || IsPathSeparator(look.target.back())) {
        deferredCode_ = IoCode::FileNotFound;
        return;
    }
    if (look.isDirectory) {
        deferredCode_ = IoCode::AccessDenied; // no file can take a directory's place
        return;
    }
    if (look.link == OutputLink::Untrusted || look.link == OutputLink::NotFollowed) {
        // Refused as protected: such a link is never followed.
        deferredCode_ = IoCode::AccessDenied;
        directoryRefusesWrites_ = true;
        return;
    }
    int error = 0;
    platform_.reset(platform::StartOutput(look, diskWrites == DiskWrites::AsWritten, error));
    if (error != 0) {
        deferredCode_ = InOutCodeFromSystemError(error);
        deferredSystemError_ = error;
        // The error is kept for Create() in either case; only one that means the directory takes
        // no new files also makes the output count as protected.
        directoryRefusesWrites_ = platform::RefusesNewFiles(error);
    }
}

OutputFile::~OutputFile() = default;

void OutputFile::RaiseAndDiscard(int systemError)
{
    // The error arrives as an argument, so callers have read LastError() before the discard, whose
    // own system calls could overwrite it.
    platform::Discard(*platform_);
    RaiseSystemError(systemError);
}

void OutputFile::Create()
{
    if (deferredCode_ != 0)
        throw EInOutError(deferredCode_, deferredSystemError_);
    // Write, WriteAt, CloneOf, Flush and PutInPlace all call Create(), so it must do nothing once
    // the file is there. This is also how an output that was never written to ends up as an empty
    // file.
    if (platform::HoldsFile(*platform_))
        return;
    const platform::Step step = WithFreshTempName(look_.target, [&](const std::string &name) {
        return platform::CreateUnderTempName(*platform_, look_, name);
    });
    if (step != platform::Step::Done)
        RaiseAndDiscard(step == platform::Step::NameTaken ? platform::kNameExistsError : platform::LastError());
    flushed_ = platform::WritesAreSynchronous(*platform_);
}

void OutputFile::Write(const void *head, std::size_t headSize, const void *data, std::size_t dataSize)
{
    Create();
    platform::WritePart parts[2] = {{static_cast<const char *>(head), headSize},
                                    {static_cast<const char *>(data), dataSize}};
    platform::WritePart *part = parts;
    int count = 2;
    std::size_t left = headSize + dataSize;
    while (left > 0) {
        // Empty parts are stepped over before the call, such as the null head of the two-argument
        // Write. The loop stops within the array because `left` is above zero, so some part still
        // has bytes.
        while (part->size == 0) {
            ++part;
            --count;
        }
        const std::ptrdiff_t put = platform::WriteSome(*platform_, part, count);
        if (put < 0)
            RaiseSystemError(platform::LastError());
        // Taking zero bytes as success would repeat the same call for ever.
        if (put == 0)
            throw EInOutError(IoCode::DiskFull);
        // Step over what was written; a short write goes on where it stopped.
        auto written = static_cast<std::size_t>(put);
        left -= written;
        // With a head of 10 bytes, data of 100 and 30 written, the head is stepped over, 20 remain
        // in `written`, and data goes on at its byte 20 with 80 left.
        for (; count > 0 && written >= part->size; ++part, --count)
            written -= part->size;
        if (count > 0) {
            part->bytes += written;
            part->size -= written;
        }
    }
    // Unless writes reach the disk as they return, new bytes undo an earlier flush, and PutInPlace
    // has to flush again.
    flushed_ = platform::WritesAreSynchronous(*platform_);
}

void OutputFile::WriteAt(std::uint64_t offset, const void *data, std::size_t count)
{
    Create();
    const auto *bytes = static_cast<const char *>(data);
    std::size_t done = 0;
    while (done < count) {
        const std::ptrdiff_t put = platform::WriteSomeAt(*platform_, bytes + done, count - done, offset + done);
        if (put < 0)
            RaiseSystemError(platform::LastError());
        if (put == 0)
            throw EInOutError(IoCode::DiskFull);
        done += static_cast<std::size_t>(put);
    }
    flushed_ = platform::WritesAreSynchronous(*platform_);
}

bool OutputFile::CloneOf(const InputFile &input)
{
    Create();
    const platform::Step step = platform::CloneInput(*platform_, input.handle_);
    if (step == platform::Step::Failed)
        RaiseSystemError(platform::LastError());
    // Shared blocks did not go through a write call, so even an output with synchronous writes
    // needs a flush after this.
    flushed_ = false;
    return step == platform::Step::Done;
}

void OutputFile::FlushTogether(const std::vector<OutputFile *> &files)
{
    std::vector<OutputFile *> unflushed;
    std::vector<PlatformOutput *> outputs;
    for (OutputFile *file : files) {
        // Outputs that were refused, have no file yet or are already flushed are passed over; no
        // file is created here and no stored error raised.
        if (file->platform_ && file->deferredCode_ == 0 && platform::HoldsFile(*file->platform_) && !file->flushed_) {
            unflushed.push_back(file);
            outputs.push_back(file->platform_.get());
        }
    }
    const bool together = outputs.size() > 1 && platform::FlushTogether(outputs);
    for (OutputFile *file : unflushed) {
        // After a mere start of the writing flushed_ stays false, so that each file's own Flush()
        // still waits for its bytes and reports a failure.
        if (together)
            file->flushed_ = true;
        else
            platform::StartWriteback(*file->platform_);
    }
}

void OutputFile::Flush()
{
    Create();
    if (flushed_)
        return;
    if (const int error = platform::Flush(*platform_))
        RaiseAndDiscard(error);
    flushed_ = true;
}

namespace {

// Replaces the file at look with the output's file while it is still
// `expected`. Where names can be swapped in one step, the file that came out
// is checked once more after the swap, which leaves no window for another
// writer; otherwise a rename follows the check.
Placement Replace(PlatformOutput &output, const OutputLook &look, const FileIdentity &expected, PlacementReport &report)
{
    using platform::Step;
    platform::FileState replaced;
    // A name that is gone and a file that was rewritten in place both end here, before anything
    // has been touched: identity includes size and modification time.
    if (!platform::CurrentState(look, replaced) || replaced.identity != expected)
        return Placement::TargetChanged;
    // A swap or rename works on names, so a file that has none yet is first linked under a
    // temporary one. An output that kept its temporary name from an earlier attempt skips this.
    if (!platform::HasTempName(output)) {
        const Step linked = WithFreshTempName(look.target, [&](const std::string &name) {
            return platform::LinkUnderTempName(output, look, name);
        });
        if (linked != Step::Done)
            RaiseSystemError(linked == Step::NameTaken ? platform::kNameExistsError : platform::LastError());
    }
    Step step = platform::SwapWithTarget(output, look);
    if (step == Step::Done) {
        // After the swap the temporary name holds the file that was at the target. Its state is
        // read into `replaced` again, so the link count reported below belongs to the file that
        // really came out.
        if (!platform::StateAtTempName(output, look, replaced) || replaced.identity != expected) {
            // Another writer's file came out: it goes back.
            if (platform::SwapWithTarget(output, look) != Step::Done || !platform::TempNameHoldsOwnFile(output, look)) {
                // The temporary name may now hold another writer's file, so the output is not
                // discarded here. The check of the name can fail with no system error set, hence
                // the substitute code.
                const int error = platform::LastError();
                platform::LeaveTempName(output);
                RaiseSystemError(error != 0 ? error : platform::kNameExistsError);
            }
            platform::KeepTempName(output);
            return Placement::TargetChanged;
        }
        platform::RemoveSwappedOut(output, look);
    } else if (step == Step::Unsupported) {
        step = platform::RenameOverTarget(output, look);
    }
    if (step == Step::NameTaken) { // the target went away meanwhile
        platform::KeepTempName(output);
        return Placement::TargetChanged;
    }
    if (step != Step::Done) {
        const int error = platform::LastError();
        platform::Discard(output);
        RaiseSystemError(error);
    }
    // Names of the replaced file other than the one replaced keep the old contents.
    report.brokeHardLinks = replaced.links > 1;
    report.ownerNotKept = !platform::OwnerKept(output);
    return Placement::Placed;
}

} // namespace

Placement OutputFile::PutInPlace(const OutputLook &look, const std::optional<FileIdentity> &expected)
{
    // This look may be newer than the one the constructor tested, so the refusals are checked
    // again.
    if (look.isDirectory || look.link == OutputLink::Untrusted || look.link == OutputLink::NotFollowed)
        throw EInOutError(IoCode::AccessDenied); // no file can take a directory's place, nor go through such a link
    Create();
    bool changed = false;
    // This has to come before Flush(), so that the properties taken over from the old file reach
    // the disk together with the contents.
    if (const int error = platform::KeepPropertiesOf(*platform_, look, changed))
        RaiseAndDiscard(error);
    // Before it gets a name, the file is on disk whole, so that the name
    // holds either the old or the new contents whatever happens.
    if (changed)
        flushed_ = false;
    Flush();
    report_ = PlacementReport{};
    if (expected) {
        if (Replace(*platform_, look, *expected, report_) == Placement::TargetChanged)
            return Placement::TargetChanged;
    } else {
        const platform::Step step = platform::PublishNew(*platform_, look);
        // The output is not discarded, so the caller can look again and call PutInPlace with what
        // it then finds.
        if (step == platform::Step::NameTaken)
            return Placement::TargetChanged;
        if (step != platform::Step::Done)
            RaiseAndDiscard(platform::LastError());
    }
    PlacedOutput placed{look.target, {}, report_};
    const int error = platform::Finish(*platform_, placed.identity);
    // The file has its name by now, so it is recorded even if Finish reported an error; otherwise
    // WrittenThisRun would take it for a file from before the run.
    PlacedOutputs().push_back(placed);
    if (error != 0)
        RaiseSystemError(error);
    DirectoryReceivedOutput(platform::DirectoryOf(look));
    return Placement::Placed;
}

const std::vector<PlacedOutput> &OutputsPlacedSoFar()
{
    return PlacedOutputs();
}

bool WrittenThisRun(const OutputLook &look, std::size_t since)
{
    if (!look.exists)
        return false;
    const std::vector<PlacedOutput> &placed = PlacedOutputs();
    // Only device and file number are compared, so a file placed earlier and changed since still
    // counts. A `since` at or past the end of the list finds nothing.
    for (std::size_t index = since; index < placed.size(); ++index)
        if (placed[index].identity.SameFileAs(look.identity))
            return true;
    return false;
}

DirectoryFlushBatch::DirectoryFlushBatch()
    : outermost_(PendingFlushes == nullptr)
{
    if (outermost_)
        PendingFlushes = new std::map<std::string, std::shared_ptr<const HeldDirectory>>;
}

DirectoryFlushBatch::~DirectoryFlushBatch()
{
    if (!outermost_)
        return;
    const auto *pending = PendingFlushes;
    // The pointer is reset before the flush, so from here on outputs are flushed directly and
    // nothing is added to a map about to be deleted.
    PendingFlushes = nullptr;
    FlushPending(*pending);
    delete pending;
}

WriterLock::WriterLock(const std::string &filePath)
{
    const std::intptr_t handle = platform::LockDirectoryOf(filePath);
    // A result of -2 is the timeout. Any other negative result means there is no lock but writing
    // may go on: Held() and TimedOut() are then both false.
    timedOut_ = handle == -2;
    handle_ = handle >= 0 ? handle : -1;
}

WriterLock::~WriterLock()
{
    if (handle_ >= 0)
        platform::UnlockDirectory(handle_);
}

namespace {

// The writer's process id in one of target's temporary names; none for a
// name that is not one.
std::optional<std::uint64_t> TempNameWriter(const std::string &name, const std::string &prefix)
{
    const std::string suffix = ".tmp";
    // The strict comparison leaves at least one character between prefix and suffix, so the two
    // cannot overlap in a short name.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return std::nullopt;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const std::size_t dot = middle.find('.');
    const auto digits = [](const std::string &text) {
        // Nineteen digits are at most 9999999999999999999, which still fits 64 bits, so stoull
        // below cannot overflow and throw.
        return !text.empty() && text.size() <= 19 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // A middle of "4321.77" gives writer 4321. "4321" lacks the number, and "4321.7.7" fails
    // because the text after the first dot is not all digits.
    if (dot == std::string::npos || !digits(middle.substr(0, dot)) || !digits(middle.substr(dot + 1)))
        return std::nullopt;
    return std::stoull(middle.substr(0, dot));
}

std::filesystem::path Utf8Path(const std::string &utf8)
{
    // A path built from char8_t text is read as UTF-8 on every system; from plain char, Windows
    // would apply its code page.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace

std::vector<StrayTempFile> ClearStrayTempFiles(const std::string &target)
{
    namespace fs = std::filesystem;
    std::vector<StrayTempFile> strays;
    const std::string directory = DirectoryPart(target);
    // The prefix must be made with the same arguments as in WithFreshTempName, or the names
    // written there would not be recognised here.
    const std::string prefix = TempNamePrefix(NamePart(target), 200, platform::kNamesInUtf16Units);
    std::error_code error;
    const fs::file_time_type targetTime = fs::last_write_time(Utf8Path(target), error);
    // The result is saved now because the directory walk reuses `error`. Without a target there is
    // no time to compare with, and strays are then only reported, not removed.
    const bool targetTimeKnown = !error;
    for (fs::directory_iterator item(Utf8Path(directory.empty() ? "." : directory), error), end; !error && item != end;
         item.increment(error)) {
        const std::u8string name8 = item->path().filename().u8string();
        const std::string name(name8.begin(), name8.end());
        const std::optional<std::uint64_t> writer = TempNameWriter(name, prefix);
        std::error_code status;
        // Files of a process that may still run are left alone and not reported. is_regular_file
        // follows links, so a link to a regular file needs the second test.
        if (!writer || platform::ProcessMayRun(*writer) || !item->is_regular_file(status) ||
            item->is_symlink(status))
            continue;
        StrayTempFile stray{directory + name, false};
        const fs::file_time_type strayTime = fs::last_write_time(item->path(), status);
        // A stray from 11:58 beside a target from 12:00 is removed, as is one of equal time; one
        // from 12:03 is kept. If its time cannot be read, it is kept as well.
        if (!status && targetTimeKnown && strayTime <= targetTime)
            stray.removed = fs::remove(item->path(), status) && !status;
        strays.push_back(stray);
    }
    return strays;
}
