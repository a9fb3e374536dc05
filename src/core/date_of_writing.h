#pragma once

// The date stamped on what the program writes into a disk image. A build
// that sets SOURCE_DATE_EPOCH (the reproducible-builds convention: whole
// seconds since 1970-01-01 UTC) gets that day, in UTC, so that the same
// inputs give the same bytes on any day; without it, today's local date.

#include <optional>
#include <string>

struct CalendarDate {
    int year = 1970;
    unsigned month = 1; // 1 to 12
    unsigned day = 1;   // 1 to 31
    bool operator==(const CalendarDate &) const = default;
};

struct SourceDateEpoch {
    bool set = false;                 // the variable is in the environment
    std::optional<CalendarDate> date; // its day, when it holds a whole number of seconds
    std::string text;                 // as it is set, for a message when it holds none
};

// SOURCE_DATE_EPOCH as the environment holds it now.
SourceDateEpoch ReadSourceDateEpoch();
// The day of a SOURCE_DATE_EPOCH value: digits only, at most the last second of year 9999.
std::optional<CalendarDate> SourceDateEpochDate(const std::string &text);
// SOURCE_DATE_EPOCH's day when it holds one, the local clock's otherwise.
CalendarDate DateOfWriting();
