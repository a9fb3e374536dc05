#include "address_argument.h"

#include "bkbin_format.h"

AddressArgument CheckAddressArgument(const std::string &text)
{
    AddressArgument result;
    if (text.empty()) {
        result.error = "the address is empty; give it in octal, for example -a 1000";
        return result;
    }
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '7') {
            result.error = "the address '" + text + "' is not octal; use only the digits 0 to 7";
            return result;
        }
        // Capped just above the limit so that long digit runs cannot wrap around.
        value = value * 8 + static_cast<std::uint32_t>(c - '0');
        if (value > static_cast<std::uint32_t>(kMaxLoadAddress))
            value = static_cast<std::uint32_t>(kMaxLoadAddress) + 1;
    }
    if (value > static_cast<std::uint32_t>(kMaxLoadAddress)) {
        result.error = "the address " + text + " is too large; the highest address is 177777";
        return result;
    }
    result.valid = true;
    result.value = static_cast<std::uint16_t>(value);
    return result;
}
