#pragma once

#include "file_layer.h"
#include "in_out_error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// How writing a whole output ended. Nothing was changed but for Written.
enum class WholeOutput {
    Written,           // the new file is in place
    Exists,            // path holds a file and replacing it was not asked for
    KeptChanging,      // replacing was asked for, but another writer kept changing path
    UntrustedLink,     // path is a link the system's rule on shared directories would not follow
    DanglingElsewhere, // without replace: path is a dangling link to a file in another directory
    WrittenThisRun,    // path holds an output this process put in place, which is never replaced
    IsInput,           // path holds the very file being read, which is never replaced
    LinkNotFollowed,   // path is a link where the rules follow none
};

// What a whole output may be written over.
struct WholeOutputRules {
    WholeOutputRules(bool replaceExisting) : replace(replaceExisting) {} // NOLINT: a plain bool reads as replace
    // A file at path may be replaced (and a dangling link to another directory followed).
    bool replace = false;
    // Even with replace, a file this process put in place as the outputs
    // from this index of OutputsPlacedSoFar() on stays.
    std::optional<std::size_t> keepOutputsPlacedSince;
    // The file being read, never replaced whatever else is allowed.
    std::optional<FileIdentity> input;
    // The directory held open that path's name lies in (OpenDirectoryBeneath):
    // the name is looked up there, every time, and never through the path.
    std::shared_ptr<const HeldDirectory> directory;
    // A link at path is followed, as for an output the user named; when not,
    // nothing is ever written through one (LinkNotFollowed).
    bool followLinks = true;
};

// How it ended, and what the last look at path found.
struct WholeOutputResult {
    WholeOutput ending = WholeOutput::Exists;
    // look.link and look.target: whether a link was followed and to which real path.
    // (What a replacement could not keep is in OutputsPlacedSoFar().)
    OutputLook look;
};

// Writes a new file at path in one go, for outputs whose contents do not
// depend on what the path held: head, then data, go to an OutputFile, which
// is then put in place. Without replace, a file at path is never touched,
// not even one that appears while the new file is being written. With
// replace, whatever path holds once the new file is ready is replaced,
// within the rules. A dangling link at path to a file in another directory
// counts as a file there. Raises EInOutError when the file cannot be written.
WholeOutputResult WriteWholeOutput(const std::string &path, const WholeOutputRules &rules,
                                   std::span<const std::uint8_t> head, std::span<const std::uint8_t> data = {});

// The same, with the contents written by writeContents into the new file.
WholeOutputResult WriteWholeOutputWith(const std::string &path, const WholeOutputRules &rules,
                                       const std::function<void(OutputFile &)> &writeContents);

// Whole outputs of one run that reach the disk together. Add writes each at
// once to a file without a name (what WriteWholeOutput checks first is
// checked there); Finish sends all of them to the disk, waits once, and only
// then gives each its name, as WriteWholeOutput would. A crash leaves each
// output whole or absent, and a run of many small files waits for the disk
// once instead of once per file. Outputs not finished leave nothing behind.
class WholeOutputGroup {
public:
    WholeOutputGroup();
    ~WholeOutputGroup();
    WholeOutputGroup(const WholeOutputGroup &) = delete;
    WholeOutputGroup &operator=(const WholeOutputGroup &) = delete;

    // How one output of the group ended; failure.ioCode is not 0 when
    // putting it in place raised an I/O error.
    struct Ending {
        WholeOutputResult whole;
        IoFailure failure;
    };

    // Checks path and writes the output's bytes; the ending is known at once
    // when the output may not be written (any ending but Written), otherwise
    // at Finish. Raises EInOutError when the bytes cannot be written.
    std::optional<WholeOutputResult> Add(const std::string &path, const WholeOutputRules &rules,
                                         std::span<const std::uint8_t> head, std::span<const std::uint8_t> data);
    // Puts every added output in place, in the order added; one ending each.
    std::vector<Ending> Finish();

private:
    struct Pending;
    std::vector<std::unique_ptr<Pending>> pending_;
};
