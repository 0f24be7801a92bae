#include "cli/TerminalEditor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <readline/history.h>
#include <readline/readline.h>

#include "cli/EntryHistory.h"
#include "cli/TerminalText.h"
#include "platform/Platform.h"
#include "platform/SignalHandlerScope.h"

namespace tarsel::cli {
namespace {

constexpr char kInterruptNote = 'c';
constexpr char kSuspendNote = 'z';
constexpr char kEndNote = 'e';

// readline calls back through plain functions, and there is only one readline.
LineEditor* g_editor = nullptr;
// The signal handlers note signals here, which wakes the wait for a key.
int g_noteWriteEnd = -1;
// Set for good by SIGHUP or SIGTERM.
volatile std::sig_atomic_t g_endRequested = 0;

void Note(char note) {
    const int savedErrno = errno;
    [[maybe_unused]] const ssize_t written = write(g_noteWriteEnd, &note, 1);
    errno = savedErrno;
}

void OnInterruptSignal(int) {
    RequestAbort();
    Note(kInterruptNote);
}

void OnSuspendSignal(int) {
    Note(kSuspendNote);
}

// Nothing is saved here: the calculator ends, and saves, from its own flow once the
// running line has stopped.
void OnEndSignal(int) {
    g_endRequested = 1;
    RequestAbort();
    Note(kEndNote);
}

// Forgets the stop that a Ctrl+C asked for, but never the one that the end asked for.
void ForgetInterrupt() {
    ClearAbortRequest();
    if (g_endRequested) RequestAbort();
}

std::string WordBreaks(char16_t listSeparator) {
    // Blanks and the characters that open or close an object end a command name; the
    // operators do not, since command names such as "->str" and "<=" contain them.
    std::string breaks = " \t\n\"'(){}[]:";
    if (listSeparator < 0x80) breaks += static_cast<char>(listSeparator);
    return breaks;
}

char* CopyForReadline(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The match array readline expects: the replacement first, then every match, then null;
// a single match stands alone. readline frees it.
char** ToReadlineMatches(const Completion& completion) {
    const bool single = completion.matches.size() == 1;
    const size_t count = single ? 1 : completion.matches.size() + 1;
    auto** array = static_cast<char**>(std::calloc(count + 1, sizeof(char*)));
    if (!array) return nullptr;
    array[0] = CopyForReadline(single ? completion.matches.front() : completion.replacement);
    for (size_t i = 1; i < count; ++i) array[i] = CopyForReadline(completion.matches[i - 1]);
    for (size_t i = 0; i < count; ++i) {
        if (array[i]) continue;
        for (size_t j = 0; j < count; ++j) std::free(array[j]);
        std::free(array);
        return nullptr;
    }
    return array;
}

// At the end of input readline leaves the cursor after the prompt, unless bracketed paste
// is on: then it goes to a new line itself.
bool ReadlineEndsLineAtEof() {
    const char* value = rl_variable_value("enable-bracketed-paste");
    return value && std::strcmp(value, "on") == 0;
}

bool ReadlineTakesEightBitInput() {
    const char* value = rl_variable_value("input-meta");
    return value && std::strcmp(value, "on") == 0;
}

// readline shows the C0 controls of the line in caret notation but writes the bytes of
// other characters as they are, C1 controls too; a program's text may hold any of them.
// The line is shown as TerminalSafe makes it, with the cursor where it falls there.
void RedisplaySafely() {
    const std::string_view line(rl_line_buffer, static_cast<size_t>(rl_end));
    std::string shown = TerminalSafe(line);
    if (shown == line) {
        rl_redisplay();
        return;
    }
    char* const buffer = rl_line_buffer;
    const int end = rl_end;
    const int point = rl_point;
    rl_point = static_cast<int>(TerminalSafe(line.substr(0, static_cast<size_t>(point))).size());
    rl_line_buffer = shown.data();
    rl_end = static_cast<int>(shown.size());
    rl_redisplay();
    rl_line_buffer = buffer;
    rl_end = end;
    rl_point = point;
}

}  // namespace

// The signals of the terminal, turned into notes in a pipe that the wait for a key
// watches along with the terminal.
class LineEditor::Signals {
public:
    struct Notes {
        bool interrupted = false;
        bool suspended = false;
    };

    Signals() {
        if (pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
            throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
        }
        g_noteWriteEnd = pipe_[1];
        g_endRequested = 0;
        interrupt_.emplace(SIGINT, &OnInterruptSignal);
        hangUp_.emplace(SIGHUP, &OnEndSignal);
        terminate_.emplace(SIGTERM, &OnEndSignal);
    }
    ~Signals() {
        terminate_.reset();
        hangUp_.reset();
        interrupt_.reset();
        g_noteWriteEnd = -1;
        close(pipe_[0]);
        close(pipe_[1]);
    }
    Signals(const Signals&) = delete;
    Signals& operator=(const Signals&) = delete;

    int ReadEnd() const { return pipe_[0]; }

    Notes Take() {
        Notes notes;
        char buffer[64];
        for (ssize_t n; (n = read(pipe_[0], buffer, sizeof buffer)) > 0;) {
            for (ssize_t i = 0; i < n; ++i) {
                notes.interrupted |= buffer[i] == kInterruptNote;
                notes.suspended |= buffer[i] == kSuspendNote;
            }
        }
        return notes;
    }

private:
    std::array<int, 2> pipe_{-1, -1};
    std::optional<SignalHandlerScope> interrupt_;
    std::optional<SignalHandlerScope> hangUp_;
    std::optional<SignalHandlerScope> terminate_;
};

template <size_t Slot>
int LineEditor::OnBoundKey(int, int) {
    if (g_editor && Slot < g_editor->bindings_.size()) g_editor->RunBinding(Slot);
    return 0;
}

LineEditor::LineEditor(std::vector<std::string> commandNames, char16_t listSeparator)
    : commandNames_(std::move(commandNames)), wordBreaks_(WordBreaks(listSeparator)) {
    if (g_editor) throw std::logic_error("only one LineEditor at a time");
    signals_ = std::make_unique<Signals>();
    g_editor = this;

    // Ctrl+C and Ctrl+Z are ours: readline must neither reset the line itself nor pass
    // the signals on. Its SIGWINCH handler stays for the whole prompt, so that a resize
    // is seen while we wait.
    rl_readline_name = "tarsel";
    rl_catch_signals = 0;
    rl_persistent_signal_handlers = 1;
    rl_initialize();
    rl_attempted_completion_function = &LineEditor::OnComplete;
    rl_redisplay_function = &RedisplaySafely;
    rl_completer_word_break_characters = wordBreaks_.c_str();
    using_history();
    stifle_history(static_cast<int>(kKeptEntries));
}

LineEditor::~LineEditor() {
    if (reading_) rl_callback_handler_remove();
    rl_attempted_completion_function = nullptr;
    rl_redisplay_function = &rl_redisplay;
    rl_completer_word_break_characters = rl_basic_word_break_characters;
    clear_history();
    signals_.reset();
    g_editor = nullptr;
}

std::optional<std::string> LineEditor::ReadLine(const std::string& prompt) {
    // A Ctrl+C that came after the previous line had ended has nothing left to stop.
    signals_->Take();
    ForgetInterrupt();
    return Read(prompt, {}, 0);
}

std::optional<std::string> LineEditor::ReadAnswer(const std::string& prompt,
                                                  const std::string& text, size_t point) {
    answering_ = true;
    rl_inhibit_completion = 1;
    std::optional<std::string> answer = Read(prompt, text, point);
    rl_inhibit_completion = 0;
    answering_ = false;
    return answer;
}

std::optional<std::string> LineEditor::Read(const std::string& prompt, const std::string& text,
                                            size_t point) {
    if (g_endRequested) return std::nullopt;
    const SignalHandlerScope suspend(SIGTSTP, &OnSuspendSignal);
    prompt_ = prompt;
    line_.reset();
    reading_ = true;
    rl_callback_handler_install(prompt_.c_str(), &LineEditor::OnLine);
    if (!text.empty()) {
        rl_insert_text(text.c_str());
        rl_point = static_cast<int>(std::min(point, static_cast<size_t>(rl_end)));
        RedisplaySafely();
    }
    // The end flag is set before the note is written, so a signal after this test still
    // wakes the wait.
    while (reading_) {
        if (g_endRequested) {
            EndInput();
            Print("\n");
        } else {
            WaitForInput();
        }
    }
    return std::exchange(line_, std::nullopt);
}

void LineEditor::WaitForInput() {
    const int input = fileno(rl_instream ? rl_instream : stdin);
    pollfd waits[2] = {{input, POLLIN, 0}, {signals_->ReadEnd(), POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) {
        if (errno == EINTR) {
            rl_check_signals();  // a SIGWINCH that readline's handler noted: resize now
        } else {
            EndInput();
        }
        return;
    }
    // Keys typed before the Ctrl+C are taken first: if one of them was Enter, the
    // Ctrl+C belongs to the line it ended and stops that line.
    if (waits[0].revents & POLLNVAL) {
        EndInput();
    } else if (waits[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        rl_callback_read_char();
    } else if (waits[1].revents & POLLIN) {
        const Signals::Notes notes = signals_->Take();
        if (notes.suspended) Suspend();
        if (notes.interrupted) CancelInput();
    }
}

void LineEditor::CancelInput() {
    ForgetInterrupt();
    rl_callback_sigcleanup();  // leaves an incremental search or a key sequence half read
    rl_point = rl_end;         // "^C" goes after the text, not over it
    RedisplaySafely();
    rl_free_line_state();
    rl_echo_signal_char(SIGINT);
    rl_callback_handler_remove();
    Print("\n");
    using_history();  // Up starts again from the newest line
    if (answering_) {
        // Ctrl+C cancels the dialog; the running line goes on with that answer.
        reading_ = false;
        line_.reset();
        return;
    }
    rl_callback_handler_install(prompt_.c_str(), &LineEditor::OnLine);
}

void LineEditor::Suspend() {
    // Stop with the terminal as the shell expects it, and take it back on the way out.
    rl_deprep_terminal();
    {
        const SignalHandlerScope stop(SIGTSTP, SIG_DFL);
        raise(SIGTSTP);
    }
    rl_prep_terminal(ReadlineTakesEightBitInput());
    rl_on_new_line();
    RedisplaySafely();
}

void LineEditor::EndInput() {
    if (reading_) rl_callback_handler_remove();
    reading_ = false;
    line_.reset();
}

void LineEditor::OnLine(char* line) {
    LineEditor& editor = *g_editor;
    rl_callback_handler_remove();
    if (line) {
        editor.line_ = line;
        std::free(line);
    } else if (!ReadlineEndsLineAtEof()) {
        editor.Print("\n");
    }
    editor.reading_ = false;
}

char** LineEditor::OnComplete(const char* text, int, int) {
    rl_attempted_completion_over = 1;  // never fall back to completing file names
    const Completion completion = CompleteCommandName(text, g_editor->commandNames_);
    if (completion.matches.empty()) return nullptr;
    return ToReadlineMatches(completion);
}

void LineEditor::Remember(const std::string& line) {
    if (line.find_first_not_of(" \t") == std::string::npos) return;
    if (history_length > 0) {
        const HIST_ENTRY* newest = history_get(history_base + history_length - 1);
        if (newest && line == newest->line) return;
    }
    add_history(line.c_str());
    remembered_.push_back(line);
    if (remembered_.size() > kKeptEntries) remembered_.pop_front();
}

void LineEditor::LoadHistory(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) add_history(entry.c_str());
    using_history();
}

std::vector<std::string> LineEditor::RememberedLines() const {
    return {remembered_.begin(), remembered_.end()};
}

bool LineEditor::EndRequested() const {
    return g_endRequested != 0;
}

void LineEditor::BindKey(const char* keys, std::string echo, std::function<void()> action) {
    static constexpr std::array<rl_command_func_t*, kMaxBindings> kSlots = {
        &OnBoundKey<0>, &OnBoundKey<1>, &OnBoundKey<2>, &OnBoundKey<3>};
    if (bindings_.size() == kMaxBindings) throw std::length_error("too many key bindings");
    rl_bind_keyseq(keys, kSlots[bindings_.size()]);
    bindings_.push_back({std::move(echo), std::move(action)});
}

void LineEditor::RunBinding(size_t slot) {
    if (answering_) {
        rl_ding();  // an undo or redo cannot happen in the middle of the running line
        return;
    }
    // The typed text leaves the screen for the action's output and comes back under it.
    rl_clear_visible_line();
    Print(prompt_ + bindings_[slot].echo + "\n");
    bindings_[slot].action();
    rl_on_new_line();
    RedisplaySafely();
}

void LineEditor::Print(std::string_view text) {
    std::FILE* out = rl_outstream ? rl_outstream : stdout;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

size_t LineEditor::Rows() const {
    // Asked each time rather than remembered: the window may have been resized while a
    // line ran, when readline was not listening.
    for (std::FILE* stream :
         {rl_outstream ? rl_outstream : stdout, rl_instream ? rl_instream : stdin}) {
        winsize size{};
        if (ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_row > 0) return size.ws_row;
    }
    return 24;
}

bool LineEditor::TakeInterrupt() {
    return signals_->Take().interrupted;
}

}  // namespace tarsel::cli
