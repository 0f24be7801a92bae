// One terminal calculator: a document with its history, set up as a new document with
// the locale characters and options of the command line.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Options.h"
#include "cli/TimeLocale.h"
#include "document/DocData.h"
#include "document/TarselDoc.h"
#include "objects/Locale.h"
#include "platform/Platform.h"

namespace tarsel::cli {

// Locale characters of the user's LC_NUMERIC locale, with the overrides of `options`.
LocaleCharacters ResolveLocaleCharacters(const Options& options);

class Session {
public:
    explicit Session(const Options& options);

    // Runs one entry line; answers false when it failed (the error line then tells why).
    bool Execute(const std::string& line);
    bool Execute(TextView line);
    // "NAME error:  TEXT" of the last line, empty after a line that succeeded.
    std::string ErrorLine() const;
    // Hands the text of each stack level, deepest first, in the form the options chose, to
    // `write` with its level number, one at a time: a stack of millions of levels is written
    // out in the memory of one text. Answers 0 when every level was written, else the level
    // at which memory ran out; neither it nor any level after it, down to 1, was written.
    std::size_t WriteLevels(
        const std::function<void(std::size_t level, const std::string& text)>& write) const;
    // The text of stack level `level` (1 to the depth) in the form the options chose. Throws
    // std::bad_alloc when it does not fit in memory.
    std::string LevelText(std::size_t level) const;
    CDocData& Doc() { return document_.Data(); }
    const CDocData& Doc() const { return document_.Data(); }
    CTarselDoc& Document() { return document_; }

private:
    std::string TextOf(const CItem& item) const;

    CTarselDoc document_;
    bool plain_;
};

// What the user is told after WriteLevels ran out of memory at `level`.
std::string UnwrittenLevelsNotice(std::size_t level);

// What both runs of tarsel-cli answer alike: the locale characters and date order
// resolved from the locale and the options, dates and times in the words of the LC_TIME
// locale, the terminal bell for a speaker, and `off`, which ends the run once its line is
// done.
class CliPlatform : public Platform {
public:
    // Dates are read in `dateOrder` when it is given, else in the order of the LC_TIME
    // locale's short dates.
    CliPlatform(const LocaleCharacters& locale, std::optional<DateOrder> dateOrder)
        : Platform(AbortRequestFlag()),
          locale_(locale),
          dateOrder_(dateOrder.value_or(timeLocale_.ShortDateOrder())) {}

    LocaleCharacters GetLocaleCharacters() override { return locale_; }
    DateOrder GetDateOrder() override { return dateOrder_; }
    std::optional<Text> FormatLongDate(const LocalTime& time) override;
    std::optional<Text> FormatTime(const LocalTime& time) override;
    bool Tone(double frequency, std::chrono::milliseconds duration) override;
    void RequestClose() override { closeRequested_ = true; }
    bool CloseRequested() const { return closeRequested_; }

private:
    LocaleCharacters locale_;
    TimeLocale timeLocale_;  // before the date order, which may be read from it
    DateOrder dateOrder_;
    bool closeRequested_ = false;
};

// Platform of a run without a terminal, where nobody can answer: message texts go to the
// error stream, and questions take their default answers (input the text it was given,
// choose its preselected item, or 0 when none is).
class BatchPlatform : public CliPlatform {
public:
    BatchPlatform(std::ostream& errors, const LocaleCharacters& locale,
                  std::optional<DateOrder> dateOrder)
        : CliPlatform(locale, dateOrder), errors_(errors) {}

    void MessageBox(const Text& text) override;

private:
    std::ostream& errors_;
};

// The non-interactive run: the file steps and the lines, each line one entry line; the
// stack goes to `out` at the end. Answers the exit status: 0 when all went well, 1 when
// a line failed, 2 when a file could not be read or written (no line runs and nothing is
// saved when the document or an import could not be read). Texts for a stream that is a
// terminal are made safe to show there.
struct Terminals {
    bool out = false;
    bool errors = false;
};
int RunBatch(const Options& options, const std::vector<std::string>& lines, std::ostream& out,
             std::ostream& errors, Terminals terminals = {});

}  // namespace tarsel::cli
