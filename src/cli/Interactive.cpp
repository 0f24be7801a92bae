#include "cli/Interactive.h"

#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/FileSteps.h"
#include "cli/Session.h"
#include "cli/TerminalEditor.h"
#include "cli/TerminalPlatform.h"
#include "cli/TerminalText.h"
#include "engine/Execute.h"

namespace tarsel::cli {
namespace {

constexpr const char* kPrompt = "> ";
constexpr std::string_view kBanner =
    "Tarsel \xE2\x80\x94 type commands in RPN; .undo/.redo, Ctrl+D to quit, --help for more\n";

// The stack, then the status line: `notice` if there is one, else the error of the last
// line; nothing when all is well.
void ShowState(LineEditor& terminal, const Session& session, const std::string& notice = {}) {
    std::string shown = FormatStack(session.StackTexts());
    const std::string status = notice.empty() ? session.ErrorLine() : notice;
    if (!status.empty()) shown += TerminalSafe(status) + '\n';
    terminal.Print(shown);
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

// The exports and the save at the end of the session. When the save fails, the user may
// name another file, so that the session's work is not lost.
int Finish(LineEditor& editor, Session& session, const Options& options) {
    std::ostringstream problems;
    int status = ExportAll(session, options, problems);
    if (options.savePath) {
        std::string file = *options.savePath;
        while (SaveDocument(session, file, problems) != kExitOk) {
            ReportProblems(problems);
            const auto answer = editor.ReadLine("Save to another file (Enter to discard): ");
            if (!answer || answer->empty()) return kExitFileProblem;
            file = *answer;
        }
    }
    ReportProblems(problems);
    return status;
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

    // A document that could not be read, or an import that is missing, must not start a
    // session whose --save would overwrite the user's file with less than it held.
    std::ostringstream problems;
    const int status = OpenAndImport(session, options, problems);
    if (status == kExitFileProblem) {
        ReportProblems(problems);
        return status;
    }
    editor.Print(kBanner);
    if (options.openPath || !options.imports.empty())
        ShowState(editor, session, TerminalSafe(problems.str()));
    while (!platform.CloseRequested()) {
        const std::optional<std::string> line = editor.ReadLine(kPrompt);
        if (!line) break;
        editor.Remember(*line);
        const Entry entry = ClassifyEntry(*line);
        if (entry.kind == Entry::Kind::Undo) {
            undo();
        } else if (entry.kind == Entry::Kind::Redo) {
            redo();
        } else {
            session.Execute(entry.text);
            if (platform.CloseRequested()) break;
            if (editor.TakeInterrupt()) editor.Print("\n");  // after the "^C" the terminal echoed
            ShowState(editor, session);
        }
    }
    return Finish(editor, session, options);
}

}  // namespace tarsel::cli
