#include "expected_outcome.h"

#include <cstdint>
#include <cstdio>

namespace {

const std::string kAbortLine = "... Операция прервана ...";
const std::string kSkipLine = "Пропуск файла, потому что он не БК-BIN.";
const std::string kSuccessLine = "Операция выполнена успешно.";

enum class Operation { None, ToPlain, ToBin, SetAddress };

std::string NameInPath(const Scenario &scenario)
{
    return scenario.pathForm == Scenario::PathForm::Full ? scenario.name : std::string();
}

bool EndsInBinOnce(const std::string &name)
{
    std::string lower = name;
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return lower.size() > 4 && lower.find(".bin") == lower.size() - 4;
}

Operation OperationFor(const Scenario &scenario)
{
    const std::string name = NameInPath(scenario);
    if (name.empty())
        return Operation::None;
    if (EndsInBinOnce(name))
        return scenario.addressMode ? Operation::SetAddress : Operation::ToPlain;
    return scenario.addressMode ? Operation::None : Operation::ToBin;
}

// The value of the octal digits of a typed text, other characters passed
// over, capped at the largest signed 32-bit number.
std::int64_t TypedValue(const std::string &text)
{
    std::int64_t value = 0;
    std::int64_t weight = 1;
    bool weightBeyondCap = false;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        if (*it < '0' || *it > '7')
            continue;
        const int digit = *it - '0';
        if (digit != 0 && weightBeyondCap)
            return 2147483647;
        value += digit * weight;
        if (value > 2147483647)
            return 2147483647;
        if (weight > (std::int64_t{1} << 33))
            weightBeyondCap = true;
        else
            weight *= 8;
    }
    return value;
}

std::string OctalOf(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%o", value);
    return text;
}

void AppendLe16(ByteString &bytes, unsigned value)
{
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

Expectation Ending(ProcessOutcome outcome, const std::string &lastLine, Expectation so_far = {})
{
    so_far.outcome = outcome;
    so_far.lastLine = lastLine;
    return so_far;
}

} // namespace

std::string ExpectedOutputName(const Scenario &scenario)
{
    const std::string name = NameInPath(scenario);
    switch (OperationFor(scenario)) {
    case Operation::ToPlain: return name.substr(0, name.find('.'));
    case Operation::ToBin: return name.substr(0, name.rfind('.')) + ".bin";
    case Operation::SetAddress: return name;
    case Operation::None: break;
    }
    return {};
}

Expectation Expect(const Scenario &scenario)
{
    if (scenario.pathForm == Scenario::PathForm::Empty)
        return Ending(ProcessOutcome::Refused, kAbortLine);
    const std::string name = NameInPath(scenario);
    const Operation operation = OperationFor(scenario);
    if (!name.empty() && operation == Operation::None)
        return Ending(ProcessOutcome::Skipped, kSkipLine);
    const bool inputIsFile = scenario.input == Entry::File || scenario.input == Entry::ReadOnlyFile;
    if (name.empty() || !inputIsFile)
        return Ending(ProcessOutcome::Refused, kAbortLine);

    const ByteString &content = scenario.content;
    if (content.size() >= 65536)
        return Ending(ProcessOutcome::Refused, kAbortLine);
    const bool readsHeader = operation != Operation::ToBin;
    if (readsHeader && content.size() < 4)
        return Ending(ProcessOutcome::Failed, {});
    const unsigned headerAddress = readsHeader ? content[0] | (content[1] << 8) : 0;
    if (readsHeader && content.size() - 4 != static_cast<std::size_t>(content[2] | (content[3] << 8)))
        return Ending(ProcessOutcome::Refused, kAbortLine);

    Expectation expected;
    expected.outputName = ExpectedOutputName(scenario);
    // An empty output name leaves the directory itself as the output's path.
    const Entry atOutput = expected.outputName.empty() ? Entry::Directory
                           : expected.outputName == name ? scenario.input
                                                         : scenario.obstacle;
    const bool outputExists = atOutput == Entry::File || atOutput == Entry::ReadOnlyFile || atOutput == Entry::Fifo;
    if (outputExists && operation != Operation::SetAddress) {
        expected.overwriteAsked = true;
        if (scenario.overwriteRefused)
            return Ending(ProcessOutcome::Refused, kAbortLine, expected);
    }
    if (outputExists && atOutput != Entry::File)
        return Ending(ProcessOutcome::Refused, kAbortLine, expected);

    unsigned address = 0;
    if (operation != Operation::ToPlain) {
        expected.addressDefault = operation == Operation::ToBin ? "1000" : OctalOf(headerAddress);
        const std::int64_t typed = TypedValue(scenario.typedAddress);
        if (typed > 65535)
            return Ending(ProcessOutcome::Refused, kAbortLine, expected);
        address = static_cast<unsigned>(typed);
    }
    if (atOutput == Entry::Directory)
        return Ending(ProcessOutcome::Failed, {}, expected);

    if (operation == Operation::ToPlain) {
        expected.output.assign(content.begin() + 4, content.end());
    } else {
        AppendLe16(expected.output, address);
        if (operation == Operation::ToBin)
            AppendLe16(expected.output, static_cast<unsigned>(content.size()));
        expected.output.insert(expected.output.end(), content.begin() + (readsHeader ? 2 : 0), content.end());
    }
    return Ending(ProcessOutcome::Succeeded, kSuccessLine, expected);
}
