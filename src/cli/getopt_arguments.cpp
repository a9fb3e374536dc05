#include "getopt_arguments.h"

#include "diagnostics.h"

#include <getopt.h>

GetoptArguments::GetoptArguments(const std::vector<std::string> &args)
{
    storage_.reserve(args.size() + 1);
    storage_.emplace_back(kProgramName);
    storage_.insert(storage_.end(), args.begin(), args.end());
    for (std::string &arg : storage_)
        argv_.push_back(arg.data());
    argv_.push_back(nullptr);
    optind = 0; // 0 rather than 1: getopt_long starts over, permutation state included
}

std::vector<std::string> GetoptArguments::Operands() const
{
    std::vector<std::string> operands;
    for (int i = optind; i < Argc(); ++i)
        operands.emplace_back(argv_[static_cast<std::size_t>(i)]);
    return operands;
}
