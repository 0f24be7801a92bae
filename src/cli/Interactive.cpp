#include "cli/Interactive.h"

#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/ContinuousMemory.h"
#include "cli/EntryHistory.h"
#include "cli/FileSteps.h"
#include "cli/Session.h"
#include "cli/StateFolder.h"
#include "cli/TerminalEditor.h"
#include "cli/TerminalPlatform.h"
#include "cli/TerminalText.h"
#include "engine/Execute.h"
#include "platform/MemoryBudget.h"

namespace tarsel::cli {
namespace {

constexpr const char* kPrompt = "> ";
constexpr std::string_view kBanner =
    "Tarsel \xE2\x80\x94 type commands in RPN; .undo/.redo, Ctrl+D to quit, --help for more\n";

// The stack goes to the terminal in pieces of about this size, so that a deep one is
// never held as one text.
constexpr size_t kPrintPiece = size_t{1} << 16;

// Below the stack, the status line and the prompt; above it, the line just entered.
constexpr size_t kLinesBesideTheStack = 3;

// The status line: `notice` if there is one, else the error of the last line; nothing
// when all is well.
std::string StatusLine(const Session& session, const std::string& notice) {
    const std::string status = notice.empty() ? session.ErrorLine() : notice;
    return status.empty() ? std::string{} : TerminalSafe(status) + '\n';
}

// After each line: the levels that fit the terminal, then the status line.
void ShowState(LineEditor& terminal, const Session& session, const std::string& notice = {}) {
    const size_t depth = session.Doc().Depth();
    const size_t rows = terminal.Rows();
    const size_t lines = rows > kLinesBesideTheStack + 2 ? rows - kLinesBesideTheStack : 2;
    const StackTop top = TopOfStack(depth, lines, [&](size_t level) -> std::optional<std::string> {
        try {
            return FormatLevel(level, depth, session.LevelText(level));
        } catch (const std::bad_alloc&) {
            ReleaseMemoryReserve();  // so that what follows can still be shown
            return std::nullopt;
        }
    });
    std::string above = depth == 0 ? FormatStack({}) : std::string{};
    if (top.leftOut != 0) above += LeftOutLevelsLine(top.leftOut);
    terminal.Print(above);
    for (const std::string& level : top.levels) terminal.Print(level);
    const std::string missing = top.levelOneMissing ? UnwrittenLevelsNotice(1) + '\n' : "";
    terminal.Print(missing + StatusLine(session, notice));
}

// ".stack": every level, however deep the stack, then the status line.
void ShowWholeStack(LineEditor& terminal, const Session& session) {
    const size_t depth = session.Doc().Depth();
    std::string shown = depth == 0 ? FormatStack({}) : std::string{};
    const size_t unwritten = session.WriteLevels([&](size_t level, const std::string& text) {
        shown += FormatLevel(level, depth, text);
        if (shown.size() < kPrintPiece) return;
        terminal.Print(shown);
        shown.clear();
    });
    if (unwritten != 0) shown += UnwrittenLevelsNotice(unwritten) + '\n';
    terminal.Print(shown + StatusLine(session, {}));
}

// Undo or redo: these move in the history without running an entry line.
void MoveInHistory(LineEditor& terminal, const Session& session, bool possible, void (*move)(),
                   const char* impossible) {
    if (possible) move();
    ShowState(terminal, session, possible ? "" : impossible);
}

// Problems with files go to standard error, as in a batch run, and are then forgotten.
void ReportProblems(std::ostringstream& problems) {
    std::cerr << TerminalSafe(problems.str()) << std::flush;
    problems.str({});
}

// After a failed save the user may name another file, so that the session's work is not
// lost; Enter alone gives it up.
int SaveElsewhere(LineEditor& editor, Session& session, std::ostringstream& problems) {
    for (;;) {
        ReportProblems(problems);
        const auto answer = editor.ReadLine("Save to another file (Enter to discard): ");
        if (!answer || answer->empty()) return kExitFileProblem;
        if (SaveDocument(session, *answer, problems) == kExitOk) return kExitOk;
    }
}

// The exports, the session and --save at the end of the session, then its entry history.
int Finish(LineEditor& editor, Session& session, const Options& options,
           const std::optional<ContinuousMemory>& memory,
           const std::optional<std::filesystem::path>& historyFile) {
    std::ostringstream problems;
    int status = ExportAll(session, options, problems);
    if (memory && memory->Owned() && !memory->Save(session.Document())) {
        ReportFileProblem(problems, memory->File().string(),
                          ToUtf8(FailureMessage(FileFailure::CannotSave)));
        status = std::max(status, SaveElsewhere(editor, session, problems));
    }
    if (options.savePath && SaveDocument(session, *options.savePath, problems) != kExitOk)
        status = std::max(status, SaveElsewhere(editor, session, problems));
    if (historyFile && !AppendHistory(*historyFile, editor.RememberedLines()))
        ReportFileProblem(problems, historyFile->string(), "cannot be written");
    ReportProblems(problems);
    return status;
}

// The continuous memory, unless the options leave it out: --no-session, or a document
// opened instead. Tells the user what became of it.
std::optional<ContinuousMemory> RestoreSession(const Options& options,
                                               const std::optional<std::filesystem::path>& folder,
                                               Session& session, std::string& notice) {
    if (!options.session || options.openPath) return std::nullopt;
    if (!folder) {
        notice = "No home folder: this calculator keeps neither its session nor its history.";
        return std::nullopt;
    }
    std::optional<ContinuousMemory> memory(std::in_place, *folder);
    notice = memory->Restore(session.Document(), options.thousands);
    return memory;
}

}  // namespace

int RunInteractive(const Options& options) {
    const LocaleCharacters locale = ResolveLocaleCharacters(options);
    Session session(options);
    LineEditor editor(AvailableCommandNames(session.Doc().Commands()), locale.listSeparator);
    TerminalPlatform platform(editor, locale, options.dateOrder);
    const PlatformScope installed(platform);
    LoadLocaleCharacters();

    const auto undo = [&] { MoveInHistory(editor, session, CanUndo(), &Undo, "Nothing to undo"); };
    const auto redo = [&] { MoveInHistory(editor, session, CanRedo(), &Redo, "Nothing to redo"); };
    editor.BindKey("\\eu", ".undo", undo);
    editor.BindKey("\\er", ".redo", redo);

    const std::optional<std::filesystem::path> stateFolder = StateFolder();
    std::optional<std::filesystem::path> historyFile;
    if (stateFolder) {
        historyFile = *stateFolder / "history";
        if (const auto entries = ReadHistory(*historyFile)) editor.LoadHistory(*entries);
    }
    std::string notice;
    const std::optional<ContinuousMemory> memory =
        RestoreSession(options, stateFolder, session, notice);
    if (!notice.empty()) editor.Print(notice + '\n');

    // A document that could not be read, or an import that is missing, must not start a
    // session whose --save would overwrite the user's file with less than it held.
    std::ostringstream problems;
    const int status = OpenAndImport(session, options, problems);
    if (status == kExitFileProblem) {
        ReportProblems(problems);
        return status;
    }
    editor.Print(kBanner);
    if (options.openPath || !options.imports.empty() || (memory && memory->Restored()))
        ShowState(editor, session, TerminalSafe(problems.str()));
    while (!platform.CloseRequested() && !editor.EndRequested()) {
        const std::optional<std::string> line = editor.ReadLine(kPrompt);
        if (!line) break;
        editor.Remember(*line);
        const Entry entry = ClassifyEntry(*line);
        if (entry.kind == Entry::Kind::Undo) {
            undo();
        } else if (entry.kind == Entry::Kind::Redo) {
            redo();
        } else if (entry.kind == Entry::Kind::WholeStack) {
            ShowWholeStack(editor, session);
        } else if (entry.kind == Entry::Kind::New) {
            session.Document().NewDocument(options.thousands);
            ShowState(editor, session);
        } else {
            session.Execute(entry.text);
            if (platform.CloseRequested() || editor.EndRequested()) break;
            if (editor.TakeInterrupt()) editor.Print("\n");  // after the "^C" the terminal echoed
            ShowState(editor, session);
        }
    }
    return Finish(editor, session, options, memory, historyFile);
}

}  // namespace tarsel::cli
