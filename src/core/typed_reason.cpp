#include "typed_reason.h"

ReasonError::ReasonError(Reason reason)
    : std::runtime_error(EnglishText(reason))
    , reason_(std::move(reason))
{
}

std::string FillIn(std::string_view pattern, const std::vector<std::string> &args)
{
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && next >= '1' && next <= '9') {
            const std::size_t index = static_cast<std::size_t>(next - '1');
            text += index < args.size() ? args[index] : std::string();
            ++i;
        } else if (pattern[i] == '%' && next == '%') {
            text += '%';
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

Reason BecauseOf(ReasonCode code, Reason inner)
{
    Reason reason{code, {}, {}};
    reason.inner.push_back(std::move(inner));
    return reason;
}

Reason With(Reason reason, Reason inner)
{
    reason.inner.push_back(std::move(inner));
    return reason;
}

Reason NameList(const std::vector<std::string> &names)
{
    Reason list = Because(ReasonCode::OneName, names.empty() ? std::string() : names.front());
    for (std::size_t i = 1; i < names.size(); ++i) {
        Reason longer{i + 1 == names.size() ? ReasonCode::NameAndName : ReasonCode::NameCommaName, {names[i]}, {}};
        longer.inner.push_back(std::move(list));
        list = std::move(longer);
    }
    return list;
}

std::string EnglishText(const Reason &reason)
{
    std::vector<std::string> args = reason.args;
    for (const Reason &inner : reason.inner)
        args.push_back(EnglishText(inner));
    return FillIn(ReasonPattern(reason.code), args);
}
