#include "cli/TimeLocale.h"

#include <langinfo.h>
#include <strings.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

namespace tarsel::cli {
namespace {

enum class DateField { None, Day, Month };

DateField FieldOf(char conversion) {
    switch (conversion) {
        case 'd':
        case 'e':
            return DateField::Day;
        case 'm':
        case 'b':
        case 'B':
        case 'h':
        case 'D':  // %m/%d/%y
        case 'F':  // %Y-%m-%d
            return DateField::Month;
        default:
            return DateField::None;
    }
}

// What glibc allows between "%" and the conversion: flags, a width, E or O.
bool IsModifier(char c) {
    return std::string_view("_-0^#EO").find(c) != std::string_view::npos || (c >= '0' && c <= '9');
}

// The name POSIX takes for LC_TIME: the first that is set of LC_ALL, LC_TIME and LANG.
const char* TimeLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* name = std::getenv(variable);
        if (name && *name) return name;
    }
    return "C";
}

locale_t OpenTimeLocale(const char* name) {
    return newlocale(LC_TIME_MASK | LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
}

std::tm CalendarParts(const LocalTime& time) {
    using namespace std::chrono;
    const sys_days date = year{time.year} / time.month / time.day;
    std::tm parts{};
    parts.tm_year = time.year - 1900;
    parts.tm_mon = time.month - 1;
    parts.tm_mday = time.day;
    parts.tm_hour = time.hour;
    parts.tm_min = time.minute;
    parts.tm_sec = time.second;
    parts.tm_wday = static_cast<int>(DayOfWeek(time));
    parts.tm_yday = (date - sys_days{year{time.year} / January / 1}).count();
    return parts;
}

}  // namespace

bool PutsDayFirst(std::string_view format) {
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        size_t conversion = i + 1;
        while (conversion < format.size() && IsModifier(format[conversion])) ++conversion;
        if (conversion >= format.size()) break;
        if (const DateField field = FieldOf(format[conversion]); field != DateField::None)
            return field == DateField::Day;
        i = conversion;  // "%%" included: its second "%" starts nothing
    }
    return false;
}

// The character set is the time locale's own (LC_CTYPE comes from the same name), so the
// names of days and months are decoded the way the locale wrote them. A locale that is not
// installed gives way to "C".
TimeLocale::TimeLocale() : locale_(OpenTimeLocale(TimeLocaleName())) {
    if (locale_ == static_cast<locale_t>(nullptr)) locale_ = OpenTimeLocale("C");
}

TimeLocale::~TimeLocale() {
    if (locale_ != static_cast<locale_t>(nullptr)) freelocale(locale_);
}

DateOrder TimeLocale::ShortDateOrder() const {
    if (locale_ == static_cast<locale_t>(nullptr)) return DateOrder::MonthFirst;
    return PutsDayFirst(nl_langinfo_l(D_FMT, locale_)) ? DateOrder::DayFirst
                                                       : DateOrder::MonthFirst;
}

std::optional<Text> TimeLocale::Format(const char* format, const LocalTime& time) const {
    if (locale_ == static_cast<locale_t>(nullptr) || !IsValidLocalTime(time)) return std::nullopt;
    const std::tm parts = CalendarParts(time);
    std::array<char, 128> buffer{};
    const size_t length = strftime_l(buffer.data(), buffer.size(), format, &parts, locale_);
    if (length == 0) return std::nullopt;
    const std::string_view bytes(buffer.data(), length);
    if (strcasecmp(nl_langinfo_l(CODESET, locale_), "UTF-8") == 0) return FromUtf8(bytes);
    // Other character sets are taken as Latin-1, which is right for ISO 8859-1 and ASCII,
    // the usual ones besides UTF-8.
    Text text;
    for (const char byte : bytes) text += static_cast<char16_t>(static_cast<unsigned char>(byte));
    return text;
}

std::optional<Text> TimeLocale::FormatTime(const LocalTime& time) const {
    if (locale_ == static_cast<locale_t>(nullptr)) return std::nullopt;
    return Format(nl_langinfo_l(T_FMT, locale_), time);
}

}  // namespace tarsel::cli
