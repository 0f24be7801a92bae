// What the interactive calculator keeps between runs: its whole state (the session) and the
// lines typed (the entry history), in a state folder of each test's own.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TemporaryFolder.h"
#include "TerminalSession.h"
#include "cli/ContinuousMemory.h"
#include "cli/EntryHistory.h"
#include "cli/Options.h"
#include "cli/StateFolder.h"
#include "document/TarselDoc.h"
#include "objects/Real.h"

namespace tarsel::cli {
namespace {
namespace fs = std::filesystem;
using testing::kBannerEnd;
using testing::TemporaryFolder;
using testing::TerminalSession;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates missing parent folders first, so a test can plant a file in a state folder that does not
// exist yet.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Permission bits only, setuid, setgid and sticky included; 0 when stat fails, which no expected
// mode equals.
unsigned Permissions(const fs::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The stack of the document in `file`, level 1 last, in plain form.
std::vector<std::u16string> StackOf(const fs::path& file) {
    CTarselDoc document;
    // Open returns nonzero on failure; the marker text makes the failure show in the comparison.
    if (document.Open(file)) return {u"(cannot be opened)"};
    std::vector<std::u16string> texts;
    for (const CItem& item : document.Data().Stack())
        texts.push_back(item->ToText(TextForm::Plain));
    return texts;
}

// A document whose stack holds `value`, saved to `file`.
void SaveNumber(const fs::path& file, double value) {
    fs::create_directories(file.parent_path());
    CTarselDoc document;
    document.Data().Push(Make<CReal>(value));
    // Save returns false on success.
    ASSERT_FALSE(document.Save(file));
}

// ---- files

TEST(StateFolder, IsXdgStateHomeWhenAbsoluteElseInTheHomeFolder) {
    // XDG_STATE_HOME is used only when it is absolute; unset, empty or relative falls back to
    // HOME/.local/state. With no usable home, either missing or relative, there is no folder.
    const std::vector<std::tuple<const char*, const char*, std::optional<fs::path>>> cases = {
        {"/state", "/home/u", "/state/tarsel"},
        {nullptr, "/home/u", "/home/u/.local/state/tarsel"},
        {"", "/home/u", "/home/u/.local/state/tarsel"},
        {"state", "/home/u", "/home/u/.local/state/tarsel"},
        {nullptr, nullptr, std::nullopt},
        {"state", "home", std::nullopt},
    };
    for (const auto& [xdg, home, folder] : cases)
        EXPECT_EQ(StateFolderFrom(xdg, home), folder) << (xdg ? xdg : "unset");
}

TEST(EntryHistory, EntriesComeBackAsTheyWereTyped) {
    const TemporaryFolder folder;
    // Entries with a real newline, a typed backslash-n, lone and trailing backslashes, a leading
    // tab, UTF-8 and a trailing CR.
    const std::vector<std::string> entries = {"1 2 +", "\"a\nb\" 1",    "\"a\\nb\"", "\\",
                                              "x\\",   "\t<< dup * >>", "\xC3\xA9\r"};
    ASSERT_TRUE(AppendHistory(folder / "history", entries));
    EXPECT_EQ(ReadHistory(folder / "history"), entries);
    // One line each, however many lines they span.
    EXPECT_EQ(std::ranges::count(Contents(folder / "history"), '\n'), 7);
    // A file written by hand, with a backslash before other characters, reads as it is.
    Write(folder / "hand", "a\\tb\\\nc\\");
    // The file holds a\tb\, a newline, then c\: a backslash before t and the final backslashes
    // stay as written.
    EXPECT_EQ(ReadHistory(folder / "hand"), (std::vector<std::string>{"a\\tb\\", "c\\"}));
}

TEST(EntryHistory, EachSessionAddsItsLinesAndTheNewestThousandAreKept) {
    const TemporaryFolder folder;
    const fs::path file = folder / "history";
    // A file that does not exist reads as an empty history, not as nullopt.
    EXPECT_EQ(ReadHistory(file), std::vector<std::string>{});
    ASSERT_TRUE(AppendHistory(file, std::vector<std::string>{"a1", "a2"}));
    ASSERT_TRUE(AppendHistory(file, std::vector<std::string>{"b1"}));
    EXPECT_EQ(ReadHistory(file), (std::vector<std::string>{"a1", "a2", "b1"}));
    // The history file is readable and writable by its owner only.
    EXPECT_EQ(Permissions(file), 0600u);

    std::vector<std::string> many;
    // 3 + 998 = 1001 entries, one more than are kept, so the oldest, "a1", is dropped.
    for (int i = 0; i < 998; ++i) many.push_back("n" + std::to_string(i));
    ASSERT_TRUE(AppendHistory(file, many));
    const auto kept = ReadHistory(file);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), kKeptEntries);
    EXPECT_EQ(kept->front(), "a2");
    EXPECT_EQ(kept->back(), "n997");
}

TEST(EntryHistory, AFileThatCannotBeReadIsNeverReplaced) {
    const TemporaryFolder folder;
    // A folder stands where the history file belongs: reading fails, appending fails, and the
    // folder and its contents stay.
    fs::create_directories(folder / "history" / "inside");
    EXPECT_EQ(ReadHistory(folder / "history"), std::nullopt);
    EXPECT_FALSE(AppendHistory(folder / "history", std::vector<std::string>{"1"}));
    EXPECT_TRUE(fs::is_directory(folder / "history" / "inside"));
}

TEST(ContinuousMemory, EveryDamagedSessionIsKept) {
    const TemporaryFolder state;
    const fs::path folder = state / "tarsel";
    // Two damaged sessions in a row must each be moved to a file of its own, neither replacing the
    // other.
    for (const std::string damage : {"first", "second"}) {
        Write(folder / "session.TRS", damage);
        ContinuousMemory memory(folder);
        CTarselDoc document;
        const std::string notice = memory.Restore(document, false);
        EXPECT_TRUE(notice.starts_with("The last session could not be read")) << notice;
        // After moving the damage aside, the memory still owns the session and will save a new
        // one.
        EXPECT_TRUE(memory.Owned());
        EXPECT_FALSE(fs::exists(folder / "session.TRS"));
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("session.damaged-"))
            kept.push_back(Contents(entry.path()));
    }
    // Sorted because the directory iteration order is unspecified.
    std::ranges::sort(kept);
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

// ---- the calculator on a pseudo-terminal

constexpr std::string_view kBannerLineEnd = "--help for more\n";

// A program that never ends by itself.
constexpr std::string_view kEndlessLine = "<< do 0 until 0 end >> eval\r";

void StartEndlessLine(TerminalSession& terminal) {
    // Waits for the echo of the line, so the program is running before the terminal is ended.
    terminal.Type(kEndlessLine);
    ASSERT_TRUE(terminal.Upto("eval\n"));
}

TEST(ContinuousMemoryTerminal, TheStateComesBackAfterCtrlDAClosedTerminalOrSigterm) {
    using Ending = void (*)(TerminalSession&);
    const std::vector<std::pair<const char*, Ending>> endings = {
        {"Ctrl+D", [](TerminalSession& terminal) { terminal.Type("\x04"); }},
        // A running line is stopped first: its error puts the stack back, and that is saved.
        {"closed terminal",
         [](TerminalSession& terminal) {
             StartEndlessLine(terminal);
             terminal.HangUp();
         }},
        {"SIGTERM",
         [](TerminalSession& terminal) {
             StartEndlessLine(terminal);
             terminal.Signal(SIGTERM);
         }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        const TemporaryFolder state;
        {
            TerminalSession first({}, state.Path());
            ASSERT_TRUE(first.Upto(kBannerEnd));
            first.Enter("1 2 DEG\r");
            first.Enter("<< 2 * >> 'twice' sto\r");
            end(first);
            // Each way of ending is a normal exit with status 0.
            EXPECT_EQ(first.ExitStatus(), 0);
        }
        // The state folder is private to its owner, and so is the saved session.
        EXPECT_EQ(Permissions(state / "tarsel"), 0700u);
        EXPECT_EQ(Permissions(state / "tarsel" / "session.TRS"), 0600u);

        TerminalSession second({}, state.Path());
        const std::string start = second.Upto(kBannerLineEnd).value_or("");
        // The notice counts the restored stack levels and variables.
        EXPECT_TRUE(start.starts_with(
            "Restored the last session (2 levels, 1 variable); .new starts afresh.\nTarsel"))
            << start;
        EXPECT_EQ(second.Upto("\n> "), "  2: 1\n  1: 2\n> ");
        // The variable, and the angle mode: sin 90 is 1 in degrees.
        EXPECT_TRUE(second.Enter("3 twice 90 sin\r").ends_with("\n  2: 6\n  1: 1\n> "));
        EXPECT_TRUE(second.Enter(".new\r").ends_with(".new\n  1:\n> "));
        // After .new, twice is no longer a variable, so it is pushed as a quoted name.
        EXPECT_TRUE(second.Enter("twice\r").ends_with("twice\n  1: 'twice'\n> "));
    }
}

TEST(ContinuousMemoryTerminal, ADamagedSessionIsMovedAsideAndANewOneStarts) {
    const TemporaryFolder state;
    const fs::path folder = state / "tarsel";
    Write(folder / "session.TRS", "not a document");
    {
        TerminalSession terminal({}, state.Path());
        const std::string start = terminal.Upto(kBannerEnd).value_or("");
        // The moved file's name has more after this prefix, so the rest of the notice is checked
        // with find.
        const std::string notice =
            "The last session could not be read (Unexpected file format): "
            "it is kept as " +
            (folder / "session.damaged-").string();
        EXPECT_TRUE(start.starts_with(notice)) << start;
        EXPECT_NE(start.find(".TRS, and a new calculator starts.\nTarsel"), std::string::npos)
            << start;
        terminal.Enter("5\r");
        terminal.Type("\x04");
        EXPECT_EQ(terminal.ExitStatus(), 0);
    }
    std::vector<fs::path> damaged;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("session.damaged-"))
            damaged.push_back(entry.path());
    }
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(Contents(damaged.front()), "not a document");
    // The new calculator saved its own session in place of the damaged one.
    EXPECT_EQ(StackOf(folder / "session.TRS"), std::vector<std::u16string>{u"5"});
}

// The first calculator owns the session; the lock goes with a calculator that is killed.
TEST(ContinuousMemoryTerminal, ASecondCalculatorLeavesTheSessionAlone) {
    const TemporaryFolder state;
    const fs::path session = state / "tarsel" / "session.TRS";
    {
        TerminalSession first({}, state.Path());
        ASSERT_TRUE(first.Upto(kBannerEnd));
        first.Enter("1\r");
        {
            // Started while the first calculator is still running and holding the session.
            TerminalSession second({}, state.Path());
            const std::string start = second.Upto(kBannerEnd).value_or("");
            EXPECT_TRUE(
                start.starts_with("Another tarsel-cli is using the session: this one "
                                  "starts new and will not save it.\nTarsel"))
                << start;
            second.Enter("2\r");
            second.Type("\x04");
            EXPECT_EQ(second.ExitStatus(), 0);
        }
        // Neither calculator has written the session yet: the second must not save, and the first
        // is still running.
        EXPECT_FALSE(fs::exists(session));
        // Killed, the first calculator neither saves nor unlocks by itself; the third starting
        // normally shows the lock went with the process.
        first.Signal(SIGKILL);
    }
    TerminalSession third({}, state.Path());
    EXPECT_TRUE(third.Upto(kBannerEnd).value_or("").starts_with("Tarsel"));
    third.Enter("3\r");
    third.Type("\x04");
    EXPECT_EQ(third.ExitStatus(), 0);
    // Only the third calculator's stack is saved; the killed one's 1 is lost.
    EXPECT_EQ(StackOf(session), std::vector<std::u16string>{u"3"});
}

TEST(ContinuousMemoryTerminal, NoSessionAndOpenLeaveTheSessionAlone) {
    const TemporaryFolder state;
    const fs::path session = state / "tarsel" / "session.TRS";
    // An existing session and another document whose bytes must remain untouched by both runs.
    SaveNumber(session, 1);
    SaveNumber(state / "other.TRS", 42);
    const std::string before = Contents(session);
    Options noSession;
    noSession.session = false;
    Options open;
    open.openPath = (state / "other.TRS").string();
    // Without a session the stack starts empty; opening other.TRS starts from its 42.
    const std::vector<std::pair<Options, std::string>> cases = {
        {noSession, "  1: 7\n> "},
        {open, "  2: 42\n  1: 7\n> "},
    };
    for (const auto& [options, stack] : cases) {
        SCOPED_TRACE(stack);
        TerminalSession terminal(options, state.Path());
        const std::string start = terminal.Upto("\n> ").value_or("");
        EXPECT_TRUE(start.starts_with("Tarsel")) << start;
        EXPECT_TRUE(terminal.Enter("7\r").ends_with("\n" + stack));
        terminal.Type("\x04");
        EXPECT_EQ(terminal.ExitStatus(), 0);
        // The session file is byte for byte what it was before each run.
        EXPECT_EQ(Contents(session), before);
    }
}

TEST(ContinuousMemoryTerminal, TypedLinesReachTheNextSessionButDialogAnswersDoNot) {
    const TemporaryFolder state;
    Options options;
    options.session = false;  // the history is kept all the same
    {
        TerminalSession first(options, state.Path());
        ASSERT_TRUE(first.Upto(kBannerEnd));
        first.Enter("1 2 +\r");
        // input opens a dialog; the "secret" entered next answers it and must not reach the
        // history.
        first.Type("\"Name?\" \"abc\" input\r");
        ASSERT_TRUE(first.Upto("Text: abc"));
        first.Enter("secret\r");
        first.Type("\x04");
        EXPECT_EQ(first.ExitStatus(), 0);
    }
    // Only the two lines typed at the prompt are recorded, each on a line of its own.
    EXPECT_EQ(Contents(state / "tarsel" / "history"), "1 2 +\n\"Name?\" \"abc\" input\n");
    TerminalSession second(options, state.Path());
    ASSERT_TRUE(second.Upto(kBannerEnd));
    // Up, Up: the first line of the first session.
    EXPECT_TRUE(second.Enter("\x1b[A\x1b[A\r").ends_with("\n  1: 3\n> "));
}

}  // namespace
}  // namespace tarsel::cli
