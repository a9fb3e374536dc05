#include "date_of_writing.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {

CalendarDate DateOfDays(std::chrono::sys_days days)
{
    const std::chrono::year_month_day date(days);
    return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day())};
}

} // namespace

std::optional<CalendarDate> SourceDateEpochDate(const std::string &text)
{
    constexpr long long kLastSecondOf9999 = 253402300799;
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long long seconds = std::stoll(text);
    if (seconds > kLastSecondOf9999)
        return std::nullopt;
    return DateOfDays(std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(seconds))));
}

SourceDateEpoch ReadSourceDateEpoch()
{
    SourceDateEpoch epoch;
    if (const char *value = std::getenv("SOURCE_DATE_EPOCH")) {
        epoch.set = true;
        epoch.text = value;
        epoch.date = SourceDateEpochDate(epoch.text);
    }
    return epoch;
}

CalendarDate DateOfWriting()
{
    if (const SourceDateEpoch epoch = ReadSourceDateEpoch(); epoch.date)
        return *epoch.date;
    const std::time_t now = std::time(nullptr);
    const std::tm *local = std::localtime(&now);
    if (!local)
        return {};
    return {local->tm_year + 1900, static_cast<unsigned>(local->tm_mon + 1), static_cast<unsigned>(local->tm_mday)};
}
