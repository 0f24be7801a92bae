// Everything the calculation core asks of the outside world. Front ends (the window,
// the terminal, tests) derive from Platform and install themselves with SetPlatform;
// the core never includes a front-end header.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "objects/Locale.h"
#include "objects/Text.h"

namespace tarsel {

struct LocalTime {
    int year = 1601, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

enum class DateOrder { MonthFirst, DayFirst };

// Whether `time` is a day of the proleptic Gregorian calendar and a time of day (the
// milliseconds are not looked at): what the date and time formatters can write.
bool IsValidLocalTime(const LocalTime& time);

// Whether a speaker plays a note of `frequency` hertz at all; notes nobody hears are
// refused and ignored.
bool IsAudibleFrequency(double frequency);

// The list separator where the locale names none (Linux locales do not): the one that does
// not clash with the decimal point.
char16_t ListSeparatorFor(char16_t decimalPoint);

// The day of the week of a valid date, from 0 for Sunday to 6 for Saturday.
unsigned DayOfWeek(const LocalTime& time);

class Platform {
public:
    constexpr Platform() = default;
    virtual ~Platform() = default;

    // Clock: local wall time, and milliseconds since the system started (the default
    // counts from boot on Linux, where the steady clock starts then).
    virtual LocalTime Now();
    virtual std::uint64_t Ticks();
    // Blocks for `duration`; returns early (false) when an abort is requested meanwhile.
    virtual bool Sleep(std::chrono::milliseconds duration);
    // Plays a tone of `frequency` whole hertz and waits until it ends, returning early
    // (false) like Sleep. A frequency the speaker cannot play is ignored. The default has
    // no speaker: it plays nothing and does not wait.
    virtual bool Tone(double frequency, std::chrono::milliseconds duration);

    // Break poll: true when the user asked to stop since the previous poll.
    virtual bool IsAbortRequested();
    // Whether a stop is asked for, without taking the request: what Sleep watches.
    virtual bool IsStopPending();
    // The flag that is set whenever a poll might stop (see PollBreak).
    const std::atomic<bool>& StopFlag() const { return *stopFlag_; }

    // Locale: characters of numbers and lists, date order, classification of letters.
    virtual LocaleCharacters GetLocaleCharacters();
    virtual DateOrder GetDateOrder();
    virtual bool IsLetter(char16_t c);
    // The date of `time` in the long-date format and its time of day in the time format
    // of the user's locale; nothing when they cannot be formatted (a field out of range).
    // The defaults write them as the C locale would, independently of the machine:
    // "Monday, December 25, 2023" and "13:05:09".
    virtual std::optional<Text> FormatLongDate(const LocalTime& time);
    virtual std::optional<Text> FormatTime(const LocalTime& time);

    // Dialogs of running programs, which wait for the answer. `Input` opens with
    // `defaultText` and the caret at its end (`caret` 0) or before its n-th character
    // (`caret` n > 0); `Choose` opens with the item at index `preselected` (from 0)
    // selected, or none when it is negative, and answers the index of the chosen item.
    // Both answer nothing when the user cancels. The defaults are for a run with nobody
    // to ask: messages go nowhere and every question takes its default answer, the text
    // it opened with or the preselected item (a cancel when there is none).
    virtual void MessageBox(const Text& text);
    virtual std::optional<Text> Input(const Text& prompt, const Text& defaultText, int caret);
    virtual std::optional<int> Choose(const Text& prompt, const std::vector<Text>& items,
                                      int preselected);

    // The `off` command: the front end closes once the running line has ended.
    virtual void RequestClose();

protected:
    // For a platform whose IsAbortRequested answers true only while `stopFlag` is set:
    // AbortRequestFlag when it keeps the default IsAbortRequested, or a flag of its own.
    // Without one, every poll asks IsAbortRequested.
    constexpr explicit Platform(const std::atomic<bool>& stopFlag) : stopFlag_(&stopFlag) {}
    // The flag that RequestAbort sets and the default IsAbortRequested takes back.
    static const std::atomic<bool>& AbortRequestFlag();

private:
    static const std::atomic<bool> kAskEveryPoll;
    const std::atomic<bool>* stopFlag_ = &kAskEveryPoll;
};

namespace detail {
// Never null: the headless default until a front end installs its own.
extern Platform* g_installedPlatform;
// Its stop flag, kept apart: every command polls, and a poll reads the flag without
// first reading the platform.
extern const std::atomic<bool>* g_installedStopFlag;
}  // namespace detail

// The installed platform; a plain headless one until a front end installs its own.
inline Platform& GetPlatform() {
    return *detail::g_installedPlatform;
}

// Whether a poll now might stop: the installed platform's stop flag is set. Work that
// skips polls of the ordinary way does so only while it is not.
inline bool StopFlagged() {
    return detail::g_installedStopFlag->load(std::memory_order_relaxed);
}
// The break poll as the calculator takes it, before every command and on every pass of
// a loop: the installed platform's IsAbortRequested, asked only while its stop flag is
// set, so that the poll costs two loads while no stop is pending.
inline bool PollBreak() {
    return StopFlagged() && GetPlatform().IsAbortRequested();
}

// Installs `platform` (not owned; null goes back to the headless default).
void SetPlatform(Platform* platform);

// Installs a platform for as long as it lives, then goes back to the headless one.
class PlatformScope {
public:
    explicit PlatformScope(Platform& platform) { SetPlatform(&platform); }
    ~PlatformScope() { SetPlatform(nullptr); }
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;
};

// Takes the locale characters of the installed platform as the process-wide ones that
// every number text and the parser use. Front ends call it once at start-up, after
// installing their platform.
void LoadLocaleCharacters();

// Asks the running calculation to stop; safe to call from a signal handler or another thread.
void RequestAbort();
// Takes back a pending abort request without acting on it.
void ClearAbortRequest();

}  // namespace tarsel
