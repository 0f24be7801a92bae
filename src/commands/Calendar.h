// Dates and times written as real numbers, in the HP48 manner: a date is MM.DDYYYY or
// DD.MMYYYY by the locale's order, a time or duration is H.MMSS. Calendar arithmetic
// runs on instants, counts of 100-nanosecond units since 1 January 1601 in the proleptic
// Gregorian calendar, without time zones.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Platform.h"

namespace tarsel {

inline constexpr std::int64_t kInstantUnitsPerDay = 864'000'000'000;

struct CalendarDate {
    int year = 0, month = 0, day = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The date a date number stands for, read with `order`; none when the fields do not make
// a date from 1601 to 30827.
std::optional<CalendarDate> DecodeDate(double number, DateOrder order);

// The date number of `date` in `order`; the all-zero date gives 0.
double EncodeDate(const CalendarDate& date, DateOrder order);

// Whether the whole numbers make a date the calendar conversion accepts. Doubles, so
// that a field no int holds is invalid instead of wrapping into range.
bool IsValidDate(double year, double month, double day);

// The instant at midnight starting a valid date.
std::int64_t ToInstant(const CalendarDate& date);

// The date an instant falls on; all fields 0 for an instant before 1601.
CalendarDate FromInstant(std::int64_t instant);

// The time of day a time number H.MMSSmmm stands for; none unless it is a time of day
// (negative fields included).
std::optional<LocalTime> DecodeTimeOfDay(double number);

// Hours + minutes/100 + seconds/10 000 + milliseconds/10 000 000.
double EncodeTimeOfDay(const LocalTime& time);

// H.MMSS to decimal hours and back; negative values keep their sign in every part.
double HmsToHours(double hms);
double HoursToHms(double hours);

}  // namespace tarsel
