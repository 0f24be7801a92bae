#include "commands/Calendar.h"

#include <array>
#include <chrono>
#include <cmath>

#include "commands/ScalarMath.h"

namespace tarsel {
namespace {

using namespace std::chrono;

constexpr sys_days kFirstDay = 1601y / January / 1;
constexpr int kFirstYear = 1601;
constexpr int kLastYear = 30827;

// The integer part of x, then the integer part of its fraction scaled by each of `scales`
// in turn, every part with the sign of x. The nudge first lifts a value that decimal
// arithmetic left a hair below its digits (12.252023 held as 12.25202299999...).
template <size_t N>
std::array<double, N + 1> CutFields(double x, const std::array<double, N>& scales) {
    double rest = x + Nudge(x);
    std::array<double, N + 1> fields{};
    for (size_t i = 0; i <= N; ++i) {
        if (i > 0) rest *= scales[i - 1];
        rest = std::modf(rest, &fields[i]);
    }
    return fields;
}

bool InRange(double value, int low, int high) {
    return value >= low && value <= high;  // false for NaN
}

unsigned DaysInMonth(int year, unsigned month) {
    return unsigned{(std::chrono::year{year} / std::chrono::month{month} / last).day()};
}

}  // namespace

bool IsValidDate(double year, double month, double day) {
    if (!InRange(year, kFirstYear, kLastYear) || !InRange(month, 1, 12)) return false;
    const double lastDay = DaysInMonth(static_cast<int>(year), static_cast<unsigned>(month));
    return day >= 1 && day <= lastDay;
}

std::optional<CalendarDate> DecodeDate(double number, DateOrder order) {
    const auto [first, second, year] = CutFields<2>(number, {100.0, 10000.0});
    const double month = order == DateOrder::DayFirst ? second : first;
    const double day = order == DateOrder::DayFirst ? first : second;
    if (!IsValidDate(year, month, day)) return std::nullopt;
    return CalendarDate{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

double EncodeDate(const CalendarDate& date, DateOrder order) {
    const int first = order == DateOrder::DayFirst ? date.day : date.month;
    const int second = order == DateOrder::DayFirst ? date.month : date.day;
    return first + second / 100.0 + date.year / 1'000'000.0;
}

std::int64_t ToInstant(const CalendarDate& date) {
    const sys_days day = std::chrono::year{date.year} / date.month / date.day;
    return (day - kFirstDay).count() * kInstantUnitsPerDay;
}

CalendarDate FromInstant(std::int64_t instant) {
    if (instant < 0) return {};
    const year_month_day date{kFirstDay + days{instant / kInstantUnitsPerDay}};
    return {int{date.year()}, static_cast<int>(unsigned{date.month()}),
            static_cast<int>(unsigned{date.day()})};
}

std::optional<LocalTime> DecodeTimeOfDay(double number) {
    const auto [hour, minute, second, millisecond] = CutFields<3>(number, {100.0, 100.0, 1000.0});
    if (!InRange(hour, 0, 23) || !InRange(minute, 0, 59) || !InRange(second, 0, 59) ||
        !InRange(millisecond, 0, 999))
        return std::nullopt;
    LocalTime time;
    time.hour = static_cast<int>(hour);
    time.minute = static_cast<int>(minute);
    time.second = static_cast<int>(second);
    time.millisecond = static_cast<int>(millisecond);
    return time;
}

double EncodeTimeOfDay(const LocalTime& time) {
    return time.hour + time.minute / 100.0 + time.second / 10'000.0 +
           time.millisecond / 10'000'000.0;
}

// Both conversions take off at the end what the nudge itself added, scaled like the
// part it landed in, so that the nudge fixes the digits without shifting the value.
double HmsToHours(double hms) {
    const double nudge = Nudge(hms);
    double hours = 0.0, minutes = 0.0;
    const double fraction = std::modf(hms + nudge, &hours);
    const double seconds = std::modf(100.0 * fraction, &minutes);
    return hours + minutes / 60.0 + 100.0 * seconds / 3600.0 - 10'000.0 * nudge / 3600.0;
}

double HoursToHms(double hours) {
    const double nudge = Nudge(hours);
    double whole = 0.0, minutes = 0.0;
    const double fraction = std::modf(hours + nudge, &whole);
    const double seconds = std::modf(60.0 * fraction, &minutes);
    return whole + minutes / 100.0 + 60.0 * seconds / 10'000.0 - 3600.0 * nudge / 10'000.0;
}

}  // namespace tarsel
