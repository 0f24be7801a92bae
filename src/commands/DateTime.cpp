// The clock, calendar arithmetic on date numbers, sexagesimal hours, the date and time as
// text, and the two commands that take time (wait, beep). Date numbers are read and
// written in the locale's date order, asked of the platform by every command that uses it.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "commands/Calendar.h"
#include "commands/Families.h"
#include "commands/ScalarCallbacks.h"
#include "commands/Whole.h"
#include "engine/Error.h"
#include "objects/Integer.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "platform/Platform.h"

namespace tarsel {
namespace {

CalendarDate ValidDate(const CReal& number, DateOrder order) {
    const std::optional<CalendarDate> date = DecodeDate(number.Value(), order);
    if (!date) throw xCommand(kErrBadArgumentValue);
    return *date;
}

// a + b, or nothing when the sum leaves the 64-bit range.
std::optional<std::int64_t> CheckedSum(std::int64_t a, std::int64_t b) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    if (b > 0 ? a > kMax - b : a < kMin - b) return std::nullopt;
    return a + b;
}

CItem Today() {
    const LocalTime now = GetPlatform().Now();
    return CItem::Real(EncodeDate({now.year, now.month, now.day}, GetPlatform().GetDateOrder()));
}

CItem TimeOfDay() {
    return CItem::Real(EncodeTimeOfDay(GetPlatform().Now()));
}

// The platform's counter is read as the 32-bit one it stands for, wrapping after 49.7 days.
CItem Ticks() {
    return Make<CInteger>(static_cast<std::uint32_t>(GetPlatform().Ticks()));
}

// Fractional days move the instant by hours: the result is the date that instant falls on.
// An instant the calendar cannot convert back, before 1601 or past the 64-bit range,
// gives the date number 0.
CItem DatePlus(const CReal& date, const CReal& days) {
    const DateOrder order = GetPlatform().GetDateOrder();
    const std::int64_t start = ToInstant(ValidDate(date, order));
    const std::int64_t shift = ToInt64(days.Value() * static_cast<double>(kInstantUnitsPerDay));
    const std::optional<std::int64_t> end = CheckedSum(start, shift);
    return CItem::Real(EncodeDate(end ? FromInstant(*end) : CalendarDate{}, order));
}

CItem DeltaDays(const CReal& from, const CReal& to) {
    const DateOrder order = GetPlatform().GetDateOrder();
    const std::int64_t start = ToInstant(ValidDate(from, order));
    const std::int64_t end = ToInstant(ValidDate(to, order));
    return CItem::Real(static_cast<double>((end - start) / kInstantUnitsPerDay));
}

CItem DateTimeText(const CReal& date, const CReal& time) {
    const CalendarDate day = ValidDate(date, GetPlatform().GetDateOrder());
    std::optional<LocalTime> moment = DecodeTimeOfDay(time.Value());
    if (!moment) throw xCommand(kErrBadArgumentValue);
    moment->year = day.year;
    moment->month = day.month;
    moment->day = day.day;
    const std::optional<Text> dateText = GetPlatform().FormatLongDate(*moment);
    const std::optional<Text> timeText = GetPlatform().FormatTime(*moment);
    if (!dateText || !timeText) throw xCommand(kErrBadArgumentValue);
    return Make<CCharString>(*dateText + u' ' + *timeText);
}

double HmsPlus(double a, double b) {
    return HoursToHms(HmsToHours(a) + HmsToHours(b));
}

double HmsMinus(double a, double b) {
    return HoursToHms(HmsToHours(a) - HmsToHours(b));
}

// The length of a wait or a note: 0 to 10 seconds, cut to whole milliseconds.
std::chrono::milliseconds ShortDuration(const CReal& seconds) {
    const double value = seconds.Value();
    if (!(value >= 0.0 && value <= 10.0)) throw xCommand(kErrBadArgumentValue);
    return std::chrono::milliseconds{static_cast<std::int64_t>(value * 1000.0)};
}

// A wait that Ctrl+C cut short stops the line at once; the request is taken back here
// so that it does not also stop whatever runs after the error.
void StopIfInterrupted(bool finished) {
    if (finished) return;
    GetPlatform().IsAbortRequested();
    throw xCommand(kErrUserAbort);
}

CItem Wait(const CReal& seconds) {
    StopIfInterrupted(GetPlatform().Sleep(ShortDuration(seconds)));
    return {};
}

CItem Beep(const CReal& frequency, const CReal& seconds) {
    const std::chrono::milliseconds duration = ShortDuration(seconds);
    StopIfInterrupted(GetPlatform().Tone(std::trunc(frequency.Value()), duration));
    return {};
}

constexpr CommandImpl kCommands[] = {
    Def<&Today>("date"),
    Def<&TimeOfDay>("time"),
    Def<&Ticks>("ticks"),
    Def<&DatePlus>("date+"),
    Def<&DeltaDays>("ddays"),
    Def<&DateTimeText>("tstr"),
    DefReal<&HmsToHours>("hms->"),
    DefReal<&HoursToHms>("->hms"),
    DefRealPair<&HmsPlus>("hms+"),
    DefRealPair<&HmsMinus>("hms-"),
    Def<&Wait>("wait"),
    Def<&Beep>("beep"),
};

}  // namespace

std::span<const CommandImpl> DateTimeCommands() {
    return kCommands;
}

}  // namespace tarsel
