#include "cli/Interactive.h"

#include <optional>
#include <string>
#include <string_view>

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

    editor.Print(kBanner);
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
    return 0;
}

}  // namespace tarsel::cli
