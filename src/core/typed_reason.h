#pragma once

// A reason the program gives (why a step was refused, what is wrong with a
// disk), as a code and its arguments. The one catalogue (reason_catalogue)
// holds each code's English pattern; the command line prints the English
// text, and the windows show the pattern in the user's language through
// Qt's translation, with the same arguments put in.

#include "reason_catalogue.h"

#include <stdexcept>
#include <string>
#include <type_traits>
#include <string_view>
#include <vector>

struct Reason {
    ReasonCode code = ReasonCode::None;
    // %1, %2, ...: names, paths and numbers, which no language changes.
    std::vector<std::string> args;
    // A reason this one gives in its words ("not a name the disk can hold:
    // the name is empty"): its text is the argument after args.
    std::vector<Reason> inner;

    bool operator==(const Reason &) const = default;
    // A reason was given: any code but None.
    explicit operator bool() const { return code != ReasonCode::None; }
};

// A reason with its arguments, numbers written in decimal.
template <typename... Args>
Reason Because(ReasonCode code, const Args &...args)
{
    [[maybe_unused]] const auto word = [](const auto &arg) {
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(arg)>>)
            return std::to_string(arg);
        else
            return std::string(arg);
    };
    return Reason{code, {word(args)...}, {}};
}

// An error that stops a whole action, thrown with its reason; what() is the English.
class ReasonError : public std::runtime_error {
public:
    explicit ReasonError(Reason reason);
    const Reason &Why() const { return reason_; }

private:
    Reason reason_;
};

// A reason that gives another in its words.
Reason BecauseOf(ReasonCode code, Reason inner);
// The reason with one more inner reason, said after its arguments.
Reason With(Reason reason, Reason inner);

// "A, B and C" as one reason, so that each language joins the names in its words.
Reason NameList(const std::vector<std::string> &names);

// The pattern with %1 to %9 replaced by the arguments, in one pass, so an
// argument that holds "%2" stays as it is; %% is one percent sign.
std::string FillIn(std::string_view pattern, const std::vector<std::string> &args);
// The reason in English.
std::string EnglishText(const Reason &reason);
