/*
 * Takes an operand such as "a.img@2" apart into path and number, or joins them; an operand failing
 * any check stays whole, without a number.
 */
#include "logical_disk_name.h"

#include "altpro_partitions.h"
#include "process_result.h"

#include <algorithm>

namespace disk {

ImageOperand SplitImageOperand(const std::string &operand)
{
    // The last '@' counts: "a@b@3" gives "a@b" and 3.
    const std::size_t at = operand.rfind('@');
    // One to three characters, digits by the next check, so std::stoul can neither throw nor
    // overflow.
    if (at == std::string::npos || at == 0 || at + 1 == operand.size() || operand.size() - at - 1 > 3)
        return {operand, std::nullopt};
    const std::string digits = operand.substr(at + 1);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {operand, std::nullopt};
    if (LookAtInput(operand).kind != InputKind::Missing)
        return {operand, std::nullopt};
    const unsigned number = static_cast<unsigned>(std::stoul(digits));
    if (number >= kMostLogicalDisks)
        return {operand, std::nullopt};
    return {operand.substr(0, at), number};
}

std::string LogicalDiskOperand(const std::string &path, unsigned number)
{
    // Not range-checked: from kMostLogicalDisks up, SplitImageOperand will not split it back.
    return path + "@" + std::to_string(number);
}

} // namespace disk
