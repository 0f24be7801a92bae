// The user's LC_TIME locale: the order of day and month in its short dates, and dates and
// times written in its language. It is opened on its own, so the process's global locale
// (and with it every number text) never changes.
#pragma once

#include <locale.h>

#include <optional>
#include <string_view>

#include "objects/Text.h"
#include "platform/Platform.h"

namespace tarsel::cli {

// Whether a strftime date format writes the day (%d, %e) before the month (%m, %b, %B,
// %h, or a composite that starts with the month: %D, %F). Formats with neither say
// nothing, which counts as month first.
bool PutsDayFirst(std::string_view format);

class TimeLocale {
public:
    // The locale that LC_ALL, LC_TIME or LANG names, in that order of precedence; the C
    // locale when none is set or the one named is not installed.
    TimeLocale();
    ~TimeLocale();
    TimeLocale(const TimeLocale&) = delete;
    TimeLocale& operator=(const TimeLocale&) = delete;

    // Day first when the locale's short-date format puts the day first; month first for
    // anything else, and when the locale cannot be read.
    DateOrder ShortDateOrder() const;

    // The date and time of day of `time` by `format` (strftime conversions) in the
    // locale's language; nothing when a field is out of range or the text is longer than
    // 127 bytes (or the locale could not be opened at all).
    std::optional<Text> Format(const char* format, const LocalTime& time) const;
    // `format` is the locale's own time format.
    std::optional<Text> FormatTime(const LocalTime& time) const;

private:
    locale_t locale_;
};

}  // namespace tarsel::cli
