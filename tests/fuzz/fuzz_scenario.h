#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using ByteString = std::vector<unsigned char>;

// What stands at a path before the run.
enum class Entry { Nothing, File, ReadOnlyFile, Directory, Fifo };

// One run of ProcessFile, decoded from the fuzzer's bytes: the mode, the
// input's name and content, what already stands where the output will go,
// and the user's answers.
struct Scenario {
    enum class PathForm { Full, EndsInSeparator, Empty };

    bool addressMode = false;
    PathForm pathForm = PathForm::Full;
    std::string name;
    Entry input = Entry::File;
    ByteString content;
    Entry obstacle = Entry::Nothing; // at the output's path, unless that is the input
    ByteString obstacleContent;
    bool overwriteRefused = false;
    std::string typedAddress;
};

Scenario DecodeScenario(const std::uint8_t *data, std::size_t size);
