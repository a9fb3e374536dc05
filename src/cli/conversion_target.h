#pragma once

#include <string>

// What convert or set-address does with a path, worked out from its name by
// the same naming rules ProcessFile follows, for the messages around it.
enum class ConversionKind { PlainToBkBin, BkBinToPlain, SetAddress, Skipped };

struct ConversionTarget {
    ConversionKind kind = ConversionKind::Skipped;
    std::string outputPath; // the file written; the input itself for SetAddress
    // The output is the input under its own or another name (".bin" and
    // "x.bin.bin" are plain names whose output name is the name itself).
    bool outputIsInput = false;
};

ConversionTarget TargetFor(const std::string &path, bool setAddressMode);

// Both paths name one existing file: the same name, a link to it, or a name
// that differs in case where the file system ignores case.
bool SameExistingFile(const std::string &first, const std::string &second);
