/*
 * Implements the headless defaults of Platform and the free helpers around it. A
 * constant-initialized HeadlessPlatform, whose stop flag is g_abortRequested, is installed until
 * SetPlatform replaces it. SetPlatform also copies the new platform's stop flag into
 * detail::g_installedStopFlag, so a poll reads one pointer. RequestAbort sets g_abortRequested,
 * the default IsAbortRequested takes it back, and Sleep watches it through IsStopPending. The date
 * helpers build a std::chrono calendar day from a LocalTime to check it and find its weekday,
 * which the default formatters use to write English text whatever the machine's locale.
 */
#include "platform/Platform.h"

#include <locale.h>
#include <wctype.h>
#include <array>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

namespace tarsel {
namespace {

// Shared by RequestAbort, ClearAbortRequest and the defaults whatever platform is installed: a
// front end with a flag of its own still has RequestAbort set this one.
std::atomic<bool> g_abortRequested{false};

// The platform until a front end installs its own: it keeps the default IsAbortRequested.
class HeadlessPlatform final : public Platform {
public:
    // Names g_abortRequested as its stop flag, so PollBreak asks IsAbortRequested only while an
    // abort is pending.
    constexpr HeadlessPlatform() : Platform(g_abortRequested) {}
};

// Constant-initialized, so that it is usable from any static initializer.
constinit HeadlessPlatform g_headless;

// Letters are classified by Unicode, independently of the user's locale settings.
locale_t UnicodeClassification() {
    // Made once, on first use. newlocale answers null where C.UTF-8 is missing, and IsLetter then
    // counts no non-ASCII character as a letter.
    static const locale_t locale =
        newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

namespace {

std::chrono::year_month_day CalendarDay(const LocalTime& time) {
    using namespace std::chrono;
    // Composing checks nothing: 30 February is built and only ok() rejects it.
    return year{time.year} / month{static_cast<unsigned>(time.month)} /
           day{static_cast<unsigned>(time.day)};
}

}  // namespace

bool IsValidLocalTime(const LocalTime& time) {
    // Month and day are tested for at least 1 before CalendarDay, whose casts to unsigned would
    // wrap a negative. ok() then rejects month 13, 31 April or 29 February 2023.
    return time.month >= 1 && time.day >= 1 && CalendarDay(time).ok() && time.hour >= 0 &&
           time.hour <= 23 && time.minute >= 0 && time.minute <= 59 && time.second >= 0 &&
           time.second <= 59;
}

bool IsAudibleFrequency(double frequency) {
    constexpr double kLowestAudible = 20.0, kHighestAudible = 20'000.0;
    return frequency >= kLowestAudible && frequency <= kHighestAudible;
}

char16_t ListSeparatorFor(char16_t decimalPoint) {
    // A decimal comma gives ";", a decimal point gives ",".
    return decimalPoint == u',' ? u';' : u',';
}

unsigned DayOfWeek(const LocalTime& time) {
    // c_encoding counts from 0 for Sunday: 25 December 2023 gives 1, Monday. The date must be
    // valid for the conversion to sys_days.
    return std::chrono::weekday{std::chrono::sys_days{CalendarDay(time)}}.c_encoding();
}

Platform* detail::g_installedPlatform = &g_headless;
// The headless platform's flag (see HeadlessPlatform), constant-initialized as it is.
constinit const std::atomic<bool>* detail::g_installedStopFlag = &g_abortRequested;

void SetPlatform(Platform* platform) {
    detail::g_installedPlatform = platform ? platform : &g_headless;
    // Read after the assignment, so the flag belongs to the platform just installed. A platform
    // built without one yields kAskEveryPoll, which is always set.
    detail::g_installedStopFlag = &detail::g_installedPlatform->StopFlag();
}

void LoadLocaleCharacters() {
    SetLocaleCharacters(GetPlatform().GetLocaleCharacters());
}

void RequestAbort() {
    g_abortRequested.store(true, std::memory_order_relaxed);
}

void ClearAbortRequest() {
    g_abortRequested.store(false, std::memory_order_relaxed);
}

LocalTime Platform::Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm parts{};
    // The reentrant form, so calls from several threads do not share one static tm.
    localtime_r(&seconds, &parts);
    LocalTime time;
    // tm counts years from 1900 and months from 0.
    time.year = parts.tm_year + 1900;
    time.month = parts.tm_mon + 1;
    time.day = parts.tm_mday;
    time.hour = parts.tm_hour;
    time.minute = parts.tm_min;
    time.second = parts.tm_sec;
    // Taken from the same time point as the seconds, so both describe one instant.
    time.millisecond =
        static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return time;
}

std::uint64_t Platform::Ticks() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool Platform::Sleep(std::chrono::milliseconds duration) {
    using namespace std::chrono;
    const auto until = steady_clock::now() + duration;
    // Wakes at least every 10 ms to look at the flag, with the last slice cut to the time left; an
    // abort therefore ends the wait within about 10 ms.
    while (steady_clock::now() < until) {
        // Only looks: the request stays for the break poll that follows.
        if (IsStopPending()) return false;
        std::this_thread::sleep_for(
            std::min<steady_clock::duration>(milliseconds(10), until - steady_clock::now()));
    }
    return true;
}

bool Platform::Tone(double, std::chrono::milliseconds) {
    // Nothing was interrupted, so the note counts as played.
    return true;
}

// Always true, so StopFlagged holds and PollBreak asks IsAbortRequested on every poll.
constinit const std::atomic<bool> Platform::kAskEveryPoll{true};

const std::atomic<bool>& Platform::AbortRequestFlag() {
    return g_abortRequested;
}

bool Platform::IsAbortRequested() {
    // A plain load first: the exchange is a locked instruction, and a platform that keeps
    // this but names no stop flag is asked at every poll.
    return g_abortRequested.load(std::memory_order_relaxed) &&
           g_abortRequested.exchange(false, std::memory_order_relaxed);
}

bool Platform::IsStopPending() {
    return g_abortRequested.load(std::memory_order_relaxed);
}

LocaleCharacters Platform::GetLocaleCharacters() {
    return {};
}

DateOrder Platform::GetDateOrder() {
    return DateOrder::MonthFirst;
}

std::optional<Text> Platform::FormatLongDate(const LocalTime& time) {
    static constexpr std::array<const char*, 7> kWeekdays = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static constexpr std::array<const char*, 12> kMonths = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    // Checked first: the weekday and the month index below assume a valid date.
    if (!IsValidLocalTime(time)) return std::nullopt;
    const std::string text = std::string(kWeekdays[DayOfWeek(time)]) + ", " +
                             kMonths[static_cast<size_t>(time.month - 1)] + ' ' +
                             std::to_string(time.day) + ", " + std::to_string(time.year);
    return FromUtf8(text);
}

std::optional<Text> Platform::FormatTime(const LocalTime& time) {
    if (!IsValidLocalTime(time)) return std::nullopt;
    // Valid fields give "HH:MM:SS", 8 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return FromUtf8(text);
}

bool Platform::IsLetter(char16_t c) {
    // ASCII letters are only a-z and A-Z, with no locale asked.
    if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (c >= 0xD800 && c < 0xE000) return false;  // halves of characters outside the BMP
    const locale_t locale = UnicodeClassification();
    // Classifies the UTF-16 unit as a wide character in the Unicode locale.
    return locale != static_cast<locale_t>(nullptr) && iswalpha_l(static_cast<wint_t>(c), locale);
}

void Platform::MessageBox(const Text&) {}

std::optional<Text> Platform::Input(const Text&, const Text& defaultText, int) {
    return defaultText;
}

std::optional<int> Platform::Choose(const Text&, const std::vector<Text>&, int preselected) {
    // A negative preselection means no default, so the question answers as a cancel.
    if (preselected < 0) return std::nullopt;
    return preselected;
}

void Platform::RequestClose() {}

}  // namespace tarsel
