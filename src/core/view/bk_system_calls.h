#pragma once

// The BK-0010 monitor's system calls, reached by EMT n.

#include <cstdint>

namespace view {

// What EMT code does, in a few words, or nullptr for a code the monitor does not serve.
const char *EmtCallName(std::uint8_t code);

} // namespace view
