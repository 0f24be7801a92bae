#include "cli/Session.h"

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <ostream>
#include <sstream>

#include "cli/FileSteps.h"
#include "cli/TerminalText.h"

#include "engine/Error.h"
#include "engine/Execute.h"
#include "platform/MemoryBudget.h"

namespace tarsel::cli {
namespace {

std::optional<char16_t> SingleCharacter(const char* text) {
    if (!text) return std::nullopt;
    const Text decoded = FromUtf8(text);
    if (decoded.size() != 1) return std::nullopt;
    return decoded.front();
}

}  // namespace

LocaleCharacters ResolveLocaleCharacters(const Options& options) {
    LocaleCharacters characters;
    // Ask the user's numeric locale once, then go back to "C": number texts are written
    // and read by our own code, never by the C library under a changed locale.
    if (std::setlocale(LC_NUMERIC, "")) {
        const std::lconv* conventions = std::localeconv();
        if (auto point = SingleCharacter(conventions->decimal_point))
            characters.decimalPoint = *point;
        if (auto group = SingleCharacter(conventions->thousands_sep))
            characters.thousandsSeparator = *group;
        std::setlocale(LC_NUMERIC, "C");
    }
    if (options.decimalSeparator) characters.decimalPoint = *options.decimalSeparator;
    if (options.thousandsSeparator) characters.thousandsSeparator = *options.thousandsSeparator;
    characters.listSeparator = ListSeparatorFor(characters.decimalPoint);
    if (options.listSeparator) characters.listSeparator = *options.listSeparator;
    return characters;
}

// Long dates have no format item on Linux: weekday, month name, day and year in the
// order of the date numbers, "Monday, December 25, 2023" month first and "Monday 25
// December 2023" day first, in the locale's words. Times take the locale's own format.
std::optional<Text> CliPlatform::FormatLongDate(const LocalTime& time) {
    return timeLocale_.Format(dateOrder_ == DateOrder::DayFirst ? "%A %-d %B %Y" : "%A, %B %-d, %Y",
                              time);
}

std::optional<Text> CliPlatform::FormatTime(const LocalTime& time) {
    return timeLocale_.FormatTime(time);
}

// The terminal's bell stands in for a speaker; it has one pitch, so a note of any
// audible frequency rings it, and the note's length is waited out. Frequencies nobody
// hears are refused and ignored, as a speaker refuses them. Without a terminal there is
// no speaker at all, and nothing to wait for.
bool CliPlatform::Tone(double frequency, std::chrono::milliseconds duration) {
    if (!IsAudibleFrequency(frequency)) return true;
    if (!isatty(STDERR_FILENO)) return true;
    if (write(STDERR_FILENO, "\a", 1) < 0) return true;
    return Sleep(duration);
}

Session::Session(const Options& options) : plain_(options.plain) {
    document_.NewDocument(options.thousands);
}

bool Session::Execute(const std::string& line) {
    return Execute(FromUtf8(line));
}

bool Session::Execute(TextView line) {
    ExecuteLine(line);
    document_.SetModified();
    return Doc().GetLastErrorNumber() == 0;
}

std::string Session::ErrorLine() const {
    const CDocData& doc = document_.Data();
    if (doc.GetLastErrorNumber() == 0) return {};
    return ToUtf8(tarsel::ErrorLine(doc.GetLastErrorNumber(), doc.GetLastErrorName()));
}

std::size_t Session::WriteLevels(
    const std::function<void(std::size_t level, const std::string& text)>& write) const {
    const CDocData& doc = document_.Data();
    std::size_t level = doc.Depth();
    try {
        for (const CItem& item : doc.Stack()) {
            write(level, TextOf(item));
            --level;
        }
    } catch (const std::bad_alloc&) {
        // The text of one object may not fit where the object did; the reserve kept for a
        // line that runs out of memory lets the caller still say so.
        ReleaseMemoryReserve();
        return level;
    }
    return 0;
}

std::string Session::LevelText(std::size_t level) const {
    return TextOf(document_.Data().Level(level));
}

std::string Session::TextOf(const CItem& item) const {
    return item ? ToUtf8(item->ToText(plain_ ? TextForm::Plain : TextForm::Display))
                : std::string{};
}

std::string UnwrittenLevelsNotice(std::size_t level) {
    const std::string number = std::to_string(level);
    return "Out of memory at level " + number + " of the stack: " +
           (level == 1 ? "it is missing." : "levels " + number + " to 1 are missing.");
}

void BatchPlatform::MessageBox(const Text& text) {
    errors_ << ToUtf8(text) << '\n';
}

int RunBatch(const Options& options, const std::vector<std::string>& lines, std::ostream& out,
             std::ostream& errors, Terminals terminals) {
    // Texts from a document or an import file may hold control characters; on a terminal
    // they must not act as its commands.
    std::ostringstream buffered;
    std::ostream& messages = terminals.errors ? buffered : errors;
    const auto flushMessages = [&] {
        if (!terminals.errors) return;
        errors << TerminalSafe(buffered.str());
        buffered.str({});
    };
    BatchPlatform platform(messages, ResolveLocaleCharacters(options), options.dateOrder);
    const PlatformScope installed(platform);
    LoadLocaleCharacters();
    Session session(options);
    int status = OpenAndImport(session, options, messages);
    if (status != kExitFileProblem) {
        for (const std::string& line : lines) {
            if (platform.CloseRequested()) break;
            if (!session.Execute(line)) {
                messages << session.ErrorLine() << '\n';
                status = std::max<int>(status, kExitLineFailed);
            }
            flushMessages();
        }
        status = std::max(status, ExportAndSave(session, options, messages));
    }
    flushMessages();
    const std::size_t unwritten = session.WriteLevels([&](std::size_t, const std::string& text) {
        out << (terminals.out ? TerminalSafe(text) : text) << '\n';
    });
    out.flush();
    if (unwritten != 0) {
        errors << "tarsel-cli: " << UnwrittenLevelsNotice(unwritten) << '\n';
        status = std::max<int>(status, kExitFileProblem);
    }
    return status;
}

}  // namespace tarsel::cli
