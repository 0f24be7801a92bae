// The date and time commands on a clock, a counter and a speaker that the test controls,
// and calendar arithmetic checked against day numbers computed here another way.
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Fixture.h"
#include "cli/Options.h"
#include "cli/TimeLocale.h"
#include "objects/Integer.h"
#include "objects/Real.h"

namespace tarsel::testing {
namespace {

using std::chrono::milliseconds;

// A fixed clock and counter, the date order a test sets, and a speaker and sleep that
// only record what they were asked (or stop as if Ctrl+C had come meanwhile).
class FakePlatform : public Platform {
public:
    // Each returns the public field of the same kind below, so a test sets the clock, counter or
    // date order just before running the command that reads it.
    LocalTime Now() override { return now; }
    std::uint64_t Ticks() override { return ticks; }
    DateOrder GetDateOrder() override { return order; }
    // The duration is recorded first, so even an interrupted wait appears in `sleeps`. Finish then
    // decides whether the calculator is told it went through.
    bool Sleep(milliseconds duration) override {
        sleeps.push_back(duration);
        return Finish();
    }
    // Frequency and duration are stored exactly as received, which lets tests see how beep reduced
    // its arguments (440.9 arrives as 440).
    bool Tone(double frequency, milliseconds duration) override {
        tones.emplace_back(frequency, duration);
        return Finish();
    }
    // With canFormat cleared the long date is unavailable; otherwise the base Platform formatting
    // is used unchanged.
    std::optional<Text> FormatLongDate(const LocalTime& time) override {
        if (!canFormat) return std::nullopt;
        return Platform::FormatLongDate(time);
    }

    // The fields are year, month, day, hour, minute, second and millisecond, as the first case of
    // DateAndTimeEncodeTheLocalClock reads them.
    LocalTime now{2023, 12, 25, 14, 5, 9, 123};
    std::uint64_t ticks = (std::uint64_t{1} << 32) + 5;  // the 32-bit counter shows 5
    DateOrder order = DateOrder::MonthFirst;
    bool interrupted = false;
    bool canFormat = true;
    std::vector<milliseconds> sleeps;
    std::vector<std::pair<double, milliseconds>> tones;

private:
    // Reports completion unless interrupted. When interrupted, it raises the abort request before
    // answering false, so the calculator sees both the failed call and the pending request, as
    // with a real Ctrl+C.
    bool Finish() {
        if (!interrupted) return true;
        RequestAbort();
        return false;
    }
};

class DateTimeTest : public CalculatorTest {
protected:
    // An interrupted Sleep or Tone leaves an abort request raised. Clearing it here keeps it from
    // reaching the next test.
    ~DateTimeTest() override { ClearAbortRequest(); }

    // Runs `line`; answers the error line, or else the plain text of level 1.
    std::string ResultOf(const std::string& line) {
        // Run answers an empty string on success, or a whole error line that the cases compare
        // directly.
        const std::string error = Run(line);
        if (!error.empty()) return error;
        // On success the line is assumed to have left a result at level 1. Popping it leaves the
        // stack as it was for the next call.
        const CItem top = doc.Pop();
        return ToUtf8(top->ToText(TextForm::Plain));
    }

    FakePlatform platform;
    // Declared after `platform`, so this scope, which installs it for the test, is destroyed first
    // and the platform outlives its installation.
    PlatformScope scope{platform};
};

TEST_F(DateTimeTest, DateAndTimeEncodeTheLocalClock) {
    struct Case {
        LocalTime now;
        DateOrder order;
        std::string date;
        std::string time;
    };
    // The date is month or day, a point, two digits and the year. The time is hours, a point, then
    // two digits each for minutes and seconds and three for milliseconds: 14:05:09.123 gives
    // 14.0509123, and midnight is the number 0.
    const std::vector<Case> cases = {
        {{2023, 12, 25, 14, 5, 9, 123}, DateOrder::MonthFirst, "12.252023", "14.0509123"},
        {{2023, 12, 25, 14, 5, 9, 123}, DateOrder::DayFirst, "25.122023", "14.0509123"},
        {{2024, 1, 1, 0, 0, 0, 0}, DateOrder::MonthFirst, "1.012024", "0"},
        {{1999, 10, 9, 23, 59, 59, 999}, DateOrder::DayFirst, "9.101999", "23.5959999"},
    };
    for (const Case& c : cases) {
        platform.now = c.now;
        platform.order = c.order;
        EXPECT_EQ(ResultOf("date"), c.date) << c.date;
        EXPECT_EQ(ResultOf("time"), c.time) << c.time;
    }
}

TEST_F(DateTimeTest, TicksIsTheWrappingMillisecondCounterAsABinaryInteger) {
    // The expected results are the low 32 bits: 5, 5 again (2^32 + 5 wraps), 4294967295 (the
    // largest value kept) and 0 (2^40 has no low bits set).
    for (const std::uint64_t ticks : {std::uint64_t{5}, (std::uint64_t{1} << 32) + 5,
                                      (std::uint64_t{1} << 32) - 1, std::uint64_t{1} << 40}) {
        platform.ticks = ticks;
        ASSERT_EQ(Run("ticks"), "");
        const CItem top = doc.Pop();
        // The result must be a binary integer, not a real. When it is not, the message shows what
        // ticks pushed instead.
        const auto* counter = As<CInteger>(top);
        ASSERT_NE(counter, nullptr) << "ticks gave " << ToUtf8(top->ToText(TextForm::Plain));
        EXPECT_EQ(counter->Value(), ticks % (std::uint64_t{1} << 32)) << ticks;
    }
}

TEST_F(DateTimeTest, WaitAndBeepTakeZeroToTenSecondsInWholeMilliseconds) {
    // Arguments are seconds, turned into whole milliseconds by dropping the remainder: 0.0019 s is
    // 1.9 ms and becomes 1, and 2.5 s becomes 2500. Both ends, 0 and 10, are accepted.
    EXPECT_EQ(Run("10 wait 0 wait 0.0019 wait 2.5 wait"), "");
    EXPECT_EQ(platform.sleeps, (std::vector<milliseconds>{milliseconds(10000), milliseconds(0),
                                                          milliseconds(1), milliseconds(2500)}));
    // Beep takes the frequency below the duration. The frequency loses its fraction toward zero
    // (440.9 to 440, -3.7 to -3) and 1e9 passes; the duration follows wait's rules.
    EXPECT_EQ(Run("440.9 0.25 beep -3.7 10 beep 1e9 0 beep"), "");
    const std::vector<std::pair<double, milliseconds>> tones = {
        {440.0, milliseconds(250)}, {-3.0, milliseconds(10000)}, {1e9, milliseconds(0)}};
    EXPECT_EQ(platform.tones, tones);
    EXPECT_EQ(StackText(), "");  // neither pushes anything

    // Emptied so that the checks after the refusals prove none of them reached the platform.
    platform.sleeps.clear();
    platform.tones.clear();
    // These are durations just outside 0 to 10 seconds, strings where numbers belong, and beep
    // with one argument. Each error line is the command name, " error:" and two spaces, then the
    // message.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"10.001 wait", "WAIT error:  Bad argument value."},
        {"-0.001 wait", "WAIT error:  Bad argument value."},
        {"\"1\" wait", "WAIT error:  Bad argument type."},
        {"440 10.5 beep", "BEEP error:  Bad argument value."},
        {"440 -1 beep", "BEEP error:  Bad argument value."},
        {"440 \"1\" beep", "BEEP error:  Bad argument type."},
        {"1 beep", "BEEP error:  Too few arguments"},
    };
    for (const auto& [line, error] : refused) EXPECT_EQ(Run(line), error) << line;
    EXPECT_TRUE(platform.sleeps.empty());
    EXPECT_TRUE(platform.tones.empty());
}

TEST_F(DateTimeTest, CtrlCDuringAWaitStopsTheLineAndIsTakenBack) {
    platform.interrupted = true;
    // This level exists before the interrupted lines, so the test can see that those lines are
    // undone as a whole.
    ASSERT_EQ(Run("7"), "");
    // Each line pushes a value before the wait or beep and one after it. Neither survives, and the
    // 7 from before is all that remains.
    for (const std::string line : {"1 10 wait 2", "3 440 5 beep 4"}) {
        const std::string name = line.find("wait") != std::string::npos ? "WAIT" : "BEEP";
        EXPECT_EQ(Run(line), name + " error:  Calculation stopped at user's request.") << line;
        EXPECT_EQ(StackText(), "7") << line;
        // The calculator takes back the abort request once it has reported it, so the next line is
        // not stopped at once.
        EXPECT_FALSE(GetPlatform().IsAbortRequested()) << line;
    }
    platform.interrupted = false;
    // With the interrupt off, the wait consumes its 1 and the line completes, leaving 8 above 7.
    EXPECT_EQ(Run("1 wait 8"), "");
    EXPECT_EQ(StackText(), "7 8");
}

TEST_F(DateTimeTest, TstrWritesTheLongDateAndTheTime) {
    // Each case sets the order used to read the date number. Milliseconds are dropped (23.5959999
    // writes 23:59:59), and 1601-01-01 and 9999-12-31 are both accepted. Hour 24, minute 60
    // (13.6), second 60 (13.0560), any negative time, February 30 and a month of 25 read DayFirst
    // are all refused.
    const std::vector<std::tuple<DateOrder, std::string, std::string>> cases = {
        {DateOrder::MonthFirst, "12.252023 13.0509 tstr", "\"Monday, December 25, 2023 13:05:09\""},
        {DateOrder::DayFirst, "25.122023 13.0509 tstr", "\"Monday, December 25, 2023 13:05:09\""},
        {DateOrder::MonthFirst, "2.292024 0 tstr", "\"Thursday, February 29, 2024 00:00:00\""},
        {DateOrder::MonthFirst, "1.011601 23.5959999 tstr", "\"Monday, January 1, 1601 23:59:59\""},
        {DateOrder::DayFirst, "31.129999 12.3 tstr", "\"Friday, December 31, 9999 12:30:00\""},
        {DateOrder::MonthFirst, "12.252023 25 tstr", "TSTR error:  Bad argument value."},
        {DateOrder::MonthFirst, "12.252023 24 tstr", "TSTR error:  Bad argument value."},
        {DateOrder::MonthFirst, "12.252023 13.6 tstr", "TSTR error:  Bad argument value."},
        {DateOrder::MonthFirst, "12.252023 13.0560 tstr", "TSTR error:  Bad argument value."},
        {DateOrder::MonthFirst, "12.252023 -1 tstr", "TSTR error:  Bad argument value."},
        {DateOrder::MonthFirst, "12.252023 -0.0000001 tstr", "TSTR error:  Bad argument value."},
        {DateOrder::MonthFirst, "2.302023 12 tstr", "TSTR error:  Bad argument value."},
        {DateOrder::DayFirst, "12.252023 12 tstr", "TSTR error:  Bad argument value."},
        {DateOrder::MonthFirst, "12.252023 \"12\" tstr", "TSTR error:  Bad argument type."},
    };
    for (const auto& [order, line, result] : cases) {
        platform.order = order;
        EXPECT_EQ(ResultOf(line), result) << line;
    }
    // When the platform cannot write the long date, tstr reports the same error as for a bad
    // argument, even for a valid date and time.
    platform.canFormat = false;
    EXPECT_EQ(ResultOf("12.252023 12 tstr"), "TSTR error:  Bad argument value.");
}

// ---- calendar arithmetic against the Julian Day Number, computed by the integer
// formulas of Fliegel and Van Flandern (to) and Richards (from).

struct Ymd {
    int year, month, day;
    // The defaulted comparison lets Exists check whether a date survives the round trip through
    // its day number.
    friend bool operator==(const Ymd&, const Ymd&) = default;
};

// March counts as the first month (a is 1 for January and February, which belong to the previous
// year), so the leap day ends the year. For 2000-01-01: a = 1, y = 6799 and m = 10, giving 1 + 306
// + 2481635 + 1699 - 67 + 16 - 32045 = 2451545.
long JulianDay(const Ymd& date) {
    const long a = (14 - date.month) / 12;
    const long y = date.year + 4800 - a;
    const long m = date.month + 12 * a - 3;
    return date.day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// Inverts JulianDay for the day numbers passed here, which are all at or after 1601-01-01. For
// 2451545: f = 2452959, e = 9811839, e % 1461 = 1224 and h = 1532, which gives month 1, year 6715
// - 4716 + 1 = 2000 and day 1.
Ymd FromJulianDay(long j) {
    const long f = j + 1401 + (((4 * j + 274277) / 146097) * 3) / 4 - 38;
    const long e = 4 * f + 3;
    const long h = 5 * ((e % 1461) / 4) + 2;
    const int month = static_cast<int>((h / 153 + 2) % 12 + 1);
    const int year = static_cast<int>(e / 1461 - 4716 + (12 + 2 - month) / 12);
    return {year, month, static_cast<int>((h % 153) / 5 + 1)};
}

// A day that does not exist comes back from the day number as another day.
bool Exists(const Ymd& date) {
    return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           FromJulianDay(JulianDay(date)) == date;
}

std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The date number as typed, MM.DDYYYY or DD.MMYYYY, for years of four digits.
std::string DateText(const Ymd& date, DateOrder order) {
    // Only the second part is padded. {2023, 4, 5} gives "4.052023" MonthFirst and "5.042023"
    // DayFirst.
    const bool dayFirst = order == DateOrder::DayFirst;
    const std::string year =
        std::string(4 - std::to_string(date.year).size(), '0') + std::to_string(date.year);
    return std::to_string(dayFirst ? date.day : date.month) + "." +
           TwoDigits(dayFirst ? date.month : date.day) + year;
}

// The same as the calculator writes it: no trailing zeros.
std::string ShownDate(const Ymd& date, DateOrder order) {
    // {2000, 1, 10} MonthFirst is typed "1.102000" and shown as "1.102". Any year from 1601 on has
    // a nonzero digit, so the loop stops inside the year.
    std::string text = DateText(date, order);
    while (text.back() == '0') text.pop_back();
    return text;
}

TEST_F(DateTimeTest, DdaysAndDatePlusAgreeWithJulianDayNumbers) {
    const long first = JulianDay({1601, 1, 1});
    const long last = JulianDay({9999, 12, 31});
    // A fixed seed makes every run pick the same dates and offsets, so any failure can be
    // repeated.
    std::mt19937 random(20231225);
    std::uniform_int_distribution<long> anyDay(first, last);
    std::uniform_int_distribution<int> anyYear(1601, 9999), anyMonth(1, 12), anyDayOfMonth(1, 31);

    // Leap days of century years (only 1600-style ones), month ends, the ends of the range.
    std::vector<Ymd> dates = {{1700, 2, 29}, {1800, 2, 29},  {1900, 2, 29},  {2100, 2, 29},
                              {2000, 2, 29}, {2400, 2, 29},  {2024, 2, 29},  {2023, 2, 29},
                              {1900, 2, 28}, {2000, 2, 28},  {1999, 12, 31}, {2023, 4, 31},
                              {2023, 4, 30}, {2023, 6, 31},  {2023, 1, 32},  {2023, 13, 1},
                              {1601, 1, 1},  {1600, 12, 31}, {9999, 12, 31}};
    for (int i = 0; i < 1500; ++i) dates.push_back(FromJulianDay(anyDay(random)));
    // These are raw triples, so days such as April 31 occur and must be refused.
    for (int i = 0; i < 500; ++i)
        dates.push_back({anyYear(random), anyMonth(random), anyDayOfMonth(random)});

    for (const DateOrder order : {DateOrder::MonthFirst, DateOrder::DayFirst}) {
        platform.order = order;
        // Around the end of February of every century year: leap only every 400 years.
        for (int year = 1700; year <= 9900; year += 100) {
            // For 1900, February 28 plus 1 is March 1, and March 1 minus 1 is February 28. For
            // 2000, both reach February 29.
            for (const auto& [from, shift] :
                 {std::pair{Ymd{year, 2, 28}, 1L}, std::pair{Ymd{year, 3, 1}, -1L}}) {
                const std::string line =
                    DateText(from, order) + " " + std::to_string(shift) + " date+";
                EXPECT_EQ(ResultOf(line), ShownDate(FromJulianDay(JulianDay(from) + shift), order))
                    << line;
            }
        }
        // Each date is paired with the one at (i * 7 + 3) modulo the list size, which mixes valid,
        // invalid and out-of-range dates in the pairs.
        for (size_t i = 0; i < dates.size(); ++i) {
            const Ymd& date = dates[i];
            const Ymd& other = dates[(i * 7 + 3) % dates.size()];
            const std::string text = DateText(date, order);
            const std::string otherText = DateText(other, order);
            // A pair with a missing day or a year before 1601 makes ddays refuse, whichever date
            // is at fault.
            if (!Exists(date) || !Exists(other) || date.year < 1601 || other.year < 1601) {
                EXPECT_EQ(ResultOf(text + " " + otherText + " ddays"),
                          "DDAYS error:  Bad argument value.")
                    << text << " " << otherText;
                // Only the first date is date+'s argument, so only its faults are checked there.
                if (!Exists(date) || date.year < 1601) {
                    EXPECT_EQ(ResultOf(text + " 1 date+"), "DATE+ error:  Bad argument value.")
                        << text;
                }
                continue;
            }
            // ddays answers the second date minus the first, in days: 12.252023 12.312023 ddays
            // gives 6.
            EXPECT_EQ(ResultOf(text + " " + otherText + " ddays"),
                      std::to_string(JulianDay(other) - JulianDay(date)))
                << text << " " << otherText;

            // Offsets that reach from a little before 1601 to the end of 9999.
            const long day = JulianDay(date);
            // Shifts reach from 4000 days before the first accepted day up to the last one, so
            // some targets fall before 1601.
            std::uniform_int_distribution<long> offset(first - 4000 - day, last - day);
            // Every fourth date gets +1 and the next one -1, so neighbouring days are covered
            // alongside the random shifts.
            const long shift = i % 4 == 0 ? 1 : i % 4 == 1 ? -1 : offset(random);
            const long target = day + shift;
            // A target before 1601 answers 0 rather than an error.
            EXPECT_EQ(ResultOf(text + " " + std::to_string(shift) + " date+"),
                      target < first ? "0" : ShownDate(FromJulianDay(target), order))
                << text << " " << shift;
        }
    }
}

TEST_F(DateTimeTest, FractionalDaysMoveTheInstantWithinTheDay) {
    // The result is the day that holds the shifted instant: +0.99 stays on the 25th, -0.01 reaches
    // the 24th and +1.5 the 26th. The shifts of up to 1e7 days shown leave the range and answer 0,
    // while the two largest negative ones report an invalid floating-point operation.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12.252023 0.99 date+", "12.252023"},
        {"12.252023 -0.01 date+", "12.242023"},
        {"12.252023 1.5 date+", "12.262023"},
        {"1.011601 -0.000001 date+", "0"},
        {"1.011601 -1e7 date+", "0"},
        {"12.319999 1e7 date+", "0"},  // past the 64-bit instants
        {"1.011601 -1.1e7 date+", "DATE+ error:  Invalid FP operation."},
        {"12.319999 -1e300 date+", "DATE+ error:  Invalid FP operation."},
    };
    for (const auto& [line, result] : cases) EXPECT_EQ(ResultOf(line), result) << line;
}

// ---- the terminal's date order

TEST(DateOrderOfLocale, TheDayFirstInTheShortDateFormatMeansDayFirst) {
    // A day field (%d or %e, also with the - or O flag) before any month field means day first. %D
    // and %F put month before day, and %%d is a literal percent sign, so it holds no day field. %a
    // is the weekday, and a format without a day field, even an empty one, counts as month first.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"%m/%d/%y", false},     {"%d/%m/%Y", true},    {"%d.%m.%Y", true}, {"%e %B %Y", true},
        {"%Y-%m-%d", false},     {"%D", false},         {"%F", false},      {"%-d/%-m/%Y", true},
        {"%Od.%Om.%Y", true},    {"%%d %m", false},     {"%y%m%d", false},  {"%b %d, %Y", false},
        {"%Y年%m月%d日", false}, {"%a %d %b %Y", true}, {"", false},        {"%Y", false},
    };
    for (const auto& [format, dayFirst] : cases)
        EXPECT_EQ(cli::PutsDayFirst(format), dayFirst) << format;
}

TEST(DateOrderOfLocale, TheOptionNamesTheOrder) {
    // The order is optional and absent by default. DMY and MDY are accepted in both the two-word
    // and the = form, while a lower-case name, another order or a missing value is an error.
    const std::vector<std::tuple<std::vector<std::string>, std::optional<DateOrder>, bool>> cases =
        {
            {{}, std::nullopt, true},
            {{"--date-order", "DMY"}, DateOrder::DayFirst, true},
            {{"--date-order=MDY"}, DateOrder::MonthFirst, true},
            {{"--date-order", "dmy"}, std::nullopt, false},
            {{"--date-order", "YMD"}, std::nullopt, false},
            {{"--date-order"}, std::nullopt, false},
        };
    for (const auto& [arguments, order, accepted] : cases) {
        const cli::ParseResult parsed = cli::ParseOptions(arguments);
        // An error message is present exactly when the arguments are refused, and the order is
        // checked only for accepted ones.
        EXPECT_EQ(parsed.error.empty(), accepted) << parsed.error;
        if (accepted) {
            EXPECT_EQ(parsed.options.dateOrder, order);
        }
    }
}

}  // namespace
}  // namespace tarsel::testing
