#include "bk_system_calls.h"

namespace view {
namespace {

struct EmtCall {
    std::uint8_t code;
    const char *name;
};

// The monitor's EMT entry points, as its documentation lists them.
constexpr EmtCall kCalls[] = {
    {006, "read a key"},
    {010, "read a line from the keyboard"},
    {012, "set a function key's text"},
    {014, "reset the screen and keyboard"},
    {016, "print a character"},
    {020, "print a string"},
    {022, "print in the service line"},
    {024, "move the cursor"},
    {026, "where the cursor is"},
    {030, "draw a dot"},
    {032, "draw a line"},
    {034, "read the screen's state"},
    {036, "tape: read or write a block"},
};

} // namespace

const char *EmtCallName(std::uint8_t code)
{
    for (const EmtCall &call : kCalls)
        if (call.code == code)
            return call.name;
    return nullptr;
}

} // namespace view
