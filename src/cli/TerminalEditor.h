// Line editing on the terminal with GNU readline: history, Tab completion of command
// names, key bindings that act at once, a Ctrl+C that either stops the running line or
// throws away the typed one, and the answers to the dialogs of running programs.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarsel::cli {

// There is one readline per process, so at most one LineEditor may exist at a time.
// While it exists, SIGINT (Ctrl+C) asks the running calculation to stop (RequestAbort);
// while it reads, SIGTSTP (Ctrl+Z) hands the terminal back in its own state first.
// SIGHUP (the terminal was closed) and SIGTERM ask the whole calculator to end: they stop
// the running calculation, end the reading of lines and answers as the end of input does,
// and are then seen in EndRequested, so that the calculator ends in its own good time.
class LineEditor {
public:
    // `commandNames` are what Tab completes; `listSeparator` ends a word like a blank.
    LineEditor(std::vector<std::string> commandNames, char16_t listSeparator);
    ~LineEditor();
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    // Reads one line after `prompt`; nothing at the end of input (Ctrl+D). Ctrl+C while
    // typing discards the typed text and starts again with a fresh prompt. A Ctrl+C from
    // before the prompt is forgotten, one pressed after Enter stops the line it ended.
    std::optional<std::string> ReadLine(const std::string& prompt);

    // Reads the answer to a dialog of the running line: `text` after `prompt`, ready to
    // edit with the cursor after its first `point` bytes. Nothing when the user cancels:
    // Ctrl+C (which then stops nothing: the line goes on), Ctrl+D on an empty line, or
    // the end of input. Tab inserts a tab, and the bound keys do nothing while the line
    // runs.
    std::optional<std::string> ReadAnswer(const std::string& prompt, const std::string& text,
                                          size_t point);

    // Keeps `line` for Up/Down, unless it is blank or repeats the newest line kept.
    void Remember(const std::string& line);
    // Gives Up/Down the entries of earlier sessions, oldest first, before the first line.
    void LoadHistory(const std::vector<std::string>& entries);
    // The lines remembered since the editor was made (the newest kKeptEntries), oldest first.
    std::vector<std::string> RememberedLines() const;

    // True once SIGHUP or SIGTERM came.
    bool EndRequested() const;

    // Makes the key sequence `keys` (readline notation, such as "\\eu" for Alt+U) run
    // `action` at once while a line is being typed. The prompt line is shown as though
    // `echo` had been entered, then what `action` writes, then the prompt again with the
    // typed text as it was.
    void BindKey(const char* keys, std::string echo, std::function<void()> action);

    // Writes to the terminal through readline's stream. While a line is being typed,
    // only the actions of bound keys may write: their output goes above the prompt.
    void Print(std::string_view text);

    // How many lines the terminal shows now; 24 when it does not say.
    size_t Rows() const;

    // True when Ctrl+C was pressed since the last line was read or since the last call:
    // the terminal has then echoed "^C" where the cursor stood.
    bool TakeInterrupt();

private:
    struct Binding {
        std::string echo;
        std::function<void()> action;
    };
    class Signals;
    static constexpr size_t kMaxBindings = 4;

    template <size_t Slot>
    static int OnBoundKey(int count, int key);
    static void OnLine(char* line);
    static char** OnComplete(const char* text, int start, int end);

    std::optional<std::string> Read(const std::string& prompt, const std::string& text,
                                    size_t point);
    void WaitForInput();
    void CancelInput();
    void Suspend();
    void EndInput();
    void RunBinding(size_t slot);

    std::vector<std::string> commandNames_;
    std::string wordBreaks_;
    std::string prompt_;
    std::vector<Binding> bindings_;
    std::optional<std::string> line_;
    std::deque<std::string> remembered_;
    bool reading_ = false;
    bool answering_ = false;  // a dialog's answer is being read
    std::unique_ptr<Signals> signals_;
};

}  // namespace tarsel::cli
