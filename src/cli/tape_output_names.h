#pragma once

#include <set>
#include <string>

// Chooses the BK-BIN file each program of a recording goes to: its tape
// name made safe (SafeFileName) with ".bin" added, in the
// recording's directory. An empty name becomes the recording's base name
// with a number; a name already used in this run, or (without replace) a
// file that exists, gets "-2", "-3"... before ".bin".
class TapeOutputNames {
public:
    TapeOutputNames(std::string directory, std::string recordingBase, bool replaceExisting);
    std::string Next(const std::string &programName);

private:
    std::string directory_;
    std::string recordingBase_;
    bool replaceExisting_;
    std::set<std::string> used_;
};
